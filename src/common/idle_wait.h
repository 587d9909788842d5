// Sleeping in an idle callback that has nothing to do yet.
//
// GLUT calls an installed idle callback over and over, as fast as its loop
// turns; it sleeps on its own only while no idle callback is installed. An idle
// callback that just waits, for the frame throttle's next step or for a paused
// animation to be resumed, would keep a core busy doing nothing. These calls
// sleep instead, until the step is due or the X server has something for the
// program (a key, a click, an expose), whichever comes first, and then return
// to GLUT's loop, which handles that input as promptly as before.
#pragma once

#include <cstdint>

// The longest sleep when no step is due at a known time (a paused animation).
// Input ends it at once anyway; the bound is for work GLUT keeps to itself and
// does not announce on the X connection, such as a redisplay posted from a
// display or reshape callback, which therefore waits at most this long.
constexpr std::int64_t idlePauseMilliseconds = 10;

// The idle callback of a paused animation: a sleep of at most
// idlePauseMilliseconds, ended early by input.
void idlePause();

// Sleeps until the throttled step with `delay` is due, or input arrives. With
// a delay of 0, which switches the throttle off, it returns at once.
void sleepUntilStepDue(std::int64_t delay);

// The throttle test of an idle callback: throttledStepDue(delay), and when the
// step is not due, a sleep until it will be (or input arrives) before `false`
// is returned.
bool idleStepDue(std::int64_t delay);
