// The animated examples with their window unmapped, as a window manager does
// when it iconifies a window or leaves its workspace, and mapped again.
//
// While the window is hidden GLUT draws nothing, but the animation goes on:
// once it shows again it stands where a visible run would have put it. The
// tests read the state each frame is drawn with from the GL calls that draw
// it (gl_trace, preloaded: the angle of a glRotatef, the offset of a
// glTranslatef, the counter's text), with the moment of each frame on the
// program's own clock, and compare the hidden span with the visible run of the
// same length just before it. Most of these examples print nothing of their
// state, and those that step once per idle call turn so fast (several hundred
// steps a second) that a picture, which repeats with every turn, could not tell
// how far they went.
//
// Examples that stop by themselves while hidden (39 and 40, through their
// visibility callback) or whose steps are their drawn frames (34, 36) go on
// once shown; paused ones stay paused, and all still answer keys while hidden.
// What the sleep while hidden saves is measured by bench/idle_cpu --unmapped.
#include "example_session.h"
#include "xharness/gl_trace.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace harness;
using std::chrono::nanoseconds;

namespace {

void printing(App& app, const Window& window, char key, const char* line) {
  const int before = occurrences(app.output(), line);
  window.key(key);
  ASSERT_TRUE(app.waitForOutput(line, defaultTimeout, before + 1)) << app.output();
}

// The set-up of a state that a key makes, once it has printed `line`.
std::function<void(App&, const Window&)> pressing(char key, const char* line) {
  return [=](App& app, const Window& window) { printing(app, window, key, line); };
}

void noInput(App&, const Window&) {}

// From example 1's chart to the spinning square, which a left click spins.
void spinSquare(App& a, const Window& w) {
  printing(a, w, 'T', " T - toggle line display (Off)\n");
  w.waitForPicture([](const Image& p) { return p.width() == 250; });
  w.click(1, 125, 125);
}

// Three corners of a snowflake, then the left arrow.
void spinSnowflake(App& app, const Window& window) {
  const int corners[3][2] = {{320, 150}, {220, 320}, {420, 320}};
  for (int i = 0; i < 3; ++i) {
    window.click(1, corners[i][0], corners[i][1]);
    ASSERT_TRUE(app.waitForOutput("PG: " + std::to_string(i + 1) + "!"));
  }
  window.keysym(XK_Left);
}

struct Session {
  Started started;
  App& app() { return *started.app; }
  const Window& window() const { return started.window; }
};

struct Launch {
  const char* example;
  bool fonts = false; // runs among the built fonts
  std::function<void(App&, const Window&)> putInState = noInput;
  // The last line that `h` prints, sent to the hidden window to know that the
  // example has handled the unmap; none for the examples that print nothing
  // for a key (the map then still comes after the unmap in the queue).
  const char* helpLine = nullptr;
};

Session start(const Launch& l, LaunchOptions options = {}) {
  if (l.fonts)
    options.workingDirectory = GLTOUR_FONT_DIR;
  Session s{startExample({l.example}, options)};
  if (s.started.window.id() != 0)
    l.putInState(s.app(), s.window());
  return s;
}

// Unmaps the window and waits (where the example prints anything for a key)
// until the example has handled that.
void hide(const Launch& l, Session& s) {
  s.window().unmap();
  if (l.helpLine != nullptr) {
    const int before = occurrences(s.app().output(), l.helpLine);
    s.window().sendKey('h');
    EXPECT_TRUE(s.app().waitForOutput(l.helpLine, defaultTimeout, before + 1))
        << "the hidden example did not answer; output: " << s.app().output();
  }
}

// Unmaps the window, waits until the example has handled that and maps it
// again. Returns the offset of the output written from then on.
std::size_t hideAndShow(const Launch& l, Session& s) {
  hide(l, s);
  const std::size_t shown = s.app().output().size();
  s.window().map();
  return shown;
}

// --- The state against a visible run ---

// An animation, and how to read its state from a frame.
struct Pace {
  Launch launch;
  const char* state;
  // The throttle's delay in milliseconds; 0 for an animation that steps once
  // per idle call.
  int delay;
  // The state a frame is drawn with, counted in steps; none when the frame
  // does not show it.
  std::function<std::optional<double>(const GlFrame&)> steps;
  // The state comes round again after this many steps; 0 for never.
  int period = 0;
  // For an animation without a throttle: the call each step makes, even
  // while the window is hidden, which counts the steps (they are too many
  // between two frames for the state, which comes round, to tell).
  const char* stepCall = nullptr;
};

void PrintTo(const Pace& p, std::ostream* out) {
  *out << "example " << p.launch.example << " " << p.state;
}

// An argument of a call in the frame, divided by the state's step.
std::function<std::optional<double>(const GlFrame&)>
argument(const char* name, int index, std::size_t number, double step, double offset = 0.0) {
  return [=](const GlFrame& frame) -> std::optional<double> {
    const GlCall* c = frame.call(name, index);
    if (c == nullptr || c->numbers.size() <= number)
      return std::nullopt;
    return (c->numbers[number] - offset) / step;
  };
}

// The steps from state `from` to state `to`, where the state comes round
// after `period` steps.
double stepsBetween(double from, double to, int period) {
  double steps = std::round(to - from);
  if (period > 0)
    steps = std::fmod(std::fmod(steps, period) + period, period);
  return steps;
}

// How far state `to` is from state `from`, either way round.
double distance(double from, double to, int period) {
  const double d = stepsBetween(from, to, period);
  return period > 0 ? std::min(d, period - d) : std::fabs(d);
}

double seconds(nanoseconds span) {
  return std::chrono::duration<double>(span).count();
}

// Preloads gl_trace, writing to `path`.
LaunchOptions traced(const std::string& path) {
  LaunchOptions options;
  options.environment = {"LD_PRELOAD=" GLTOUR_GL_TRACE_LIBRARY, "GLTOUR_GL_TRACE=" + path};
  return options;
}

// The calls noted in a run, in a scratch directory of this test process
// under the build tree; kept when the test fails, for a look at them.
struct Trace {
  std::string directory = makeTestDirectory("hidden-window-" + std::to_string(getpid()));
  std::string path = directory + "/calls.trace";
  std::vector<GlCall> calls;
  ~Trace() {
    if (!testing::Test::HasFailure())
      std::filesystem::remove_all(directory);
  }
};

// The calls of a run that showed for `shownFor`, hid for `hiddenFor` and
// showed again for a few frames, ended with ESC. None after a failure.
void tracedRun(Trace& trace, const Launch& launch, std::chrono::milliseconds shownFor,
               std::chrono::milliseconds hiddenFor) {
  Session s = start(launch, traced(trace.path));
  if (s.window().id() == 0)
    return;
  std::this_thread::sleep_for(shownFor);
  hide(launch, s);
  std::this_thread::sleep_for(hiddenFor);
  s.window().map();
  // A frame for the map, and a few more for the steps after it.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(s.window().waitForFrames(s.window().frames())) << "no frame after the map";
  s.window().key(27);
  const ExitStatus status = s.app().waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status);
  trace.calls = readGlTrace(trace.path);
}

