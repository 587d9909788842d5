// Example 7 (cursor unprojected to world points, with a ring of text lines)
// in a real window.
#include "geometry_support.h"

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace harness;
using namespace geometry_test;

namespace {

constexpr int fontHeight = 14; // GLUT_BITMAP_TIMES_ROMAN_10
constexpr int windowSize = 500;

struct WorldPoint {
  double x = 0, y = 0, z = 0;
};

// The world points a click printed, in order.
std::vector<WorldPoint> worldPoints(const std::string& output) {
  std::vector<WorldPoint> points;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    WorldPoint p;
    float depth = 0;
    if (std::sscanf(line.c_str(), "World coords at z=%f are (%lf, %lf, %lf)", &depth, &p.x, &p.y,
                    &p.z) == 4)
      points.push_back(p);
  }
  return points;
}

// Clicks and waits for both world points of the click to be printed.
std::string clickAndRead(App& app, const Window& window, int x, int y) {
  const std::size_t before = app.output().size();
  const int seen = occurrences(app.output(), "World coords at z=1.0");
  window.click(1, x, y);
  EXPECT_TRUE(app.waitForOutput("World coords at z=1.0", defaultTimeout, seen + 1));
  return app.outputSince(before);
}

// The rows of slot `slot`'s text: its baseline is 15 pixels above the bottom
// of the top row band (row 14 counted from the top), one font height lower per
// slot, with the letters rising up to 10 rows above it and falling 3 below.
Rect slotBand(const Image& picture, int slot) {
  const int baseline = 14 + slot * fontHeight;
  return {0, baseline - 10, picture.width(), fontHeight};
}

// The slots whose band holds pixels of `colour`.
std::set<int> slotsDrawnIn(const Image& picture, Rgb colour) {
  std::set<int> slots;
  for (int slot = 0; slot < 35; ++slot)
    if (picture.count(colour, 8, slotBand(picture, slot)) > 0)
      slots.insert(slot);
  return slots;
}

// Which pixels of slot `slot`'s band are lit, whatever their colour.
std::vector<bool> textMask(const Image& picture, int slot) {
  const Rect band = slotBand(picture, slot);
  std::vector<bool> mask;
  for (int y = band.y; y < band.bottom(); ++y)
    for (int x = band.x; x < band.right(); ++x)
      mask.push_back(picture.at(x, y) != colours::black);
  return mask;
}

std::set<int> range(int from, int to) {
  std::set<int> slots;
  for (int i = from; i < to; ++i)
    slots.insert(i);
  return slots;
}

} // namespace

TEST(Unprojection, ACentreClickGivesTheEndsOfTheViewingAxis) {
  auto [app, window] = startExample({"7"});
  EXPECT_TRUE(
      app->waitForOutput("Left click shows coordinates. Right click exits, as does ESC/q/Q...\n"));

  // Nothing for the middle button or for releases alone.
  window.click(2, 250, 250);
  const std::string output = clickAndRead(*app, window, windowSize / 2, windowSize / 2);
  const auto points = worldPoints(output);
  ASSERT_EQ(points.size(), 2u) << output;
  EXPECT_EQ(output.find("Coordinates at cursor"), std::string::npos);
  EXPECT_NEAR(points[0].x, 0.0, 0.01);
  EXPECT_NEAR(points[0].y, 0.0, 0.01);
  EXPECT_NEAR(points[0].z, -1.0, 0.001);
  EXPECT_NEAR(points[1].x, 0.0, 0.5);
  EXPECT_NEAR(points[1].y, 0.0, 0.5);
  EXPECT_NEAR(points[1].z, -100.0, 0.1);

  const Image picture = window.waitForPicture(
      [](const Image& p) { return slotsDrawnIn(p, colours::yellow) == range(0, 3); });
  EXPECT_EQ(slotsDrawnIn(picture, colours::yellow), range(0, 3));
  EXPECT_TRUE(slotsDrawnIn(picture, colours::white).empty());

  window.click(3, 10, 10);
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited) << describe(status);
  EXPECT_EQ(status.code, 0);
}

TEST(Unprojection, TheRingWrapsAtTheLinesThatFitTheWindow) {
  auto [app, window] = startExample({"7"});
  clickAndRead(*app, window, 100, 300);
  const Image first = window.waitForPicture(
      [](const Image& p) { return slotsDrawnIn(p, colours::yellow) == range(0, 3); });
  const std::vector<bool> firstClickLine = textMask(first, 0);

  // 500 pixels hold 35 lines: the twelfth click writes slots 33, 34 and 0.
  for (int click = 1; click < 12; ++click)
    clickAndRead(*app, window, 100 + 10 * click, 300);
  const auto latestOnly = [](const Image& p) {
    return slotsDrawnIn(p, colours::yellow) == std::set<int>{0, 33, 34};
  };
  const Image picture = window.waitForPicture(latestOnly);
  EXPECT_EQ(slotsDrawnIn(picture, colours::yellow), (std::set<int>{0, 33, 34}));
  EXPECT_EQ(slotsDrawnIn(picture, colours::white), range(1, 33));
  EXPECT_NE(textMask(picture, 0), firstClickLine) << "slot 0 still holds the first click's line";
}

TEST(Unprojection, AWindowLowerThanALineKeepsClicksInsideTheRing) {
  auto [app, window] = startExample({"7"});
  clickAndRead(*app, window, 100, 100);
  clickAndRead(*app, window, 200, 100); // slots 3, 4 and 5; the next line goes to 6

  // Waits for the full-height window to show `yellow` and `white` slots (the
  // screen may still show the old picture for a moment after the resize).
  const auto grownShowing = [&](const std::set<int>& yellow, const std::set<int>& white) {
    window.resize(windowSize, windowSize);
    const Image picture = window.waitForPicture([&](const Image& p) {
      return p.height() == windowSize && slotsDrawnIn(p, colours::yellow) == yellow &&
             slotsDrawnIn(p, colours::white) == white;
    });
    EXPECT_EQ(slotsDrawnIn(picture, colours::yellow), yellow);
    EXPECT_EQ(slotsDrawnIn(picture, colours::white), white);
    return picture;
  };

  // No line fits: a click still prints, and writes its first line into slot 6
  // and the other two into slot 0.
  window.resize(windowSize, fontHeight - 1);
  EXPECT_EQ(worldPoints(clickAndRead(*app, window, 250, 5)).size(), 2u);
  const Image first = grownShowing({6}, range(0, 6));
  const std::vector<bool> firstLines = textMask(first, 1);

  // From then on every line of a click goes into slot 0; slots 1 and 2 keep
  // the first click's lines, though they are highlighted now.
  window.resize(windowSize, fontHeight - 1);
  EXPECT_EQ(worldPoints(clickAndRead(*app, window, 300, 5)).size(), 2u);
  const Image second = grownShowing(range(0, 3), range(3, 7));
  EXPECT_EQ(textMask(second, 1), firstLines);
}
