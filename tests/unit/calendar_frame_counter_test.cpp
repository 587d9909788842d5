// The calendar-second frame counter of examples 33, 36 and 40.
#include "common/calendar_frame_counter.h"

#include <gtest/gtest.h>

TEST(CalendarFrameCounter, ShowsTheFramesOfThePreviousSecond) {
  int frameCount = 0, framesPerSecond = 0;
  std::int64_t lastSecond = 0;
  // The first frame falls in a new second: it alone is counted.
  countCalendarFrame(100, frameCount, framesPerSecond, lastSecond);
  EXPECT_EQ(framesPerSecond, 1);
  EXPECT_EQ(frameCount, 0);
  EXPECT_EQ(lastSecond, 100);
  // Four more in second 100, then the first of second 101 closes the count.
  for (int i = 0; i < 4; ++i)
    countCalendarFrame(100, frameCount, framesPerSecond, lastSecond);
  EXPECT_EQ(framesPerSecond, 1);
  EXPECT_EQ(frameCount, 4);
  countCalendarFrame(101, frameCount, framesPerSecond, lastSecond);
  EXPECT_EQ(framesPerSecond, 5); // the four of second 100 and this one
  EXPECT_EQ(frameCount, 0);
  // A jump of several seconds (the window was hidden) counts the same way.
  countCalendarFrame(107, frameCount, framesPerSecond, lastSecond);
  EXPECT_EQ(framesPerSecond, 1);
  EXPECT_EQ(lastSecond, 107);
}
