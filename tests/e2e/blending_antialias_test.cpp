// Examples 14 (smoothed lines in RGBA), 15 (smoothed lines in colour-index
// mode) and 16 (polygon smoothing of a colour cube) in real windows.
#include "lighting_example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>

using namespace harness;
using lighting_tests::afterCatalogueLine;
using lighting_tests::Session;

namespace {

std::string smoothLinesHelp(const char* animation, const char* angle) {
  return std::string(" h/?   - this help.\n"
                     " a     - toggle animation. (") +
         animation +
         ")\n"
         " +/-   - increase/decrease animation speed\n"
         " s     - stop animation.\n"
         " r     - increase rotAngle " +
         angle +
         "\n"
         " 2/3/4 - set line width 3, 6, 12 resp.\n"
         " R     - reset.\n"
         " ESC/q - quit.\n";
}

constexpr std::string_view lastHelpLine = " ESC/q - quit.\n";

int litPixels(const Image& picture) {
  return picture.countIf([](Rgb c) { return c != colours::black; });
}

// The brightest pixel within two pixels of (x, y): a line's full colour at its
// middle.
Rgb brightestNear(const Image& picture, int x, int y) {
  Rgb best = picture.at(x, y);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const Rgb c = picture.at(x + dx, y + dy);
      if (c.r + c.g + c.b > best.r + best.g + best.b)
        best = c;
    }
  return best;
}

// Both lines at the start: green from the upper left to the lower right, blue
// from the upper right to the lower left, each with soft edges (pixels that
// the line covers in part, blended with the black background).
void expectCrossingSmoothLines(const Image& picture) {
  const Rgb green = brightestNear(picture, 60, 60), blue = brightestNear(picture, 140, 60);
  EXPECT_TRUE(near(green, colours::green, 2)) << describe(green);
  EXPECT_TRUE(near(blue, colours::blue, 2)) << describe(blue);
  EXPECT_GT(picture.countIf([](Rgb c) { return c.g > 20 && c.g < 200 && c.b < 10; }), 50)
      << "no partly covered pixels along the green line";
}

} // namespace

TEST(SmoothLines, PrintsTheLineWidthQueriesThenTheHelp) {
  auto s = Session::start("14");
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(s.app->waitForOutput(lastHelpLine));
  const std::string printed = afterCatalogueLine(s.app->output());
  std::smatch queries;
  ASSERT_TRUE(std::regex_search(printed, queries,
                                std::regex(R"(^GL_LINE_WIDTH_GRANULARITY value is \d+\.\d\n)"
                                           R"(GL_LINE_WIDTH_RANGE values are \d+\.\d \d+\.\d\n)")))
      << printed;
  EXPECT_EQ(queries.suffix().str(), smoothLinesHelp("Off", "0.00"));
  expectCrossingSmoothLines(s.window.stillPicture());
}

// Each r turns the lines 20 degrees further; the eighteenth reaches 360 and
// starts again from 0, the first picture.
TEST(SmoothLines, RKeyTurnsTheLinesByTwentyDegrees) {
  auto s = Session::start("14");
  ASSERT_TRUE(s.ok);
  const Image first = s.window.stillPicture();
  EXPECT_EQ(s.keyPrinting('r', "\n"), "r - increase rotAngle 20.0\n");
  EXPECT_TRUE(s.window.redrawn() != first);
  for (int press = 2; press <= 17; ++press)
    s.keyPrinting('r', "\n");
  EXPECT_EQ(s.keyPrinting('h', lastHelpLine), smoothLinesHelp("Off", "340.00"));
  EXPECT_EQ(s.keyPrinting('r', "\n"), "r - increase rotAngle 0.0\n");
  EXPECT_EQ(s.window.waitForPicture([&](const Image& p) { return p == first; }), first);
}

