// The idle sleep on GLUT's connection to the X server.
#include "idle_sleep.h"

#include "idle_wait.h"

#include <GL/glx.h>

#include <algorithm>
#include <poll.h>
#include <thread>

void idleSleep(std::chrono::nanoseconds timeout) {
  if (timeout <= std::chrono::nanoseconds::zero())
    return;
  // GLUT's connection to the X server: the one its GL context is current on.
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) {
    std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(
        timeout, std::chrono::milliseconds(idlePauseMilliseconds)));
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
