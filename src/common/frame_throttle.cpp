#include "frame_throttle.h"

#include <chrono>

std::int64_t lastStepTick = 0;

namespace {
// Captured during static initialisation, before main runs, so the clock reads
// (almost exactly) the time since the process started.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
} // namespace

std::chrono::nanoseconds elapsedTime() {
  return std::chrono::steady_clock::now() - processStart;
}

std::int64_t elapsedMilliseconds() {
  // The elapsed time is never negative, so the cast's truncation rounds down.
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsedTime()).count();
}

bool frameStepDueAt(std::int64_t now, std::int64_t delay) {
  if (now > lastStepTick + delay) {
    lastStepTick = now;
    return true;
  }
  return false;
}

std::chrono::nanoseconds timeUntilStepDueAt(std::chrono::nanoseconds now, std::int64_t delay) {
  const std::chrono::nanoseconds firstDueTick = std::chrono::milliseconds(lastStepTick + delay + 1);
  return now < firstDueTick ? firstDueTick - now : std::chrono::nanoseconds::zero();
}