// 2, 3 and 4 widen the lines to 3, 6 and 12 pixels; R brings back the width of
// 1.5 and the angle 0, stops a running animation and prints nothing.
TEST(SmoothLines, WidthKeysWidenTheLinesUntilRResets) {
  auto s = Session::start("14");
  ASSERT_TRUE(s.ok);
  Image picture = s.window.stillPicture();
  const Image first = picture;
  int lit = litPixels(picture);
  for (const char key : {'2', '3', '4'}) {
    s.window.key(key);
    picture = s.window.stillPicture();
    ASSERT_FALSE(picture.empty()) << "key " << key;
    EXPECT_GT(litPixels(picture), lit * 3 / 2) << "key " << key;
    lit = litPixels(picture);
  }
  EXPECT_GT(lit, 5 * litPixels(first));

  EXPECT_EQ(s.keyPrinting('a', "\n"), "a - toggle animation. (On)\n");
  EXPECT_TRUE(keepsChanging(s.window)) << "the lines do not turn";
  const std::size_t offset = s.app->output().size();
  s.window.key('R');
  EXPECT_EQ(s.window.waitForPicture([&](const Image& p) { return p == first; }), first);
  s.keyPrinting('h', lastHelpLine);
  EXPECT_EQ(s.app->outputSince(offset), smoothLinesHelp("Off", "0.00"));
  EXPECT_EQ(s.window.stillPicture(), first) << "the lines kept turning after R";
}

TEST(SmoothLines, AnimationTurnsTheLinesUntilSStopsIt) {
  auto s = Session::start("14");
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.keyPrinting('a', "\n"), "a - toggle animation. (On)\n");
  const Image turning = s.window.redrawn();
  const Image moved = pictureOtherThan(s.window, turning);
  ASSERT_TRUE(moved != turning) << "the lines do not turn";
  EXPECT_TRUE(pictureOtherThan(s.window, moved) != moved) << "the lines turned only once";

  EXPECT_EQ(s.keyPrinting('s', "\n"), "s - stop animation.\n");
  const Image stopped = s.window.stillPicture();
  s.keyPrinting('h', lastHelpLine);
  EXPECT_EQ(s.window.stillPicture(), stopped) << "the lines kept turning after s";

  EXPECT_EQ(s.keyPrinting('a', "\n"), "a - toggle animation. (On)\n");
  EXPECT_TRUE(pictureOtherThan(s.window, stopped) != stopped) << "a did not start them again";
}

// Mesa offers no colour-index visual: the example says so in one line and
// ends before it opens a window.
TEST(ColourIndexLines, EndsWithOneClearLineWhenNoColourIndexWindowExists) {
  auto app = App::start({"15"});
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 1) << describe(status);
  EXPECT_EQ(app->errors(), "gltour: this display offers no colour-index window, which example 15 "
                           "needs\n");
  EXPECT_EQ(afterCatalogueLine(app->output()), "");
}

// The cube shows its three front faces in both modes. (Mesa's software
// renderers do not smooth polygon edges, so here both pictures are alike.)
TEST(PolygonSmoothing, TKeySwitchesBetweenSmoothingAndTheDepthTest) {
  auto s = Session::start("16");
  ASSERT_TRUE(s.ok);
  const Image first = s.window.stillPicture();
  const auto cube = first.boundsIf([](Rgb c) { return c != colours::black; });
  ASSERT_TRUE(cube.has_value());
  EXPECT_NEAR(cube->x + cube->width / 2, 100, 6) << describe(*cube);
  EXPECT_NEAR(cube->y + cube->height / 2, 100, 6) << describe(*cube);
  EXPECT_NEAR(cube->width, 70, 10) << describe(*cube);
  // The white corner, where the three front faces meet, is in sight; the red
  // one lies on the far side. (The x1 face, drawn last, is wound so that it is
  // kept while turned away: only the saturate blending of the smoothed mode,
  // or the depth test of the other, keeps its red corner off the picture.)
  EXPECT_GT(first.count(colours::white, 40), 0);
  EXPECT_EQ(first.count(colours::red, 60), 0);

  for (const auto& [key, message] :
       {std::pair{'t', "polySmooth is Off\n"}, std::pair{'T', "polySmooth is On\n"}}) {
    const int frames = s.window.frames();
    EXPECT_EQ(s.keyPrinting(key, "\n"), message);
    ASSERT_TRUE(s.window.waitForFrames(frames)) << "no redraw after " << key;
    const Image picture = s.window.stillPicture();
    const auto box = picture.boundsIf([](Rgb c) { return c != colours::black; });
    ASSERT_TRUE(box.has_value()) << message;
    EXPECT_EQ(describe(*box), describe(*cube)) << message;
    EXPECT_EQ(picture.count(colours::red, 60), 0) << message;
  }
}

TEST(BlendingExamples, EndOnTheExitKeys) {
  const struct {
    const char* number;
    char key;
  } cases[] = {{"12", 'Q'}, {"13", 27}, {"14", 'q'}, {"16", 27}, {"17", 'Q'}};
  for (const auto& c : cases) {
    auto s = Session::start(c.number);
    ASSERT_TRUE(s.ok);
    s.endsWith(c.key);
  }
}
