// Sleeping in an idle callback that has nothing to do yet.
//
// GLUT calls an installed idle callback over and over, as fast as its loop
// turns; it sleeps on its own only while no idle callback is installed. An idle
// callback that just waits, for the frame throttle's next step, for a paused
// animation to be resumed or for its hidden window to show again, would keep a
// core busy doing nothing. These calls sleep instead, until the step is due or
// the X server has something for the program (a key, a click, an expose, the
// window being mapped), whichever comes first, and then return to GLUT's loop,
// which handles that input as promptly as before.
//
// The step deadline is met at the clock's full resolution: a sleep ends at the
// start of the millisecond on which the step becomes due, so the steps come on
// the same ticks as from a loop that reads the clock over and over.
//
// Without a current GLX context (before the window exists, or under a freeglut
// back end other than X11) there is no connection to wake on: the calls then
// sleep for the same time, in slices of at most idlePauseMilliseconds so that
// input still waits no longer than for a paused animation. They never return at
// once to a caller that would only call them again.
#pragma once

#include <cstdint>

// The longest sleep when no step is due at a known time (a paused animation).
// Input ends it at once anyway; the bound is for work GLUT keeps to itself and
// does not announce on the X connection, such as a redisplay posted from a
// display or reshape callback, which therefore waits at most this long.
constexpr std::int64_t idlePauseMilliseconds = 10;

// The longest sleep of an idle callback whose window is hidden. What the
// pause bound is for cannot be seen then (GLUT draws nothing for a hidden
// window), and the window shows again through the X connection, which ends
// the sleep at once; so the bound can be long, and a hidden animation wakes
// ten times a second instead of a hundred.
constexpr std::int64_t idleHiddenMilliseconds = 100;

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

// Hidden windows. GLUT keeps calling the idle callback while the window is
// unmapped (iconified, on another workspace) or wholly covered, but draws
// nothing for it: an animation's posted redisplays are dropped, and one that
// draws at once draws for nobody. An example registers pauseIdleWhileHidden
// after creating its window and begins its idle callback with
//
//   if (idleWhileHidden())
//     return;
//
// so that while nothing of the window can be seen its animation stands still
// and the process sleeps as a paused one does, until input (the window shown
// again, a key sent to it) or at most idleHiddenMilliseconds. The window shows
// again with an expose, and the animation goes on from where it stood.
//
// GLUT keeps one window-status callback per window, and its visibility
// callback is the same slot: an example whose own visibility callback removes
// the idle callback of a hidden window already sleeps then, and does not use
// these.

// Registers, for the current window, the window-status callback that tells
// idleWhileHidden when the window is hidden (GLUT_HIDDEN, GLUT_FULLY_COVERED)
// and when it shows again.
void pauseIdleWhileHidden();

// Whether the window is hidden; if so, first a sleep until input or at most
// idleHiddenMilliseconds.
bool idleWhileHidden();
