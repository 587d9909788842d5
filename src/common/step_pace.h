// The pace of an animation that takes one step per idle call, kept up while
// its window is hidden.
//
// GLUT calls an idle callback as often as its loop turns. While the window
// shows, every turn also draws the frame the last step asked for, so such an
// animation steps at the rate its frames are drawn: several hundred a second
// for the small examples on Mesa's software renderer. While the window is
// hidden (unmapped, or wholly covered) GLUT draws nothing, and its loop would
// turn as fast as the processor lets it: the animation would race ahead of
// anything the user saw, with a core kept busy for it. StepPace keeps the rate
// the user saw instead. It remembers when the steps taken while the window
// showed came; once the window is hidden it hands out steps at their mean
// interval over the last second, as if the frames were still being drawn.
//
// The hidden steps are due at fixed times, one interval after another from the
// last step taken while the window showed, so a hidden span of any length gets
// the steps a visible run would have taken in it, whatever the sleeps cost. A
// sleep and its wake cost about 0.1 ms of processor time, more than a step, so
// the steps due within hiddenWake of the first are taken after one wake, back
// to back on consecutive idle calls: a hidden animation wakes at most 20 times
// a second, and stands at most hiddenWake's worth of steps behind.
//
// Times are readings of elapsedTime() (frame_throttle.h) passed in by the
// caller; nothing here reads a clock or sleeps. Each call costs a few
// nanoseconds, but the first hidden one after steps were shown, which reads
// back over the steps remembered (at most `remembered` of them).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

class StepPace {
public:
  using Duration = std::chrono::nanoseconds;

  // The pace is the mean interval between the shown steps of this span, up to
  // the last one.
  static constexpr Duration measuredSpan = std::chrono::seconds(1);
  // A longer interval between two shown steps is a pause (the animation was
  // stopped, or its idle callback removed), not the pace: it is left out.
  static constexpr Duration longestInterval = std::chrono::milliseconds(100);
  // The pace of a window hidden before it showed two steps in a row: sixty a
  // second, the refresh rate of a common display.
  static constexpr Duration unmeasuredInterval = std::chrono::nanoseconds(1'000'000'000 / 60);
  // No pace is faster than this, however close two shown steps came.
  static constexpr Duration shortestInterval = std::chrono::microseconds(100);
  // Hidden steps due within this of the first one waiting are taken after one
  // wake.
  static constexpr Duration hiddenWake = std::chrono::milliseconds(50);
  // Hidden steps further behind than this were not asked for in time (the
  // animation was paused, or the process not run): the pace starts again from
  // the call that finds them rather than catching up in a burst.
  static constexpr Duration longestLag = std::chrono::milliseconds(100);
  // Shown steps remembered: the last second of them, or the last 1024 at
  // rates above 1024 a second.
  static constexpr std::size_t remembered = 1024;

  // A step taken at `now` while the window shows. Ends any hidden pace: the
  // next hidden span measures the steps shown since.
  void shownStep(Duration now);

  // While the window is hidden: whether a step is due at `now`. A due step
  // moves the next one an interval on. The first call after steps were shown
  // measures the interval.
  bool hiddenStepDue(Duration now);

  // While the window is hidden: how long to sleep from `now` before the next
  // hidden step is taken; zero when one is due.
  Duration untilHiddenWake(Duration now);

  // The interval of the hidden steps: the last one measured, or
  // unmeasuredInterval.
  Duration interval() const { return interval_; }

private:
  void beginHidden(Duration now);

  std::array<Duration, remembered> shown_{}; // a ring of the latest shown steps
  std::size_t shownCount_ = 0;               // steps in the ring, at most `remembered`
  std::size_t newest_ = 0;                   // the ring index of the latest one
  std::optional<Duration> lastShown_;        // the latest shown step, kept after the ring empties
  Duration interval_ = unmeasuredInterval;
  std::optional<Duration> nextHidden_; // the next hidden step's time, while hidden
};
