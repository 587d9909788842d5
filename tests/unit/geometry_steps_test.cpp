// Whole-degree angle steps and the shared frame delay of the animated examples.
#include "common/angle_step.h"
#include "common/frame_delay.h"
#include "common/frame_throttle.h"

#include <gtest/gtest.h>

// The expected values are those of C++'s %, whose remainder takes the sign of the dividend: 350 +
// 15 = 365 gives 5, while -355 - 10 = -365 gives -5 and not 355.
TEST(AngleStep, KeepsTheSignOfTheSumAndStaysWithinOneTurn) {
  struct Case {
    int angle, step, expected;
  };
  constexpr Case cases[] = {
      {0, 10, 10},  {0, -10, -10}, {-355, -10, -5}, {355, 5, 0},     {-355, -5, 0},
      {350, 15, 5}, {-10, 10, 0},  {-5, 10, 5},     {359, 359, 358}, {-359, -359, -358},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stepAngle(c.angle, c.step), c.expected) << c.angle << " + " << c.step;
}

// 72 steps of 5 make 360, so the last step is the one that lands on the full turn and must give 0
// in both directions.
TEST(AngleStep, SeventyTwoStepsOfFiveComeBackToZero) {
  int forward = 0, backward = 0;
  for (int i = 0; i < 72; ++i) {
    forward = stepAngle(forward, 5);
    backward = stepAngle(backward, -5);
    EXPECT_GT(forward, -360);
    EXPECT_LT(forward, 360);
    EXPECT_LE(backward, 0);
  }
  EXPECT_EQ(forward, 0);
  EXPECT_EQ(backward, 0);
}

// Both variables are globals shared with other tests, so they are set before and after each test;
// TearDown also runs when a check has failed.
class FrameDelay : public testing::Test {
protected:
  void SetUp() override {
    frameDelay = 55;
    lastStepTick = 0;
  }
  void TearDown() override {
    frameDelay = 55;
    lastStepTick = 0;
  }
};

TEST_F(FrameDelay, ShortensToZeroAndNoFurtherButLengthensWithoutLimit) {
  // 55 less 54 leaves 1, the last value before the floor.
  for (int i = 0; i < 54; ++i)
    shortenFrameDelay();
  EXPECT_EQ(frameDelay, 1);
  shortenFrameDelay();
  EXPECT_EQ(frameDelay, 0);
  shortenFrameDelay();
  shortenFrameDelay();
  EXPECT_EQ(frameDelay, 0);

  for (int i = 0; i < 5000; ++i)
    lengthenFrameDelay();
  EXPECT_EQ(frameDelay, 5000);
}

TEST_F(FrameDelay, ZeroSwitchesTheThrottleOff) {
  // A last step far in the future: the throttle would hold every frame back.
  const std::int64_t future = elapsedMilliseconds() + 1000000;
  // A million milliseconds is over 16 minutes, more than the clock can catch up during the test.
  lastStepTick = future;
  EXPECT_FALSE(delayedFrameDue());
  EXPECT_EQ(lastStepTick, future);

  frameDelay = 0;
  EXPECT_TRUE(delayedFrameDue());
  EXPECT_TRUE(delayedFrameDue());
  EXPECT_EQ(lastStepTick, future) << "the throttle was consulted with the delay off";
}

TEST_F(FrameDelay, ADueFrameRestartsTheWait) {
  const std::int64_t before = elapsedMilliseconds();
  lastStepTick = before - 1000;
  EXPECT_TRUE(delayedFrameDue());
  // Not an exact comparison, since the clock may advance between the two readings.
  EXPECT_GE(lastStepTick, before);
  // A huge delay keeps a slow run from making the next frame due.
  frameDelay = 1000000;
  EXPECT_FALSE(delayedFrameDue());
}
