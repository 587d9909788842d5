// The pace of the animations that step once per idle call, kept while their
// window is hidden: measured from the steps shown, handed out at fixed times,
// gathered into few wakes, and never caught up in a burst.
#include "common/step_pace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using Duration = StepPace::Duration;

// Shown steps every `interval` from `from` up to (not including) `to`.
void showSteps(StepPace& pace, Duration from, Duration to, Duration interval) {
  for (Duration t = from; t < to; t += interval)
    pace.shownStep(t);
}

struct Hidden {
  int steps = 0;
  int wakes = 0;
  Duration lastStep{};
};

// An idle callback's calls while hidden from `from` to `to`: every step due is
// taken at once, one per call, then the process sleeps as long as it is told,
// and `overrun` more (a busy machine wakes it late).
Hidden runHidden(StepPace& pace, Duration from, Duration to, Duration overrun = 0ns) {
  Hidden run;
  Duration now = from;
  while (now < to) {
    while (pace.hiddenStepDue(now)) {
      ++run.steps;
      run.lastStep = now;
    }
    const Duration sleep = pace.untilHiddenWake(now);
    EXPECT_GT(sleep, 0ns) << "a call that is not due must sleep";
    now += sleep + overrun;
    ++run.wakes;
  }
  return run;
}

struct Measurement {
  const char* name;
  std::function<void(StepPace&)> shown; // the steps shown before the window is hidden at 10 s
  Duration interval;                    // the pace expected while hidden
};

void PrintTo(const Measurement& m, std::ostream* out) {
  *out << m.name;
}

class PaceMeasurement : public testing::TestWithParam<Measurement> {};

TEST_P(PaceMeasurement, IsTheMeanIntervalOfTheLastSecondShown) {
  StepPace pace;
  GetParam().shown(pace);
  pace.hiddenStepDue(10s);
  EXPECT_EQ(pace.interval(), GetParam().interval);
}

INSTANTIATE_TEST_SUITE_P(
    StepPace, PaceMeasurement,
    testing::Values(Measurement{"Steady", [](StepPace& p) { showSteps(p, 8s, 10s, 1400us); },
                                1400us},
                    Measurement{"OnlyTheLastSecondCounts",
                                [](StepPace& p) {
                                  showSteps(p, 5s, 9s, 20ms);
                                  showSteps(p, 9s, 10s, 2ms);
                                },
                                2ms},
                    Measurement{"APauseIsLeftOut",
                                [](StepPace& p) {
                                  showSteps(p, 9000ms, 9300ms, 3ms);
                                  showSteps(p, 9800ms, 10000ms, 3ms);
                                },
                                3ms},
                    Measurement{"FasterThanTheRingHoldsInASecond",
                                [](StepPace& p) { showSteps(p, 9s, 10s, 200us); }, 200us},
                    Measurement{"StepsAtOneInstant",
                                [](StepPace& p) {
                                  for (int i = 0; i < 5; ++i)
                                    p.shownStep(9s);
                                },
                                StepPace::shortestInterval},
                    Measurement{"ASingleStep", [](StepPace& p) { p.shownStep(9s); },
                                StepPace::unmeasuredInterval},
                    Measurement{"NothingShown", [](StepPace&) {}, StepPace::unmeasuredInterval}),
    [](const testing::TestParamInfo<Measurement>& info) { return info.param.name; });

TEST(StepPace, HiddenStepsKeepTheShownPaceInFewWakes) {
  // 700 frames a second shown, then 3 s hidden: the steps a visible run would
  // have taken, less at most one wake's worth still waiting at the end, from
  // about 20 wakes a second; on a busy machine that wakes the process 8 ms late
  // no step is lost either.
  for (const Duration overrun : {0ms, 8ms}) {
    StepPace pace;
    const Duration interval = 1'000'000'000ns / 700;
    showSteps(pace, 0s, 1s, interval);
    const Duration hiddenFrom = 1s, hiddenTo = 4s;
    const Hidden run = runHidden(pace, hiddenFrom, hiddenTo, overrun);
    const int visible = static_cast<int>((hiddenTo - hiddenFrom) / interval);
    const int oneWake = static_cast<int>(StepPace::hiddenWake / interval);
    EXPECT_LE(run.steps, visible + 1) << "overrun " << overrun.count();
    EXPECT_GE(run.steps, visible - oneWake - 1) << "overrun " << overrun.count();
    EXPECT_LE(run.wakes, (hiddenTo - hiddenFrom) / StepPace::hiddenWake + 1);
  }
}

TEST(StepPace, ASlowPaceWakesForEveryStepOnTime) {
  StepPace pace;
  showSteps(pace, 0s, 1s, 80ms);
  // The last shown step came at 960 ms: the hidden ones at 1040, 1120, ...
  EXPECT_FALSE(pace.hiddenStepDue(1000ms));
  EXPECT_EQ(pace.untilHiddenWake(1000ms), 40ms);
  EXPECT_TRUE(pace.hiddenStepDue(1040ms));
  EXPECT_FALSE(pace.hiddenStepDue(1040ms));
  EXPECT_EQ(pace.untilHiddenWake(1050ms), 70ms);
  const Hidden run = runHidden(pace, 1120ms, 2s);
  EXPECT_EQ(run.steps, 11); // 1120 to 1920
  EXPECT_EQ(run.wakes, run.steps);
}

TEST(StepPace, StepsNotAskedForAreNotCaughtUp) {
  // Paused while hidden, the animation resumes 2 s later: one step at once and
  // the pace from there, not the 1000 steps of the pause in a burst.
  StepPace pace;
  showSteps(pace, 0s, 1s, 2ms);
  runHidden(pace, 1s, 2s);
  EXPECT_TRUE(pace.hiddenStepDue(4s));
  EXPECT_FALSE(pace.hiddenStepDue(4s));
  EXPECT_FALSE(pace.hiddenStepDue(4001ms));
  EXPECT_TRUE(pace.hiddenStepDue(4002ms));
}

TEST(StepPace, EachHiddenSpanMeasuresTheStepsShownSinceTheLast) {
  StepPace pace;
  showSteps(pace, 0s, 1s, 2ms);
  runHidden(pace, 1s, 2s);
  EXPECT_EQ(pace.interval(), 2ms);
  // Shown again, slower (a larger window), for half a second: the measure of
  // the next hidden span must not reach back over the hidden one.
  showSteps(pace, 2s, 2500ms, 5ms);
  pace.hiddenStepDue(2500ms);
  EXPECT_EQ(pace.interval(), 5ms);
  // Shown again for one step only, too few to measure: the last pace stays.
  pace.shownStep(3s);
  pace.hiddenStepDue(3001ms);
  EXPECT_EQ(pace.interval(), 5ms);
}

} // namespace
