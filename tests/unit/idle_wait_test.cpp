// The step test of an idle callback, and its sleeps without a GLX context, as
// under a freeglut back end other than X11: nothing to wake on, but still no
// spinning. (Hidden windows are the window tests' affair: only GLUT says when
// a window is hidden.)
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

TEST(AnimationStep, ADelayOfZeroSwitchesTheThrottleOffForTheExamplesThatAllowIt) {
  // Far ahead of the clock: with any delay at all nothing would be due.
  const std::int64_t farAhead = elapsedMilliseconds() + 100000;
  lastStepTick = farAhead;
  EXPECT_FALSE(animationStepDue(1));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(animationStepDue(0));
  EXPECT_EQ(lastStepTick, farAhead); // left alone
  sleepUntilStepDue(0);              // nothing to wait for while the window shows
  lastStepTick = -1000;
  EXPECT_TRUE(animationStepDue(1));
  EXPECT_GE(lastStepTick, 0); // an ordinary due step moves it to the clock
}

TEST(IdleWaitWithoutDisplay, APauseSleepsForTheWholeBound) {
  const auto start = Clock::now();
  idlePause();
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(idlePauseMilliseconds));
}

} // namespace
