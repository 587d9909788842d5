#include "idle_wait.h"

#include "frame_throttle.h"
#include "step_pace.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <thread>

namespace {

using std::chrono::nanoseconds;

constexpr nanoseconds pauseBound = std::chrono::milliseconds(idlePauseMilliseconds);
constexpr nanoseconds hiddenPauseBound = std::chrono::milliseconds(idleHiddenMilliseconds);

// Sleeps until X input for the program is waiting or `timeout` has passed.
// Returns at once for no time at all, or when input is already queued.
void sleepUntilInput(nanoseconds timeout) {
  if (timeout <= nanoseconds::zero())
    return;
  // GLUT's connection to the X server: the one its GL context is current on.
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) {
    std::this_thread::sleep_for(std::min(timeout, pauseBound));
    return;
  }
  // Events Xlib has already read from the socket would not wake ppoll(), so
  // they are looked for first. XPending also sends the requests still in
  // Xlib's buffer (the frame just drawn among them) before the sleep.
  if (XPending(display) > 0)
    return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec span{static_cast<time_t>(seconds.count()),
                      static_cast<long>((timeout - seconds).count())};
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  ppoll(&connection, 1, &span, nullptr);
}

bool windowHidden = false;
StepPace pace;

void recordWindowStatus(int state) {
  windowHidden = state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED;
}

} // namespace

void idlePause() {
  sleepUntilInput(windowHidden ? hiddenPauseBound : pauseBound);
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
  pace.shownStep(elapsedTime());
  return true;
}

void sleepUntilStepDue(std::int64_t delay) {
  if (delay != 0)
    sleepUntilInput(timeUntilStepDueAt(elapsedTime(), delay));
  else if (windowHidden)
    sleepUntilInput(pace.untilHiddenWake(elapsedTime()));
}

bool idleStepDue(std::int64_t delay) {
  if (animationStepDue(delay))
    return true;
  sleepUntilStepDue(delay);
  return false;
}
