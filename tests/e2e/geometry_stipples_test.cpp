// Example 1 (line and polygon stipples, spinning pictures) in a real window.
#include "geometry_support.h"

#include <X11/keysym.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

using namespace harness;
using namespace geometry_test;

namespace {

// The fly, row 0 at the bottom, the leftmost pixel in the top bit.
constexpr std::array<std::uint32_t, 32> flyRows = {
    0x00000000, 0x00000000, 0x038001C0, 0x06C00360, 0x04600620, 0x04300C20, 0x04181820, 0x040C3020,
    0x04066020, 0x4403C022, 0x44018022, 0x44018022, 0x44018022, 0x44018022, 0x44018022, 0x44018022,
    0x66018066, 0x330180CC, 0x19818198, 0x0CC18330, 0x07E187E0, 0x033FFCC0, 0x03318CC0, 0x0333CCC0,
    0x06642660, 0x0CCC3330, 0x18CC3318, 0x10C42308, 0x1063C608, 0x10300C08, 0x10181808, 0x10000008,
};

// The stipple mask is fixed to window pixels: bit (x mod 32, y mod 32).
bool flyLit(int x, int y) {
  return (flyRows[y % 32] >> (31 - x % 32)) & 1u;
}

bool halftoneLit(int x, int y) {
  return (x + y) % 2 == 0;
}

bool lit(Rgb colour) {
  return near(colour, colours::white, 60);
}

// Pixels of the square [left, left + 100) x [25, 125) in GL window coordinates
// (one pixel in from each edge) whose lighting differs from `expected`.
template <typename Expected>
int stippleMismatches(const Image& picture, int left, Expected expected) {
  int mismatches = 0;
  for (int y = 26; y < 124; ++y)
    for (int x = left + 1; x < left + 99; ++x)
      if (lit(picture.atGl(x, y)) != expected(x, y))
        ++mismatches;
  return mismatches;
}

bool showsPolygonChart(const Image& picture) {
  return picture.width() == 450 && picture.height() == 150 &&
         stippleMismatches(picture, 25, [](int, int) { return true; }) == 0 &&
         stippleMismatches(picture, 125, flyLit) == 0 &&
         stippleMismatches(picture, 225, halftoneLit) == 0;
}

// The lit columns of the GL row near `y` with the most lit pixels in [from, to).
std::vector<int> litColumnsNear(const Image& picture, int y, int from, int to) {
  std::vector<int> best;
  for (int row = y - 2; row <= y + 2; ++row) {
    std::vector<int> columns;
    for (int x = from; x < to; ++x)
      if (lit(picture.atGl(x, row)))
        columns.push_back(x);
    if (columns.size() > best.size())
      best = std::move(columns);
  }
  return best;
}

// A picture filled only by a square of `colour`, 125 pixels a side (50 of the
// 100 units across), in the middle of the 250 x 250 window.
bool showsStillSquare(const Image& picture, Rgb colour) {
  if (picture.width() != 250 || picture.height() != 250)
    return false;
  const auto box = picture.bounds(colour, 8);
  return box && std::abs(box->x - 63) <= 1 && std::abs(box->y - 63) <= 1 &&
         std::abs(box->width - 125) <= 1 && std::abs(box->height - 125) <= 1 &&
         picture.countIf([](Rgb c) { return c != colours::black; }) == picture.count(colour, 8);
}

} // namespace

TEST(LineStipples, StartsWithThePolygonStippleChartAndTogglesTheLineChart) {
  auto [app, window] = startExample({"1"});
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 100);
  EXPECT_EQ(g.y, 100);
  EXPECT_EQ(g.width, 450);
  EXPECT_EQ(g.height, 150);
  EXPECT_EQ(window.title(), "gltour");

  const Image flies = window.stillPicture();
  EXPECT_TRUE(showsPolygonChart(flies))
      << "plain " << stippleMismatches(flies, 25, [](int, int) { return true; }) << ", fly "
      << stippleMismatches(flies, 125, flyLit) << ", halftone "
      << stippleMismatches(flies, 225, halftoneLit) << " pixels off";

  window.key('t');
  const Image lines = window.stillPicture();
  ASSERT_FALSE(lines.empty());
  EXPECT_FALSE(showsPolygonChart(lines));
  // 0x0101: one lit pixel, seven dark, over and over, from the line's start.
  const std::vector<int> dots = litColumnsNear(lines, 125, 40, 150);
  ASSERT_GE(dots.size(), 12u);
  EXPECT_EQ(dots.front(), 50);
  for (std::size_t i = 1; i < dots.size(); ++i)
    EXPECT_EQ(dots[i] - dots[i - 1], 8) << "dot " << i << " at " << dots[i];
  // 0x00FF: eight lit, eight dark; 100 pixels hold six such periods and four more lit.
  EXPECT_EQ(litColumnsNear(lines, 125, 150, 250).size(), 52u);

  window.key('t');
  EXPECT_TRUE(showsPolygonChart(window.waitForPicture(showsPolygonChart)));
}

