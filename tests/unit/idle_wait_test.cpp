// The idle sleeps without a GLX context, as under a freeglut back end other
// than X11: nothing to wake on, but still no spinning.
#include "common/frame_throttle.h"
#include "common/idle_wait.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

TEST(IdleWaitWithoutDisplay, AWaitingIdleCallbackSleepsUntilTheStepIsDue) {
  // Calls of an idle callback until its step is due: with a sleep that
  // returns at once there would be thousands. Slices of the pause bound make
  // a few: the step is due after the third sleep at the latest.
  for (const std::int64_t delay : {5, 25}) {
    lastStepTick = elapsedMilliseconds();
    int waits = 0;
    while (!idleStepDue(delay))
      ++waits;
    EXPECT_GE(waits, 1) << "delay " << delay;
    EXPECT_LE(waits, delay / idlePauseMilliseconds + 1) << "delay " << delay;
  }
}

TEST(IdleWaitWithoutDisplay, APauseSleepsForTheWholeBound) {
  const auto start = Clock::now();
  idlePause();
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(idlePauseMilliseconds));
}

} // namespace
