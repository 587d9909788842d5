// The animated examples with their window unmapped, as a window manager does
// when it iconifies a window or leaves its workspace, and mapped again. While
// it is hidden an animation stands still and the process sleeps (what that
// saves is measured by bench/idle_cpu --unmapped); once it shows again the
// example animates, or stays paused, as before, and prints what it printed
// before.
#include "example_session.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace harness;

namespace {

struct Case {
  const char* example;
  const char* state;
  bool fonts;                                          // runs among the built fonts
  std::function<void(App&, const Window&)> putInState; // the input that makes the state
  // The last line that `h` prints, sent to the hidden window to know that the
  // example has handled the unmap; none for the examples that print nothing
  // for a key (the map then still comes after the unmap in the queue).
  const char* helpLine;
  // Redraws the same picture (32 and 33 redraw all the time, and their frame
  // counters change once a second at most, if the rate changes at all).
  bool samePicture = false;
};

// Names the case in test failure messages.
void PrintTo(const Case& c, std::ostream* out) {
  *out << "example " << c.example << " " << c.state;
}

std::string nameOf(const testing::TestParamInfo<Case>& info) {
  return std::string("Example") + info.param.example + info.param.state;
}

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

Session start(const Case& c) {
  LaunchOptions options;
  if (c.fonts)
    options.workingDirectory = GLTOUR_FONT_DIR;
  Session s{startExample({c.example}, options)};
  if (s.started.window.id() != 0)
    c.putInState(s.app(), s.window());
  return s;
}

// Unmaps the window, waits (where the example prints anything for a key)
// until the example has handled that, and maps it again. Returns the offset
// of the output written from then on.
std::size_t hideAndShow(const Case& c, Session& s) {
  s.window().unmap();
  if (c.helpLine != nullptr) {
    const int before = occurrences(s.app().output(), c.helpLine);
    s.window().sendKey('h');
    EXPECT_TRUE(s.app().waitForOutput(c.helpLine, defaultTimeout, before + 1))
        << "the hidden example did not answer; output: " << s.app().output();
  }
  const std::size_t shown = s.app().output().size();
  s.window().map();
  return shown;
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
  Session s = start(c);
  ASSERT_NE(s.window().id(), 0u);
  ASSERT_TRUE(animating(c, s.window())) << "not animating before the unmap";

  const std::size_t shown = hideAndShow(c, s);
  EXPECT_TRUE(animating(c, s.window())) << "not animating after the map";
  // These examples print nothing by themselves while they animate.
  EXPECT_EQ(s.app().outputSince(shown), "");
}

INSTANTIATE_TEST_SUITE_P(
    HiddenWindow, Animation,
    testing::Values(Case{"1", "Spinning", false,
                         [](App& a, const Window& w) {
                           // From the chart to the spinning square, which a left click spins.
                           printing(a, w, 'T', " T - toggle line display (Off)\n");
                           w.waitForPicture([](const Image& p) { return p.width() == 250; });
                           w.click(1, 125, 125);
                         },
                         " ESC/q  - exit.\n"},
                    Case{"4", "Orbiting", false, noInput, " s   = toggle solid sun."},
                    Case{"5", "Turning", false, noInput, " ESC - exit.\n"},
                    Case{"9", "Walking", false, noInput, " ESC/q  - exit.\n"},
                    Case{"10", "Continuous", false, pressing('c', "c - continuous = true\n"),
                         " ESC/q - exit\n"},
                    Case{"14", "Turning", false, pressing('a', "a - toggle animation. (On)\n"),
                         " ESC/q - quit.\n"},
                    Case{"27", "Turning", false, noInput, " ESC/q  - exit.\n"},
                    Case{"31", "Turning", false, noInput, " ESC/q - exit.\n"},
                    Case{"32", "FpsLine", true, noInput, " ESC   - exit.\n", true},
                    Case{"33", "FpsCounter", false, noInput, " ESC    - exit.\n", true},
                    Case{"34", "Spinning", false, spinSnowflake, nullptr},
                    Case{"36", "Spinning", false,
                         [](App& a, const Window& w) {
                           w.drag(1, 300, 300, 340, 320);
                           ASSERT_TRUE(a.waitForOutput("spin dx,dy"));
                         },
                         " ESC (q) = pgm_exit().\n"},
                    Case{"39", "Turning", true, noInput, nullptr},
                    Case{"40", "Turning", true, noInput, " q/Q/ESC - exit.\n"}),
    nameOf);

// Example 13 prints every step: the travel goes on from where it stood, one
// step of 0.4 at a time, whether the window was hidden or not.
TEST(HiddenWindowTravel, GoesOnFromWhereItStood) {
  const Case c{"13", "Travelling", false, pressing('a', "Start animation"), " ESC/q - exit.\n"};
  Session s = start(c);
  ASSERT_NE(s.window().id(), 0u);
  const std::string step = "next  values solid=";
  ASSERT_TRUE(s.app().waitForOutput(step));

  const std::size_t shown = hideAndShow(c, s);
  const std::string before = s.app().output().substr(0, shown);
  ASSERT_TRUE(s.app().waitForOutput(step, defaultTimeout, occurrences(before, step) + 3));
  const std::string after = s.app().outputSince(shown);
  const auto solidAt = [&](const std::string& text, std::size_t at) {
    float solid = 0.0f, translucent = 0.0f;
    EXPECT_EQ(
        std::sscanf(text.c_str() + at, "next  values solid=%f, trans=%f\n", &solid, &translucent),
        2);
    EXPECT_FLOAT_EQ(solid, -translucent);
    return solid;
  };
  float last = solidAt(before, before.rfind(step));
  for (std::size_t at = after.find(step); at != std::string::npos; at = after.find(step, at + 1)) {
    const float solid = solidAt(after, at);
    // At the far end the travel starts over, with its own two lines.
    if (last > -8.0f) {
      EXPECT_NEAR(solid, last - 0.4f, 1e-4f) << after;
    }
    last = solid;
  }
}

class Paused : public testing::TestWithParam<Case> {};

TEST_P(Paused, StaysPausedOnceTheWindowShowsAgain) {
  const Case& c = GetParam();
  Session s = start(c);
  ASSERT_NE(s.window().id(), 0u);
  const Image before = s.window().stillPicture();
  ASSERT_FALSE(before.empty()) << "still animating";

  const std::size_t shown = hideAndShow(c, s);
  EXPECT_EQ(s.window().stillPicture(), before);
  EXPECT_EQ(s.app().outputSince(shown), "");
}

INSTANTIATE_TEST_SUITE_P(
    HiddenWindow, Paused,
    testing::Values(Case{"9", "Paused", false, pressing('a', "a - toggle animation (now Off)\n"),
                         " ESC/q  - exit.\n"},
                    Case{"27", "Paused", false, pressing('a', "a - Toggle animation. (now Off)\n"),
                         " ESC/q  - exit.\n"},
                    Case{"31", "Paused", false, pressing('a', "a - toggled animation to Off\n"),
                         " ESC/q - exit.\n"},
                    // The blank stops example 39; its visibility callback must not start it.
                    Case{"39", "Stopped", true, [](App&, const Window& w) { w.key(' '); },
                         nullptr}),
    nameOf);

} // namespace
