// The idle sleep of common/idle_sleep.h in the browser.
//
// A page cannot sleep: a callback that blocks stops the page. So instead of
// sleeping until the step is due, this tells the browser tour's main loop not
// to call the idle callback again before then; the loop asks the browser for a
// timer at that moment and returns to it, and any input in the meantime wakes
// the idle callback at once, as input ends the native sleep. The step tests
// are untouched: the next call finds the step due exactly when the native
// wait would have ended.
#include "common/idle_sleep.h"
#include "glut/platform.h"

void idleSleep(std::chrono::nanoseconds timeout) {
  if (timeout > std::chrono::nanoseconds::zero())
    webglut::sleepIdle(std::chrono::duration<double, std::milli>(timeout).count());
}