// The rate of the steps taken at `times` while the window showed, as the
// example measures it: over the last second of them (the last 1024 at the
// most), leaving out any gap longer than 100 ms, a pause.
double rateShown(const std::vector<nanoseconds>& times) {
  constexpr std::size_t remembered = 1024;
  nanoseconds sum{0};
  int intervals = 0;
  for (std::size_t i = times.size() - 1; i > 0 && times.size() - i < remembered; --i) {
    if (times[i - 1] < times.back() - std::chrono::seconds(1))
      break;
    if (times[i] - times[i - 1] <= std::chrono::milliseconds(100)) {
      sum += times[i] - times[i - 1];
      ++intervals;
    }
  }
  return intervals > 0 ? intervals / seconds(sum) : 0.0;
}

// A count made while the window was hidden against the one a visible run of
// the same length would have made at the rate of the last second shown. The
// hidden steps come in wakes of 50 ms, and at the show those of the last one
// may not be taken yet; a busy machine can wake the process late enough, now
// and then, for it to skip the steps it missed rather than take them in a
// burst.
void expectRateKept(double hidden, double visible, const char* what) {
  EXPECT_GT(hidden, 0.8 * visible) << what << ": " << hidden << ", a visible run " << visible;
  EXPECT_LT(hidden, 1.15 * visible) << what << ": " << hidden << ", a visible run " << visible;
}

