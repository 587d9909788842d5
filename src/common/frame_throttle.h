// The frame throttle: a clock rule that keeps animated examples from drawing
// faster than one frame per `delay` milliseconds.
//
// A step is due when the elapsed-milliseconds clock has passed lastStepTick by
// more than the delay; a due step moves lastStepTick to the current time. The
// clock is wall-clock time since the process started (not processor time,
// which would stall while the program waits for the X server).
#pragma once

#include <chrono>
#include <cstdint>

// Time of the last step that was due. One value for the whole program, shared
// by whichever throttled example runs.
extern std::int64_t lastStepTick;

// Time elapsed since the process started, from a monotonic clock, at the
// clock's full resolution.
std::chrono::nanoseconds elapsedTime();

// The throttle's clock: elapsedTime in whole milliseconds, rounded down. Tick
// t therefore runs from t ms to just before t + 1 ms after the start.
std::int64_t elapsedMilliseconds();

// The throttle rule at a given time `now`: due when now > lastStepTick + delay.
// A due step stores `now` in lastStepTick; a step that is not due changes nothing.
bool frameStepDueAt(std::int64_t now, std::int64_t delay);

// Time from `now` (an elapsedTime reading) until the step with `delay` is due:
// until the start of the first tick t with t > lastStepTick + delay, which is
// the first moment elapsedMilliseconds reads t. Zero when it is due already.
// A waiter that sleeps exactly this long takes the step on the tick it becomes
// due, as a loop that reads the clock over and over would.
std::chrono::nanoseconds timeUntilStepDueAt(std::chrono::nanoseconds now, std::int64_t delay);
