#include "frame_throttle.h"

#include <chrono>

std::int64_t lastStepTick = 0;

namespace {
// Captured during static initialisation, before main runs, so the clock reads
// (almost exactly) the time since the process started.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
} // namespace

std::int64_t elapsedMilliseconds() {
  const auto elapsed = std::chrono::steady_clock::now() - processStart;
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

bool frameStepDueAt(std::int64_t now, std::int64_t delay) {
  if (now > lastStepTick + delay) {
    lastStepTick = now;
    return true;
  }
  return false;
}

std::int64_t millisecondsUntilStepDueAt(std::int64_t now, std::int64_t delay) {
  const std::int64_t firstDueTick = lastStepTick + delay + 1;
  return now < firstDueTick ? firstDueTick - now : 0;
}

bool throttledStepDue(std::int64_t delay) {
  return delay == 0 || frameStepDueAt(elapsedMilliseconds(), delay);
}
