// Every example keeps running through windows far from the size it asked for
// (a single pixel, larger than the screen, a single row, a single column) and
// still ends normally on ESC afterwards.
#include "example_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Xlib comes last: its macros (None, True, Status...) would clash with the
// GoogleTest and harness headers above.
#include <X11/Xlib.h>

namespace {

using harness::App;
using harness::describe;
using harness::ExitStatus;
using harness::Milliseconds;
using harness::Rect;
using harness::waitUntil;
using harness::Window;

// Mesa's software renderer draws a 4000 x 3000 window (the accumulation-buffer
// examples eight passes of it) far more slowly than the usual one, and all
// the more so in the sanitizer build on a loaded machine: the waits here are
// generous. They end as soon as the frame comes.
constexpr Milliseconds frameTimeout{90000};

struct Size {
  int width, height;
};
constexpr Size sizes[] = {{1, 1}, {4000, 3000}, {3000, 1}, {1, 2000}};

// A window the program placed nowhere sits at (-1, -1) without a window
// manager, so one row or one column of it would lie wholly off the screen:
// nothing drawn there is seen, and no frame would be counted. The test moves
// every window to the screen's corner first.
void moveToCorner(const Window& window) {
  Display* display = harness::XServer::instance().display();
  XMoveWindow(display, window.id(), 0, 0);
  XSync(display, False);
}

// The size the window ends up with. Example 36 snaps its window to a square
// of the smaller side in its reshape callback.
Size settledSize(int example, Size asked) {
  if (example == 36) {
    const int side = std::min(asked.width, asked.height);
    return {side, side};
  }
  return asked;
}

// Resizes the window, waits until it has the size it settles at, and then for
// a frame the program certainly drew after it had handled that size. Frames
// drawn before it read the resize may still be counted after it: the one under
// way when the resize came, and one the X server had not yet taken when the
// count was read. So three frames are waited for, each after an expose that
// asks for one more: the last was drawn after the resize was handled. (Each
// count is read before the expose, so the frame answering it is never missed.)
// Every wait ends early when the program ends.
bool drawsAtSize(App& app, const Window& window, Size asked, Size settled) {
  const auto until = [&](auto done) {
    return waitUntil([&] { return done() || !app.running(); }, frameTimeout) && app.running();
  };
  int seen = window.frames();
  window.resize(asked.width, asked.height);
  if (!until([&] {
        const Rect g = window.geometry();
        return g.width == settled.width && g.height == settled.height;
      }))
    return false;
  for (int frame = 0; frame < 3; ++frame) {
    if (frame > 0) {
      seen = window.frames();
      window.expose();
    }
    if (!until([&] { return window.frames() > seen; }))
      return false;
  }
  return true;
}

class WindowSizes : public testing::TestWithParam<int> {};

TEST_P(WindowSizes, ExampleSurvivesExtremeWindowsAndEndsOnEsc) {
  const int example = GetParam();
  harness::LaunchOptions options;
  // The font examples read their fonts from the working directory; example
  // 35, the only one that writes a file (its log), gets a directory of its own.
  options.workingDirectory =
      example == 35 ? harness::makeTestDirectory("window_sizes_35") : std::string(GLTOUR_FONT_DIR);
  if (example == 15) {
    // It needs a colour-index window, which Mesa does not offer: it ends at
    // start with status 1 and never has a window to resize.
    const ExitStatus status = App::start({"15"}, options)->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 1) << describe(status);
    return;
  }
  auto [app, window] = harness::startExample({std::to_string(example)}, options);
  ASSERT_NE(window.id(), 0u);
  moveToCorner(window);

  for (const Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Size settled = settledSize(example, size);
    ASSERT_TRUE(drawsAtSize(*app, window, size, settled))
        << "no frame at " << settled.width << "x" << settled.height << ", window "
        << describe(window.geometry()) << ", program "
        << describe(app->waitForExit(Milliseconds{0})) << "; " << app->errors();
  }

  window.key(27);
  const ExitStatus status = app->waitForExit(frameTimeout);
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status) << "; " << app->errors();
}

INSTANTIATE_TEST_SUITE_P(Examples, WindowSizes, testing::Range(1, 41),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Example" + std::to_string(info.param);
                         });

} // namespace
