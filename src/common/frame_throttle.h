// The frame throttle: a clock rule that keeps animated examples from drawing
// faster than one frame per `delay` milliseconds.
//
// A step is due when the elapsed-milliseconds clock has passed lastStepTick by
// more than the delay; a due step moves lastStepTick to the current time. The
// clock is wall-clock time since the process started (not processor time,
// which would stall while the program waits for the X server).
#pragma once

#include <cstdint>

// Time of the last step that was due. One value for the whole program, shared
// by whichever throttled example runs.
extern std::int64_t lastStepTick;

// Milliseconds elapsed since the process started, from a monotonic clock.
std::int64_t elapsedMilliseconds();

// The throttle rule at a given time `now`: due when now > lastStepTick + delay.
// A due step stores `now` in lastStepTick; a step that is not due changes nothing.
bool frameStepDueAt(std::int64_t now, std::int64_t delay);

// Milliseconds from `now` until the step with `delay` is due, that is until the
// first t with t > lastStepTick + delay; 0 when it is due already.
std::int64_t millisecondsUntilStepDueAt(std::int64_t now, std::int64_t delay);

// The throttle rule at the current elapsed time, for the examples whose delay
// of 0 switches the throttle off: with 0 every call is due and lastStepTick is
// left alone; otherwise frameStepDueAt now.
bool throttledStepDue(std::int64_t delay);
