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

// Clock readings given in microseconds since the process started, so that
// the fractions of a millisecond show.
std::chrono::nanoseconds at(std::int64_t microseconds) {
  return std::chrono::microseconds(microseconds);
}

TEST(FrameThrottle, TimeLeftRunsToTheStartOfTheFirstDueTick) {
  struct Case {
    std::int64_t last, delay;
    std::chrono::nanoseconds now, left;
  };
  using std::chrono::nanoseconds;
  const Case cases[] = {
      {1000, 55, at(1000'000), at(56'000)}, // just stepped: the whole delay and one tick
      {1000, 55, at(1000'250), at(55'750)}, // a quarter into the tick: that much less
      {1000, 55, at(1000'999), at(55'001)},
      {1000, 55, at(1030'500), at(25'500)},
      {1000, 55, at(1055'000), at(1'000)}, // exactly the delay: the rest of a tick to go
      {1000, 55, at(1055'600), at(400)},
      {1000, 55, at(1056'000) - nanoseconds(1), nanoseconds(1)},
      {1000, 55, at(1056'000), nanoseconds::zero()}, // due from the tick's first moment
      {1000, 55, at(1056'700), nanoseconds::zero()},
      {1000, 55, at(5000'000), nanoseconds::zero()}, // long overdue
      {500, 0, at(500'400), at(600)},   // a delay of 0 still waits for the clock to move
      {0, 100, at(10'125), at(90'875)}, // before the first step of the process
  };
  for (const Case& c : cases) {
    lastStepTick = c.last;
    EXPECT_EQ(timeUntilStepDueAt(c.now, c.delay).count(), c.left.count())
        << "last " << c.last << ", now " << c.now.count() << " ns, delay " << c.delay;
    EXPECT_EQ(lastStepTick, c.last); // asking changes nothing
  }
}

TEST(FrameThrottle, TimeLeftEndsOnTheTickTheRuleMakesDue) {
  // Whatever the time asked at, the throttle rule, given the clock's reading
  // in whole milliseconds, finds the step due at the end of the time left and
  // not a nanosecond earlier.
  const auto tick = [](std::chrono::nanoseconds t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t).count();
  };
  for (const std::int64_t delay : {0, 1, 55, 100}) {
    for (std::int64_t now = 995'000; now <= (1000 + delay + 3) * 1000; now += 125) {
      lastStepTick = 1000;
      const auto left = timeUntilStepDueAt(at(now), delay);
      const auto end = at(now) + left;
      if (left > std::chrono::nanoseconds::zero()) {
        EXPECT_FALSE(frameStepDueAt(tick(end - std::chrono::nanoseconds(1)), delay))
            << "delay " << delay << ", now " << now << " us";
      }
      EXPECT_TRUE(frameStepDueAt(tick(end), delay))
          << "delay " << delay << ", now " << now << " us";
    }
  }
}