// The last frame before the longest pause in drawing, which is the hidden span.
std::size_t lastFrameBeforeHiding(const std::vector<GlFrame>& frames) {
  std::size_t before = 0;
  for (std::size_t i = 1; i + 1 < frames.size(); ++i)
    if (frames[i + 1].time - frames[i].time > frames[before + 1].time - frames[before].time)
      before = i;
  return before;
}

class HiddenAnimation : public testing::TestWithParam<Pace> {};

TEST_P(HiddenAnimation, StandsWhereAVisibleRunOfTheSameLengthWould) {
  const Pace& p = GetParam();
  constexpr std::chrono::milliseconds shownFor{1600}, hiddenFor{1200};
  Trace trace;
  tracedRun(trace, p.launch, shownFor, hiddenFor);
  const std::vector<GlCall>& calls = trace.calls;
  const std::vector<GlFrame> frames = glFrames(calls);
  ASSERT_GE(frames.size(), 10u) << "too few frames traced";

  // a: the last frame before the window hid; b: the first after it showed.
  const std::size_t a = lastFrameBeforeHiding(frames);
  const GlFrame& shownLast = frames[a];
  const GlFrame& shownAgain = frames[a + 1];
  const nanoseconds hidden = shownAgain.time - shownLast.time;
  ASSERT_GE(hidden, hiddenFor) << "no hidden span in the frames";
  const auto stateOf = [&](const GlFrame& f) {
    const auto s = p.steps(f);
    EXPECT_TRUE(s.has_value()) << "a frame at " << f.time.count() << " ns shows no state";
    return s.value_or(0.0);
  };

  if (p.delay > 0) {
    // The throttle's steps come d + 1 ms apart, shown or hidden: a span of any
    // length holds as many as fit, but for the one its end may cut off. A
    // step that comes late (the woken process waited for a processor) puts
    // off all those after it; half a step of such delays is allowed for. The
    // visible run as long as the hidden span, which ends where it begins, is
    // held to the same.
    const auto c = std::find_if(frames.begin(), frames.end(), [&](const GlFrame& f) {
      return f.time >= shownLast.time - hidden;
    });
    ASSERT_NE(c, frames.begin()) << "the visible run is shorter than the hidden span";
    const nanoseconds visible = shownLast.time - c->time;
    const double visibleSteps = stepsBetween(stateOf(*c), stateOf(shownLast), p.period);
    const double hiddenSteps = stepsBetween(stateOf(shownLast), stateOf(shownAgain), p.period);
    const double tick = (p.delay + 1) / 1000.0;
    EXPECT_NEAR(visibleSteps, seconds(visible) / tick, 1.5)
        << "shown for " << seconds(visible) << " s";
    EXPECT_NEAR(hiddenSteps, seconds(hidden) / tick, 1.5)
        << "hidden for " << seconds(hidden) << " s; the visible run: " << visibleSteps
        << " steps in " << seconds(visible) << " s";
    return;
  }

  // Without a throttle: the steps counted by the call each makes.
  std::vector<nanoseconds> steps;
  for (const GlCall& g : calls)
    if (g.name == p.stepCall)
      steps.push_back(g.time);
  const auto shown =
      std::count_if(steps.begin(), steps.end(), [&](nanoseconds t) { return t <= shownLast.time; });
  ASSERT_GT(shown, 100) << "too few steps shown";
  const double hiddenSteps =
      static_cast<double>(std::count_if(steps.begin(), steps.end(), [&](nanoseconds t) {
        return t > shownLast.time && t < shownAgain.time;
      }));
  // They are the ones the frame after the show was drawn with.
  if (p.steps) {
    EXPECT_LE(distance(stateOf(shownLast) + hiddenSteps, stateOf(shownAgain), p.period), 1.0);
  }
  const double rate = rateShown({steps.begin(), steps.begin() + shown});
  expectRateKept(hiddenSteps, rate * seconds(hidden), "steps hidden");
}

