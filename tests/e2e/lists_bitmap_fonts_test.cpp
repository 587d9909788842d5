// Example 33 (GLUT's bitmap fonts) in a real window.
#include "lists_support.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace harness;
using lists::differingLitPixels;
using lists::lit;
using lists::startExample;

namespace {

// Window areas, from the top-left: the name line (baseline 24 pixels down),
// the colour line (48), the three character lines (96 to 144), the caption
// (baseline 300, from x = 50) and the counter (baseline 390, from x = 540).
constexpr Rect nameLine{0, 0, 600, 30};
constexpr Rect colourLine{0, 30, 600, 30};
constexpr Rect characterLines{0, 70, 600, 85};
constexpr Rect caption{0, 270, 600, 50};
constexpr Rect counter{480, 360, 120, 40};
constexpr Rect allText{0, 0, 600, 330};

int litPixels(const Image& picture, Rect where) {
  return picture.countIf(lit, where);
}

// What the program prints from `offset` on, once that holds `last`.
std::string linesAfter(App& app, std::size_t offset, std::string_view last) {
  const int before = occurrences(app.output().substr(0, offset), last);
  EXPECT_TRUE(app.waitForOutput(last, defaultTimeout, before + 1)) << app.output();
  return app.outputSince(offset);
}

} // namespace

TEST(BitmapFonts, StartsWithItsHelpWhiteTextAndTheCounter) {
  auto [app, window] = startExample({"33"});
  EXPECT_EQ(window.title(), "GLUT bitmap font example");
  EXPECT_EQ(window.width(), 600);
  EXPECT_EQ(window.height(), 400);
  ASSERT_TRUE(app->waitForOutput(" ESC    - exit.\n"));
  EXPECT_NE(app->output().find(" h (?)  - this help.\n"
                               " t      - change font (cycle=GLUT_BITMAP_TIMES_ROMAN_24)\n"
                               " s      - toggle use bitmap string (on)\n"
                               " ESC    - exit.\n"),
            std::string::npos)
      << app->output();

  const Image picture = window.redrawn();
  // White text only, in every line.
  EXPECT_EQ(picture.count(colours::white, 8), picture.countIf(lit));
  for (const Rect& area : {nameLine, colourLine, characterLines, caption})
    EXPECT_GT(litPixels(picture, area), 200) << describe(area);
  // Times Roman 24: capitals 17 pixels high, the underscores below the baseline.
  const auto name = picture.boundsIf(lit, nameLine);
  ASSERT_TRUE(name);
  EXPECT_NEAR(name->x, 5, 2) << describe(*name);
  EXPECT_GE(name->height, 17) << describe(*name);
  EXPECT_NEAR(name->bottom(), 27, 3) << describe(*name);
  // The caption starts at x = 50.
  const auto captionBox = picture.boundsIf(lit, caption);
  ASSERT_TRUE(captionBox);
  EXPECT_NEAR(captionBox->x, 50, 2) << describe(*captionBox);

  // The counter stands 60 pixels left of the right edge and 10 above the
  // bottom, in a small font ("fps=" and a number).
  const auto fps = picture.boundsIf(lit, counter);
  ASSERT_TRUE(fps);
  EXPECT_NEAR(fps->x, 540, 1) << describe(*fps);
  EXPECT_NEAR(fps->bottom(), 392, 3) << describe(*fps);
  EXPECT_LE(fps->height, 12) << describe(*fps);
  // Nothing else in the window.
  EXPECT_EQ(picture.countIf(lit), picture.countIf(lit, allText) + picture.countIf(lit, counter));
}

TEST(BitmapFonts, TStepsFontAndColourAndSevenComeBack) {
  auto [app, window] = startExample({"33"});
  ASSERT_TRUE(app->waitForOutput(" ESC    - exit.\n"));
  const Image first = window.redrawn();

  std::size_t offset = app->output().size();
  window.key('t');
  EXPECT_EQ(linesAfter(*app, offset, "Font: "),
            "Color: r,g,b=1.00,0.00,0.00\nFont: GLUT_BITMAP_8_BY_13\n");
  // The text turns red; the counter stays white.
  const Image red = window.waitForPicture([](const Image& p) {
    return p.count(colours::red, 8, allText) > 500 && p.count(colours::white, 8, allText) == 0;
  });
  EXPECT_EQ(red.count(colours::white, 8, allText), 0);
  EXPECT_EQ(red.count(colours::red, 8, allText), red.countIf(lit, allText));
  EXPECT_GT(red.count(colours::white, 8, counter), 0);
  // 8 by 13: the name line is shorter than in Times Roman 24.
  EXPECT_LT(red.boundsIf(lit, nameLine).value_or(Rect{0, 0, 0, 99}).height, 14);

  offset = app->output().size();
  window.key('h');
  EXPECT_NE(linesAfter(*app, offset, " ESC    - exit.\n").find("(cycle=GLUT_BITMAP_8_BY_13)"),
            std::string::npos);

  offset = app->output().size();
  window.type("tttttt");
  ASSERT_TRUE(app->waitForOutput("Font: ", defaultTimeout, 7));
  ASSERT_TRUE(app->waitForOutput("Font: GLUT_BITMAP_TIMES_ROMAN_24\n"));
  // The seventh colour is full blue.
  EXPECT_NE(app->outputSince(offset).find("Color: r,g,b=0.00,0.00,1.00\nFont: "
                                          "GLUT_BITMAP_TIMES_ROMAN_24\n"),
            std::string::npos)
      << app->outputSince(offset);
  const Image back = window.waitForPicture(
      [](const Image& p) { return p.count(colours::blue, 8, allText) > 500; });
  // The same font again: what is lit matches the first picture, colour aside
  // (the colour line's numbers differ).
  for (const Rect& area : {nameLine, characterLines, caption})
    EXPECT_EQ(differingLitPixels(back, first, area), 0) << describe(area);
}

TEST(BitmapFonts, SDrawsTheSameTextCharacterByCharacter) {
  auto [app, window] = startExample({"33"});
  ASSERT_TRUE(app->waitForOutput(" ESC    - exit.\n"));
  const Image before = window.redrawn();

  std::size_t offset = app->output().size();
  window.key('s');
  EXPECT_EQ(linesAfter(*app, offset, "\n"), "Switch to using gluBitmapCharacter normal.\n");
  offset = app->output().size();
  window.key('h');
  EXPECT_NE(linesAfter(*app, offset, " ESC    - exit.\n").find("toggle use bitmap string (off)"),
            std::string::npos);
  ASSERT_TRUE(window.waitForFrames(window.frames() + 2));
  const Image after = window.grab();
  EXPECT_EQ(differingLitPixels(after, before, allText), 0);

  offset = app->output().size();
  window.key('s');
  EXPECT_EQ(linesAfter(*app, offset, "\n"), "Switch to using gluBitmapString extension.\n");
}
