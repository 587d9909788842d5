/*
 * Turns one call per drawn frame into a frames-per-second figure, with all state held in the
 * caller's variables.
 */
#include "calendar_frame_counter.h"

#include <ctime>

void countCalendarFrame(std::int64_t now, int& frameCount, int& framesPerSecond,
                        std::int64_t& lastSecond) {
  ++frameCount;
  // Any change of second closes the count, even a clock set back.
  if (now != lastSecond) {
    lastSecond = now;
    framesPerSecond = frameCount;
    frameCount = 0;
  }
}

void countCalendarFrame(int& frameCount, int& framesPerSecond, std::int64_t& lastSecond) {
  countCalendarFrame(static_cast<std::int64_t>(std::time(nullptr)), frameCount, framesPerSecond,
                     lastSecond);
}