TEST(LineStipples, MessagesShowTheStateAfterTheKey) {
  auto [app, window] = startExample({"1"});
  const std::vector<std::pair<char, std::string>> cases = {
      {'t', " t - toggle draw flies (Off)\n"},   {'t', " t - toggle draw flies (On)\n"},
      {'p', " p - toogle polygon draw (On)\n"},  {'c', " c - toogle draw circle (Off)\n"},
      {'T', " T - toggle line display (Off)\n"}, {'T', " T - toggle line display (On)\n"},
  };
  for (const auto& [key, message] : cases)
    EXPECT_EQ(outputOfKeys(*app, window, std::string(1, key), message), message);

  EXPECT_EQ(outputOfKeys(*app, window, "?", " ESC/q  - exit.\n"),
            " h or ? - this help\n"
            " t      - toggle draw flies (On)\n"
            " T      - toggle line display (On)\n"
            " p      - toogle polygon draw (On)\n"
            " c      - toogle draw circle (Off)\n"
            " ESC/q  - exit.\n");
  window.key('q');
  EXPECT_EQ(app->waitForExit().code, 0);
}

TEST(LineStipples, SpinningPicturesStepThroughTheColours) {
  auto [app, window] = startExample({"1"});
  window.stillPicture();

  // T asks for the new size and a frame at once: that frame (white, the first
  // colour) is drawn before the resize lands, and the resized window's own
  // frame is the next colour.
  window.key('T');
  Image square =
      window.waitForPicture([](const Image& p) { return showsStillSquare(p, colours::red); });
  EXPECT_TRUE(showsStillSquare(square, colours::red));
  EXPECT_EQ(window.width(), 250);
  EXPECT_TRUE(staysStill(window));

  // c redraws the square in the next colour; the circle needs p first.
  window.key('c');
  square =
      window.waitForPicture([](const Image& p) { return showsStillSquare(p, colours::green); });
  EXPECT_TRUE(showsStillSquare(square, colours::green));

  // p: the arrow (c made it the arrow), turning about its corner at the centre:
  // 48 x 24 units up and to the right of it.
  window.key('p');
  const Image arrow =
      window.waitForPicture([](const Image& p) { return p.count(colours::yellow) > 0; });
  const auto arrowBox = arrow.bounds(colours::yellow);
  ASSERT_TRUE(arrowBox.has_value());
  EXPECT_NEAR(arrowBox->x, 125, 1) << describe(*arrowBox);
  EXPECT_NEAR(arrowBox->y, 65, 1) << describe(*arrowBox);
  EXPECT_NEAR(arrowBox->width, 120, 1) << describe(*arrowBox);
  EXPECT_NEAR(arrowBox->height, 60, 1) << describe(*arrowBox);

  // c again: the circle's outline, radius 25 units, around the centre.
  window.key('c');
  const Image circle =
      window.waitForPicture([](const Image& p) { return p.count(colours::blue) > 0; });
  const auto circleBox = circle.bounds(colours::blue);
  ASSERT_TRUE(circleBox.has_value());
  EXPECT_NEAR(circleBox->x, 63, 1) << describe(*circleBox);
  EXPECT_NEAR(circleBox->width, 125, 1) << describe(*circleBox);
  EXPECT_EQ(circle.at(125, 125), colours::black);
  EXPECT_LT(circle.count(colours::blue), 1000); // an outline, not a disc
}

TEST(LineStipples, LeftPressSpinsAndRightPressStopsOnlyInTheSpinningPictures) {
  auto [app, window] = startExample({"1"});
  // Over a chart the mouse does nothing: no spin starts.
  window.click(1, 200, 75);
  window.key('T');
  window.waitForPicture([](const Image& p) { return p.width() == 250; });
  EXPECT_TRUE(staysStill(window));

  window.press(1, 125, 125);
  window.release(1, 125, 125);
  // Turned away from the axes, the square's outline reaches past its sides.
  const Image turned = window.waitForPicture([](const Image& p) {
    const auto box = p.boundsIf([](Rgb c) { return c != colours::black; });
    return box && box->width > 130;
  });
  EXPECT_GT(turned.boundsIf([](Rgb c) { return c != colours::black; }).value_or(Rect{}).width, 130);
  EXPECT_TRUE(window.waitForFrames(window.frames()));

  window.click(3, 125, 125);
  EXPECT_TRUE(staysStill(window));
}
