// The frame throttle rule, at chosen times, and its clock.
#include "common/frame_throttle.h"

#include <gtest/gtest.h>

TEST(FrameThrottle, DueOnlyAfterMoreThanTheDelay) {
  lastStepTick = 1000;
  EXPECT_FALSE(frameStepDueAt(1055, 55)); // exactly the delay: not yet
  EXPECT_EQ(lastStepTick, 1000);
  EXPECT_TRUE(frameStepDueAt(1056, 55)); // one tick more
  EXPECT_EQ(lastStepTick, 1056);
  EXPECT_FALSE(frameStepDueAt(1100, 55)); // measured from the step just taken
  EXPECT_TRUE(frameStepDueAt(1112, 55));
  EXPECT_EQ(lastStepTick, 1112);
}

TEST(FrameThrottle, ZeroDelayStillNeedsTheClockToMove) {
  lastStepTick = 500;
  EXPECT_FALSE(frameStepDueAt(500, 0));
  EXPECT_TRUE(frameStepDueAt(501, 0));
}

TEST(FrameThrottle, StartsAtZeroSoTheFirstStepIsDueAfterTheDelay) {
  lastStepTick = 0;
  EXPECT_FALSE(frameStepDueAt(55, 55));
  EXPECT_TRUE(frameStepDueAt(56, 55));
}

TEST(ElapsedClock, CountsWallClockMillisecondsFromProcessStart) {
  const auto first = elapsedMilliseconds();
  EXPECT_GE(first, 0);
  // Processor time would barely move while the process sleeps.
  timespec pause{0, 30'000'000};
  nanosleep(&pause, nullptr);
  EXPECT_GE(elapsedMilliseconds() - first, 30);
}

TEST(FrameThrottle, ADelayOfZeroSwitchesItOffForTheExamplesThatAllowIt) {
  // Far ahead of the clock: with any delay at all nothing would be due.
  const std::int64_t farAhead = elapsedMilliseconds() + 100000;
  lastStepTick = farAhead;
  EXPECT_FALSE(throttledStepDue(1));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(throttledStepDue(0));
  EXPECT_EQ(lastStepTick, farAhead); // left alone
  lastStepTick = -1000;
  EXPECT_TRUE(throttledStepDue(1));
  EXPECT_GE(lastStepTick, 0); // an ordinary due step moves it to the clock
}

TEST(FrameThrottle, TimeLeftUntilTheStepIsDue) {
  struct Case {
    std::int64_t last, now, delay, left;
  };
  const Case cases[] = {
      {1000, 1000, 55, 56},                      // just stepped: the whole delay and one tick
      {1000, 1030, 55, 26}, {1000, 1055, 55, 1}, // exactly the delay: one tick to go
      {1000, 1056, 55, 0},                       // due
      {1000, 5000, 55, 0},                       // long overdue
      {500, 500, 0, 1},                          // a delay of 0 still waits for the clock to move
      {500, 501, 0, 0},     {0, 10, 100, 91},    // before the first step of the process
  };
  for (const Case& c : cases) {
    lastStepTick = c.last;
    EXPECT_EQ(millisecondsUntilStepDueAt(c.now, c.delay), c.left)
        << "last " << c.last << ", now " << c.now << ", delay " << c.delay;
    EXPECT_EQ(lastStepTick, c.last); // asking changes nothing
  }
}

TEST(FrameThrottle, TimeLeftEndsAtTheFirstDueTick) {
  // Whatever the time asked at, the step is due after the time left and not a
  // tick earlier, as the throttle rule itself decides.
  for (const std::int64_t delay : {0, 1, 55, 100}) {
    for (std::int64_t now = 995; now <= 1000 + delay + 3; ++now) {
      lastStepTick = 1000;
      const std::int64_t left = millisecondsUntilStepDueAt(now, delay);
      if (left > 0) {
        EXPECT_FALSE(frameStepDueAt(now + left - 1, delay)) << "delay " << delay << ", now " << now;
      }
      EXPECT_TRUE(frameStepDueAt(now + left, delay)) << "delay " << delay << ", now " << now;
    }
  }
}