INSTANTIATE_TEST_SUITE_P(
    HiddenWindow, HiddenAnimation,
    testing::Values(
        Pace{{"1", false, spinSquare, " ESC/q  - exit.\n"},
             "Spinning",
             0,
             argument("glRotatef", 0, 0, 2.0),
             180,
             "glutPostRedisplay"},
        // The orbit: 5 degrees of year a frame.
        Pace{{"4", false, noInput, " s   = toggle solid sun."},
             "Orbiting",
             55,
             argument("glRotatef", 0, 0, 5.0),
             72},
        Pace{{"5", false, noInput, " ESC - exit.\n"},
             "Turning",
             55,
             argument("glRotatef", 0, 0, 1.0)},
        // Each step moves the light, noted by glLightfv.
        Pace{{"9", false, noInput, " ESC/q  - exit.\n"}, "Walking", 0, nullptr, 0, "glLightfv"},
        Pace{{"10", false, pressing('c', "c - continuous = true\n"), " ESC/q - exit\n"},
             "Continuous",
             55,
             argument("glRotated", 0, 0, 5.0),
             72},
        // The sphere travels from z = 8 to -8 in 40 steps of 0.4, and a 41st
        // puts it back.
        Pace{{"13", false, pressing('a', "Start animation"), " ESC/q - exit.\n"},
             "Travelling",
             65,
             argument("glTranslatef", 0, 2, -0.4, 8.0),
             41},
        Pace{{"14", false, pressing('a', "a - toggle animation. (On)\n"), " ESC/q - quit.\n"},
             "Turning",
             55,
             argument("glRotatef", 1, 0, 1.0),
             360},
        Pace{{"27", false, noInput, " ESC/q  - exit.\n"},
             "Turning",
             0,
             argument("glRotatef", 0, 0, 0.1),
             3600,
             "glutPostRedisplay"},
        // The partial disk's turn, the frame's last.
        Pace{{"31", false, noInput, " ESC/q - exit.\n"},
             "Turning",
             0,
             argument("glRotatef", -1, 0, 0.2),
             1800,
             "glutPostRedisplay"}),
    [](const testing::TestParamInfo<Pace>& info) {
      return std::string("Example") + info.param.launch.example + info.param.state;
    });

// Example 33 counts the frames of each calendar second and shows the count in
// the frames of the next. Hidden for more than two seconds, a whole second of
// them passes hidden: after the show the counter shows the frames it counted
// then, undrawn, which are as many as it drew in the last second shown.
TEST(HiddenFrameCounter, ShowsTheRateItWouldHaveShown) {
  const Launch launch{"33", false, noInput, " ESC    - exit.\n"};
  Trace trace;
  tracedRun(trace, launch, std::chrono::milliseconds(2600), std::chrono::milliseconds(2200));
  const std::vector<GlFrame> frames = glFrames(trace.calls);
  ASSERT_GE(frames.size(), 10u) << "too few frames traced";
  const auto counter = [](const GlFrame& f) {
    for (const GlCall* c : f.calls)
      if (c->name == "glutBitmapString" && c->text.rfind("fps=", 0) == 0)
        return std::atoi(c->text.c_str() + 4);
    ADD_FAILURE() << "a frame without the counter";
    return 0;
  };
  const std::size_t a = lastFrameBeforeHiding(frames);
  ASSERT_GT(frames[a + 1].time - frames[a].time, std::chrono::seconds(2));
  // Each idle call draws a frame while the window shows, and the counter counts
  // them: the rate it shows is the rate of the frames.
  std::vector<nanoseconds> shown;
  for (std::size_t i = 0; i <= a; ++i)
    shown.push_back(frames[i].time);
  const double rate = rateShown(shown);
  ASSERT_GT(rate, 10.0);
  EXPECT_GT(counter(frames[a]), 0) << "no count before the hide";
  expectRateKept(counter(frames[a + 1]), rate, "fps after the show");
}

