#include "step_pace.h"

#include <algorithm>

void StepPace::shownStep(Duration now) {
  nextHidden_.reset();
  newest_ = shownCount_ == 0 ? 0 : (newest_ + 1) % remembered;
  shown_[newest_] = now;
  shownCount_ = std::min(shownCount_ + 1, remembered);
  lastShown_ = now;
}

// Measures the steps shown since the last hidden span, and forgets them: a
// later measurement must not span the hidden time in between.
void StepPace::beginHidden(Duration now) {
  Duration sum{0};
  long intervals = 0;
  const Duration newest = shown_[newest_];
  for (std::size_t back = 1; back < shownCount_; ++back) {
    const Duration later = shown_[(newest_ + remembered - back + 1) % remembered];
    const Duration earlier = shown_[(newest_ + remembered - back) % remembered];
    if (earlier < newest - measuredSpan)
      break;
    if (later - earlier <= longestInterval) {
      sum += later - earlier;
      ++intervals;
    }
  }
  if (intervals > 0)
    interval_ = std::max(sum / intervals, shortestInterval);
  shownCount_ = 0;
  nextHidden_ = lastShown_ ? *lastShown_ + interval_ : now;
}

bool StepPace::hiddenStepDue(Duration now) {
  if (!nextHidden_)
    beginHidden(now);
  if (now < *nextHidden_)
    return false;
  if (now - *nextHidden_ > longestLag)
    nextHidden_ = now;
  *nextHidden_ += interval_;
  return true;
}

StepPace::Duration StepPace::untilHiddenWake(Duration now) {
  if (!nextHidden_)
    beginHidden(now);
  if (now >= *nextHidden_)
    return Duration::zero();
  // Sleeping past the first step waiting, to the last one within hiddenWake.
  const Duration gather = interval_ < hiddenWake ? hiddenWake - interval_ : Duration::zero();
  return *nextHidden_ - now + gather;
}
