// The idle wait of common/idle_wait.h in the browser.
//
// A page cannot sleep: a callback that blocks stops the page. So instead of
// sleeping until the step is due, these calls tell the browser tour's main
// loop not to call the idle callback again before then; the loop asks the
// browser for a timer at that moment and returns to it, and any input in the
// meantime wakes the idle callback at once, as input ends the native sleep.
// The throttle's rule is untouched: the next call finds the step due exactly
// when the native wait would have ended.
#include "common/idle_wait.h"
#include "common/frame_throttle.h"
#include "glut/platform.h"

#include <GL/freeglut.h>

#include <chrono>

namespace {

bool windowHidden = false;

void recordWindowStatus(int state) {
  windowHidden = state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED;
}

} // namespace

void idlePause() {
  webglut::sleepIdle(static_cast<double>(idlePauseMilliseconds));
}

void sleepUntilStepDue(std::int64_t delay) {
  if (delay == 0)
    return;
  const std::chrono::nanoseconds wait = timeUntilStepDueAt(elapsedTime(), delay);
  webglut::sleepIdle(std::chrono::duration<double, std::milli>(wait).count());
}

bool idleStepDue(std::int64_t delay) {
  if (throttledStepDue(delay))
    return true;
  sleepUntilStepDue(delay);
  return false;
}

void pauseIdleWhileHidden() {
  glutWindowStatusFunc(recordWindowStatus);
}

bool idleWhileHidden() {
  if (windowHidden)
    webglut::sleepIdle(static_cast<double>(idleHiddenMilliseconds));
  return windowHidden;
}