// --- Examples that stop, or wait, by themselves ---

struct Case {
  Launch launch;
  const char* state;
  // Redraws the same picture (32 redraws all the time, with nothing that moves).
  bool samePicture = false;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << "example " << c.launch.example << " " << c.state;
}

std::string nameOf(const testing::TestParamInfo<Case>& info) {
  return std::string("Example") + info.param.launch.example + info.param.state;
}

// Whether the example animates: the picture changes, or for a redraw of the
// same picture, frames keep coming after the one an expose asks for.
bool animating(const Case& c, const Window& window) {
  if (!c.samePicture)
    return keepsChanging(window);
  return !window.redrawn().empty() && window.waitForFrames(window.frames()) &&
         window.waitForFrames(window.frames());
}

class Animation : public testing::TestWithParam<Case> {};

TEST_P(Animation, GoesOnOnceTheWindowShowsAgain) {
  const Case& c = GetParam();
  Session s = start(c.launch);
  ASSERT_NE(s.window().id(), 0u);
  ASSERT_TRUE(animating(c, s.window())) << "not animating before the unmap";

  const std::size_t shown = hideAndShow(c.launch, s);
  EXPECT_TRUE(animating(c, s.window())) << "not animating after the map";
  // These examples print nothing by themselves while they animate.
  EXPECT_EQ(s.app().outputSince(shown), "");
}

INSTANTIATE_TEST_SUITE_P(
    HiddenWindow, Animation,
    testing::Values(Case{{"32", true, noInput, " ESC   - exit.\n"}, "FontView", true},
                    Case{{"34", false, spinSnowflake, nullptr}, "Spinning"},
                    Case{{"36", false,
                          [](App& a, const Window& w) {
                            w.drag(1, 300, 300, 340, 320);
                            ASSERT_TRUE(a.waitForOutput("spin dx,dy"));
                          },
                          " ESC (q) = pgm_exit().\n"},
                         "Spinning"},
                    Case{{"39", true, noInput, nullptr}, "Turning"},
                    Case{{"40", true, noInput, " q/Q/ESC - exit.\n"}, "Turning"}),
    nameOf);

class Paused : public testing::TestWithParam<Case> {};

TEST_P(Paused, StaysPausedOnceTheWindowShowsAgain) {
  const Case& c = GetParam();
  Session s = start(c.launch);
  ASSERT_NE(s.window().id(), 0u);
  const Image before = s.window().stillPicture();
  ASSERT_FALSE(before.empty()) << "still animating";

  const std::size_t shown = hideAndShow(c.launch, s);
  EXPECT_EQ(s.window().stillPicture(), before);
  EXPECT_EQ(s.app().outputSince(shown), "");
}

INSTANTIATE_TEST_SUITE_P(
    HiddenWindow, Paused,
    testing::Values(
        Case{{"9", false, pressing('a', "a - toggle animation (now Off)\n"), " ESC/q  - exit.\n"},
             "Paused"},
        Case{{"27", false, pressing('a', "a - Toggle animation. (now Off)\n"), " ESC/q  - exit.\n"},
             "Paused"},
        Case{{"31", false, pressing('a', "a - toggled animation to Off\n"), " ESC/q - exit.\n"},
             "Paused"},
        // The blank stops example 39; its visibility callback must not start it.
        Case{{"39", true, [](App&, const Window& w) { w.key(' '); }, nullptr}, "Stopped"}),
    nameOf);

} // namespace
