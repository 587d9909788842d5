// txf-demo, the core-profile renderer's window, as a user drives it: the mouse
// wheel and the + and - keys zoom the distance-field heading about its centre,
// o and s switch its outline and its drop shadow, ESC ends it.
#include "example_session.h"

#include <gtest/gtest.h>

using namespace harness;

namespace {

// The demo's colours, as the window shows them.
constexpr Rgb headingColour{245, 140, 26};
constexpr Rgb outlineColour{26, 41, 115};
constexpr Rgb shadowColour{111, 110, 106}; // 55 % black over the background

// The band above the paragraph, where only the heading, its outline and its
// shadow are drawn.
Rect headingBand(const Image& picture) {
  return {0, 0, picture.width(), 96};
}

int headingWidth(const Image& picture) {
  const auto box = picture.bounds(headingColour, 40, headingBand(picture));
  return box ? box->width : 0;
}

} // namespace

TEST(TxfDemo, ZoomsTheHeadingAndSwitchesItsOutlineAndShadow) {
  LaunchOptions options;
  options.workingDirectory = GLTOUR_FONT_DIR;
  auto app = App::startProgram({GLTOUR_TXF_DEMO}, options);
  ASSERT_TRUE(app->waitForOutput("ESC or q ends\n")) << app->errors();
  const auto shown = app->waitForFirstFrame();
  ASSERT_TRUE(shown) << app->errors();
  const Window& window = *shown;

  const Image start = window.redrawn();
  const int width = headingWidth(start);
  EXPECT_GT(width, 200);
  EXPECT_EQ(start.count(outlineColour, 24, headingBand(start)), 0);
  EXPECT_EQ(start.count(shadowColour, 16, headingBand(start)), 0);
  // The paragraph below: dark text on the light background.
  EXPECT_GT(start.countIf([](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; },
                          {0, 100, start.width(), start.height() - 100}),
            2000);

  const Image zoomed = pictureAfterPrinting(*app, window, "heading zoom 1.25\n", [&] {
    window.wheel(true, window.width() / 2, window.height() / 2);
  });
  EXPECT_NEAR(headingWidth(zoomed), 1.25 * width, 6);
  const Image back =
      pictureAfterPrinting(*app, window, "heading zoom 1.00\n", [&] { window.key('-'); });
  EXPECT_NEAR(headingWidth(back), width, 2);

  const Image outlined =
      pictureAfterPrinting(*app, window, "outline on\n", [&] { window.key('o'); });
  EXPECT_GT(outlined.count(outlineColour, 24, headingBand(outlined)), 300);
  const Image shadowed =
      pictureAfterPrinting(*app, window, "shadow on\n", [&] { window.key('s'); });
  EXPECT_GT(shadowed.count(shadowColour, 16, headingBand(shadowed)), 300);
  EXPECT_GT(shadowed.count(outlineColour, 24, headingBand(shadowed)), 300);
  const Image plain = pictureAfterPrinting(*app, window, "outline off\n", [&] { window.key('o'); });
  EXPECT_EQ(plain.count(outlineColour, 24, headingBand(plain)), 0);

  window.key(27);
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status) << app->errors();
}
