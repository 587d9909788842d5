/*
 * Decides on each idle call whether the animation steps or the process sleeps. A nonzero delay
 * goes to the frame throttle; a zero delay steps on every call while the window shows and follows
 * the recorded pace while it is hidden. The hidden flag and the pace are shared by all these
 * calls.
 */
#include "idle_wait.h"

#include "frame_throttle.h"
#include "idle_sleep.h"
#include "step_pace.h"

#include <GL/freeglut.h>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds pauseBound{idlePauseMilliseconds};
constexpr std::chrono::milliseconds hiddenPauseBound{idleHiddenMilliseconds};

bool windowHidden = false;
StepPace pace;

void recordWindowStatus(int state) {
  windowHidden = state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED;
}

} // namespace

void idlePause() {
  idleSleep(windowHidden ? hiddenPauseBound : pauseBound);
}

void watchWindowVisibility() {
  glutWindowStatusFunc(recordWindowStatus);
}

bool windowShown() {
  return !windowHidden;
}

bool animationStepDue(std::int64_t delay) {
  if (delay != 0)
    return frameStepDueAt(elapsedMilliseconds(), delay);
  if (windowHidden)
    return pace.hiddenStepDue(elapsedTime());
  // Recorded although the answer is already known: a later hidden span takes its interval from
  // these times.
  pace.shownStep(elapsedTime());
  return true;
}

void sleepUntilStepDue(std::int64_t delay) {
  if (delay != 0)
    idleSleep(timeUntilStepDueAt(elapsedTime(), delay));
  else if (windowHidden)
    idleSleep(pace.untilHiddenWake(elapsedTime()));
}

bool idleStepDue(std::int64_t delay) {
  if (animationStepDue(delay))
    return true;
  // Input may have cut the sleep short, so the next idle call tests the clock again.
  sleepUntilStepDue(delay);
  return false;
}
