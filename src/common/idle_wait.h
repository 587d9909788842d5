// The step test of an animated example's idle callback, with the sleep in
// between steps, shown or hidden.
//
// GLUT calls an installed idle callback over and over, as fast as its loop
// turns; it sleeps on its own only while no idle callback is installed. An idle
// callback that just waits, for the frame throttle's next step or for a paused
// animation to be resumed, would keep a core busy doing nothing. These calls
// sleep instead, until the step is due or the X server has something for the
// program (a key, a click, an expose, the window being mapped), whichever comes
// first, and then return to GLUT's loop, which handles that input as promptly
// as before.
//
// The step deadline is met at the clock's full resolution: a sleep ends at the
// start of the millisecond on which the step becomes due, so the steps come on
// the same ticks as from a loop that reads the clock over and over.
//
// Hidden windows. GLUT keeps calling the idle callback while the window is
// unmapped (iconified, on another workspace) or wholly covered, but draws
// nothing for it: it drops the redisplays an animation posts. The animation
// goes on all the same, and is where it would have been when the window shows
// again. An example registers watchWindowVisibility after creating its window
// and writes its idle callback as
//
//   void idle() {
//     if (!idleStepDue(delay))  // 0 when the example has no throttle
//       return;
//     ...advance the state...
//     glutPostRedisplay();      // or: if (windowShown()) display();
//   }
//
// While the window is hidden the steps keep their pace and the process sleeps
// in between, drawing nothing:
//  - with a throttle (a delay above 0) the steps come on the same ticks as
//    while the window shows, by the same rule;
//  - without one (a delay of 0, a step per idle call) they come at the rate
//    they came while the window showed, their mean over its last second
//    (StepPace, step_pace.h), as if the frames were still being drawn.
// An idle callback that draws at once, rather than posting a redisplay, asks
// windowShown() first: a frame drawn for a hidden window is drawn for nobody.
//
// GLUT keeps one window-status callback per window, and its visibility
// callback is the same slot: an example whose own visibility callback removes
// the idle callback of a hidden window stops its animation by itself (as its
// description asks), does not call watchWindowVisibility, and so always counts
// as shown here.
//
// The sleeps are idleSleep's (idle_sleep.h), the one piece each platform makes
// its own. Without a current GLX context (before the window exists, or under a
// freeglut back end other than X11) there is no connection to wake on: they
// then sleep for the same time, in slices of at most idlePauseMilliseconds so
// that input still waits no longer than for a paused animation. They never
// return at once to a caller that would only call them again.
#pragma once

#include <cstdint>

// The longest sleep when no step is due at a known time (a paused animation).
// Input ends it at once anyway; the bound is for work GLUT keeps to itself and
// does not announce on the X connection, such as a redisplay posted from a
// display or reshape callback, which therefore waits at most this long.
constexpr std::int64_t idlePauseMilliseconds = 10;

// The same bound while the window is hidden. What the pause bound is for
// cannot be seen then (GLUT draws nothing for a hidden window), and the window
// shows again through the X connection, which ends the sleep at once; so the
// bound can be long, and a paused hidden animation wakes ten times a second
// instead of a hundred.
constexpr std::int64_t idleHiddenMilliseconds = 100;

// The idle callback of a paused animation, or of one with nothing to step
// while its window is hidden: a sleep of at most idlePauseMilliseconds
// (idleHiddenMilliseconds while hidden), ended early by input.
void idlePause();

// Registers, for the current window, the window-status callback that tells
// these calls when the window is hidden (GLUT_HIDDEN, GLUT_FULLY_COVERED) and
// when it shows again.
void watchWindowVisibility();

// Whether anything of the window can be seen: true until the window-status
// callback reports it hidden, and again once it reports it shown.
bool windowShown();

// Whether the animation step with the throttle `delay` is due now. With a
// delay above 0 it is the throttle's rule (frameStepDueAt at the current
// elapsed milliseconds), shown or hidden. With 0, which switches the throttle
// off, every call is due while the window shows, and lastStepTick is left
// alone; while it is hidden, a call is due when StepPace's next hidden step is.
// A few nanoseconds.
bool animationStepDue(std::int64_t delay);

// Sleeps until animationStepDue(delay) will hold, or input arrives. Returns at
// once with a delay of 0 while the window shows.
void sleepUntilStepDue(std::int64_t delay);

// The step test of an idle callback: animationStepDue(delay), and when the
// step is not due, a sleep until it will be (or input arrives) before `false`
// is returned.
bool idleStepDue(std::int64_t delay);
