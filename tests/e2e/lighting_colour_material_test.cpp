// Example 11 (colour material driven by mouse buttons and + and -) in a real
// window.
#include "lighting_example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>
#include <string>

using namespace harness;
using lighting_tests::afterCatalogueLine;
using lighting_tests::Session;

namespace {

const std::string colourMaterialHelp = " h/? - this help\n"
                                       " +/- - increase/decrease diffused Material\n"
                                       " Left click - RED shift\n"
                                       " Middle click - GREEN shift\n"
                                       " Right click - BLUE shift\n"
                                       " ESC/q = exit.\n";

// A point on the sphere's lit side that the highlight (white, whatever the
// colour) does not reach: its normal is about (0.7, -0.2, 0.68).
Rgb diffuseSample(const Image& picture) {
  return picture.at(367, 283);
}

} // namespace

TEST(ColourMaterial, StartsWithTheHelpAndAGreySphere) {
  auto s = Session::start("11");
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(s.app->waitForOutput(" ESC/q = exit.\n"));
  EXPECT_EQ(afterCatalogueLine(s.app->output()), colourMaterialHelp);
  const Rgb c = diffuseSample(s.window.stillPicture());
  EXPECT_TRUE(c.r == c.g && c.g == c.b) << describe(c);
  EXPECT_GT(c.r, 60) << describe(c);
}

// Each button raises its own component by 0.1 and leaves the others; releasing
// the button does nothing more.
TEST(ColourMaterial, EachButtonShiftsItsOwnComponent) {
  const struct {
    int button;
    const char* message;
    int channel; // 0 red, 1 green, 2 blue
  } cases[] = {{1, "RED shift...\n", 0}, {2, "GREEN shift...\n", 1}, {3, "BLUE shift...\n", 2}};
  for (const auto& c : cases) {
    auto s = Session::start("11");
    ASSERT_TRUE(s.ok);
    const Image before = s.window.stillPicture();
    EXPECT_EQ(s.clickPrinting(c.button, c.message), c.message);
    const Image after = s.window.redrawn();
    ASSERT_FALSE(after.empty()) << c.message;
    const Rgb was = diffuseSample(before), now = diffuseSample(after);
    const int nowChannels[] = {now.r, now.g, now.b};
    const int wasChannels[] = {was.r, was.g, was.b};
    for (int i = 0; i < 3; ++i) {
      if (i == c.channel) {
        EXPECT_GT(nowChannels[i], wasChannels[i] + 8) << c.message << describe(now);
      } else {
        EXPECT_EQ(nowChannels[i], wasChannels[i]) << c.message << describe(now);
      }
    }
    s.keyPrinting('h', " ESC/q = exit.\n");
    EXPECT_EQ(occurrences(s.app->output(), c.message), 1) << "the release acted too";
  }
}

// Red goes 0.6, 0.7, 0.8, 0.9; the fifth click sums to just above 1.0 in
// single precision and wraps to 0.0, the sixth gives 0.1.
TEST(ColourMaterial, FifthLeftClickWrapsRedToZero) {
  auto s = Session::start("11");
  ASSERT_TRUE(s.ok);
  const Rgb grey = diffuseSample(s.window.stillPicture());
  Rgb c;
  for (int click = 1; click <= 6; ++click) {
    const int frames = s.window.frames();
    s.clickPrinting(1, "RED shift...\n");
    ASSERT_TRUE(s.window.waitForFrames(frames)) << "click " << click;
    c = diffuseSample(s.window.stillPicture());
    EXPECT_EQ(c.g, grey.g) << "click " << click;
    if (click == 4) {
      EXPECT_GT(c.r, grey.r + 50) << describe(c); // 0.9 against 0.5
    } else if (click == 5) {
      EXPECT_LT(c.r, 20) << describe(c); // no diffuse red: the ambient part alone
    }
  }
  EXPECT_GT(c.r, 20) << describe(c);
  EXPECT_LT(c.r, grey.r / 2) << describe(c);
}

// Five presses of + reach 1.0 (the fifth clamps), the sixth only reports the
// maximum. A component that wrapped below the limit is raised again while the
// others stay at 1.0.
TEST(ColourMaterial, PlusRaisesAllThreeUpToTheMaximum) {
  auto s = Session::start("11");
  ASSERT_TRUE(s.ok);
  const Rgb grey = diffuseSample(s.window.stillPicture());
  for (const char* value :
       {"0.6,0.6.0.6", "0.7,0.7.0.7", "0.8,0.8.0.8", "0.9,0.9.0.9", "1.0,1.0.1.0"}) {
    const std::string expected = std::string("diffuseMaterial ") + value + "\n";
    EXPECT_EQ(s.keyPrinting('+', "\n"), expected);
  }
  EXPECT_EQ(s.keyPrinting('+', "\n"), "diffuseMaterial 1.0,1.0.1.0 - at MAXIMUM\n");
  const Rgb white = diffuseSample(s.window.stillPicture());
  EXPECT_GT(white.r, grey.r + 60) << describe(white);
  EXPECT_TRUE(white.r == white.g && white.g == white.b) << describe(white);

  s.clickPrinting(1, "RED shift...\n");
  EXPECT_EQ(s.keyPrinting('+', "\n"), "diffuseMaterial 0.1,1.0.1.0\n");
}

// Four presses of - give 0.1, the fifth leaves a tiny positive value that
// prints as 0.0, the sixth clamps to 0.0 and the seventh reports the minimum.
TEST(ColourMaterial, MinusLowersAllThreeDownToTheMinimum) {
  auto s = Session::start("11");
  ASSERT_TRUE(s.ok);
  for (const char* value :
       {"0.4,0.4.0.4", "0.3,0.3.0.3", "0.2,0.2.0.2", "0.1,0.1.0.1", "0.0,0.0.0.0", "0.0,0.0.0.0"}) {
    const std::string expected = std::string("diffuseMaterial ") + value + "\n";
    EXPECT_EQ(s.keyPrinting('-', "\n"), expected);
  }
  EXPECT_EQ(s.keyPrinting('-', "\n"), "diffuseMaterial 0.0,0.0.0.0 at MINIMUM\n");
  const Rgb black = diffuseSample(s.window.stillPicture());
  EXPECT_LT(black.r, 20) << describe(black);
}
