#include "idle_wait.h"

#include "frame_throttle.h"

#include <GL/glx.h>

#include <algorithm>
#include <climits>
#include <poll.h>

namespace {

// Sleeps until X input for the program is waiting or `milliseconds` have
// passed. Returns at once for 0 or less, or when input is already queued.
void sleepUntilInput(std::int64_t milliseconds) {
  if (milliseconds <= 0)
    return;
  // GLUT's connection to the X server: the one its GL context is current on.
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr)
    return;
  // Events Xlib has already read from the socket would not wake poll(), so
  // they are looked for first. XPending also sends the requests still in
  // Xlib's buffer (the frame just drawn among them) before the sleep.
  if (XPending(display) > 0)
    return;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  poll(&connection, 1, static_cast<int>(std::min<std::int64_t>(milliseconds, INT_MAX)));
}

} // namespace

void idlePause() {
  sleepUntilInput(idlePauseMilliseconds);
}

void sleepUntilStepDue(std::int64_t delay) {
  if (delay != 0)
    sleepUntilInput(millisecondsUntilStepDueAt(elapsedMilliseconds(), delay));
}

bool idleStepDue(std::int64_t delay) {
  if (throttledStepDue(delay))
    return true;
  sleepUntilStepDue(delay);
  return false;
}
