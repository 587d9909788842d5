// Examples 28 to 31 in real windows: the stencil mask, antialiasing and depth
// of field through the accumulation buffer, and the quadric figures.
#include "example_session.h"
#include "xharness/harness.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace harness;

namespace {

int brightness(Rgb c) {
  return std::max({c.r, c.g, c.b});
}

bool isBackground(Rgb c) {
  return c == colours::black;
}

// ---------------------------------------------------------------------------
// Example 28: the sphere is seen only through the diamond, the tori only
// around it.

bool isSpherePixel(Rgb c) { // blue, with a cyan highlight
  return c.b > c.r + 20;
}

bool isTorusPixel(Rgb c) { // yellow, with a white highlight
  return c.r > c.b + 20;
}

TEST(StencilMask, SphereInsideTheDiamondToriOutsideInEveryWindowShape) {
  auto [app, window] = startExample({"28"});
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{400, 400}, Shape{800, 400}, Shape{400, 800}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    const Image picture = shape.width == 400 && shape.height == 400
                              ? window.stillPicture()
                              : resizedPicture(window, shape.width, shape.height);
    ASSERT_EQ(picture.width(), shape.width);

    // The diamond's corners lie a sixth of the shorter side from the centre,
    // the same number of pixels across and up: |dx| + |dy| <= reach.
    const double reach = std::min(shape.width, shape.height) / 6.0;
    double sphereFarthest = 0.0, torusNearest = 1e9;
    int spherePixels = 0, torusPixels = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const double distance =
            std::abs(x + 0.5 - shape.width / 2.0) + std::abs(y + 0.5 - shape.height / 2.0);
        const Rgb c = picture.at(x, y);
        if (isSpherePixel(c)) {
          ++spherePixels;
          sphereFarthest = std::max(sphereFarthest, distance);
        } else if (isTorusPixel(c)) {
          ++torusPixels;
          torusNearest = std::min(torusNearest, distance);
        }
      }
    EXPECT_GT(spherePixels, 4000);
    EXPECT_GT(torusPixels, 10000);
    EXPECT_LE(sphereFarthest, reach + 1.0);
    EXPECT_GE(torusNearest, reach - 1.0);
    // The tori cover part of the diamond's edge, so they are cut right at it.
    EXPECT_LE(torusNearest, reach + 2.0);
  }
}

// ---------------------------------------------------------------------------
// Example 29: eight passes, each moved by a fraction of a pixel.

// Every lit pixel of a single pass has at least the ambient 0.2 (51) in each
// channel, and the background is black: a pixel with some colour but a channel
// below that is a mix of the object and the background from several passes.
bool isEdgeBlend(Rgb c) {
  return brightness(c) > 0 && std::min({c.r, c.g, c.b}) < 46;
}

bool nearBackground(const Image& picture, int x, int y, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx, py = y + dy;
      if (picture.area().contains(px, py) && isBackground(picture.at(px, py)))
        return true;
    }
  return false;
}

TEST(AccumAntialias, SilhouettesBlendIntoTheBackground) {
  auto [app, window] = startExample({"29"});
  const Image picture = window.stillPicture();
  ASSERT_EQ(picture.width(), 250);
  EXPECT_GT(picture.count(colours::black, 0), 20000);

  int blends = 0, awayFromEdges = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (isEdgeBlend(picture.at(x, y))) {
        ++blends;
        if (!nearBackground(picture, x, y, 2))
          ++awayFromEdges;
      }
  EXPECT_GT(blends, 200);
  // Only silhouettes blend: the inside of the objects keeps its full colour.
  EXPECT_EQ(awayFromEdges, 0);
}

TEST(AccumAntialias, RedisplaysGiveTheSamePicture) {
  auto [app, window] = startExample({"29"});
  const Image first = window.stillPicture();
  for (int i = 0; i < 3; ++i) {
    const int seen = window.frames();
    window.expose();
    ASSERT_TRUE(window.waitForFrames(seen));
  }
  EXPECT_TRUE(window.stillPicture() == first);
}

bool isSpherePixel29(Rgb c) { // magenta
  return c.r > c.g + 40 && c.b > c.g + 40 && std::abs(c.r - c.b) < 20;
}

TEST(AccumAntialias, WideWindowKeepsTheProportions) {
  auto [app, window] = startExample({"29"});
  const auto square = window.stillPicture().boundsIf(isSpherePixel29);
  const auto wide = resizedPicture(window, 500, 250).boundsIf(isSpherePixel29);
  ASSERT_TRUE(square && wide);
  EXPECT_NEAR(wide->width, square->width, 2) << describe(*square) << " " << describe(*wide);
  EXPECT_NEAR(wide->height, square->height, 2) << describe(*square) << " " << describe(*wide);
  EXPECT_NEAR(wide->x, square->x + 125, 2);
}

// ---------------------------------------------------------------------------
// Example 30: the eye moves around the focus plane at distance 5.

enum class Teapot { red, gold, silver, green, cyan };

std::optional<Teapot> teapotOf(Rgb c) {
  const int r = c.r, g = c.g, b = c.b;
  if (brightness(c) < 20)
    return std::nullopt;
  if (r > 2 * g && r > 2 * b)
    return Teapot::red;
  if (g > 2 * r && g > 2 * b)
    return Teapot::green;
  if (g > 2 * r && b > 2 * r)
    return Teapot::cyan;
  if (brightness(c) - std::min({r, g, b}) < 0.15 * brightness(c))
    return Teapot::silver;
  if (r >= g && g > b && b < 0.6 * g)
    return Teapot::gold;
  return std::nullopt;
}

// How soft each teapot's upper outline is: in each column, the rows between
// the first one off the background and the first one at half the brightness
// that the column reaches just below. A sharp edge goes from background to full
// colour at once; a blurred one fades in over a few rows. Columns next to
// another teapot are left out, and the mean is taken over the middle 60%.
std::map<Teapot, double> outlineSoftness(const Image& picture) {
  constexpr int lookAhead = 12; // rows: wider than the farthest teapot's blur
  struct Column {
    std::optional<Teapot> teapot;
    int softRows = 0;
  };
  std::vector<Column> columns(picture.width());
  for (int x = 0; x < picture.width(); ++x) {
    int top = 0;
    while (top < picture.height() && isBackground(picture.at(x, top)))
      ++top;
    if (top + lookAhead > picture.height())
      continue;
    int peakRow = top;
    for (int y = top; y < top + lookAhead; ++y)
      if (brightness(picture.at(x, y)) > brightness(picture.at(x, peakRow)))
        peakRow = y;
    int halfRow = top;
    while (2 * brightness(picture.at(x, halfRow)) < brightness(picture.at(x, peakRow)))
      ++halfRow;
    columns[x] = {teapotOf(picture.at(x, peakRow)), halfRow - top};
  }

  constexpr int margin = 3;
  std::map<Teapot, std::vector<int>> softRows;
  for (int x = margin; x + margin < picture.width(); ++x) {
    const auto teapot = columns[x].teapot;
    const bool inside =
        teapot && std::all_of(columns.begin() + x - margin, columns.begin() + x + margin + 1,
                              [&](const Column& c) { return c.teapot == teapot; });
    if (inside)
      softRows[*teapot].push_back(columns[x].softRows);
  }
  std::map<Teapot, double> softness;
  for (auto& [teapot, rows] : softRows) {
    std::sort(rows.begin(), rows.end());
    const std::size_t cut = rows.size() / 5;
    double sum = 0.0;
    for (std::size_t i = cut; i < rows.size() - cut; ++i)
      sum += rows[i];
    softness[teapot] = sum / static_cast<double>(rows.size() - 2 * cut);
  }
  return softness;
}

TEST(DepthOfField, OnlyTheTeapotInTheFocusPlaneIsSharp) {
  auto [app, window] = startExample({"30"});
  const Image picture = window.stillPicture();
  ASSERT_EQ(picture.width(), 400);
  const auto softness = outlineSoftness(picture);
  for (const Teapot t : {Teapot::red, Teapot::gold, Teapot::silver, Teapot::green, Teapot::cyan})
    ASSERT_EQ(softness.count(t), 1u) << "teapot " << static_cast<int>(t) << " has no outline";

  EXPECT_LT(softness.at(Teapot::gold), 0.3);
  EXPECT_GT(softness.at(Teapot::red), 0.6);
  EXPECT_GT(softness.at(Teapot::silver), 0.6);
  // Behind the focus plane the blur grows with the distance from it.
  EXPECT_GT(softness.at(Teapot::green), softness.at(Teapot::silver) + 0.3);
  EXPECT_GT(softness.at(Teapot::cyan), softness.at(Teapot::green) + 0.3);
}

// ---------------------------------------------------------------------------
// Example 31: four quadrics, keys and help.

constexpr const char* introduction =
    "Create 4 display lists, each with a different quadric object.\n"
    "Different drawing styles and surface normal specifications\n"
    "are demonstrated. ESC to exit.\n"
    "object 1 - sphere, filled, smooth shaded.\n"
    "object 2 - cylinder, filled, but flat shaded.\n"
    "object 3 - disk, in wire frame form.\n"
    "object 4 - partial disk, silhouette.\n";

std::string quadricsHelp(const char* animation, const char* x, const char* y, const char* z,
                         const char* sphere, const char* cylinder, const char* light) {
  return std::string(" h/?   - this help.\n") + " a     - toggled animation (now " + animation +
         ")\n" + " r     - reset to defaults, and animation off\n" +
         " x     - toggle x rotation (now " + x + ")\n" + " y     - toggle y rotation (now " + y +
         ")\n" + " z     - toggle z rotation (now " + z + ")\n" +
         " s     - toggle sphere model (now " + sphere + ")\n" +
         " c     - toggle cylinder model (now " + cylinder + ")\n" +
         " l     - toggle light position (now " + light + " top)\n" + " ESC/q - exit.\n";
}

// Types `key` and returns what the example printed for it, once `expected`
// has appeared.
std::string outputForKey(App& app, const Window& window, char key, const std::string& expected) {
  const std::size_t before = app.output().size();
  const int seen = occurrences(app.output(), expected);
  window.key(key);
  EXPECT_TRUE(app.waitForOutput(expected, defaultTimeout, seen + 1))
      << "after '" << key << "': " << app.outputSince(before);
  return app.outputSince(before);
}

TEST(Quadrics, StartUpPrintsTheIntroductionObjectsAndHelp) {
  auto [app, window] = startExample({"31"});
  ASSERT_TRUE(app->waitForOutput(" ESC/q - exit.\n"));
  const std::string expected =
      introduction + quadricsHelp("On", "On", "Off", "Off", "GL_SMOOTH", "GL_FLAT", "right");
  const std::string& output = app->output();
  const std::size_t start = output.find("Create 4 display lists");
  ASSERT_NE(start, std::string::npos) << output;
  EXPECT_EQ(output.substr(start), expected);
}

TEST(Quadrics, EachKeyPrintsItsNewState) {
  auto [app, window] = startExample({"31"});
  ASSERT_TRUE(app->waitForOutput(" ESC/q - exit.\n"));
  struct Step {
    char key;
    std::string message;
  };
  const Step steps[] = {
      {'a', "a - toggled animation to Off\n"},
      {'a', "a - toggled animation to On\n"},
      {'x', "x - rotation to Off\n"},
      {'y', "y - rotation to On\n"},
      {'z', "z - rotation to On\n"},
      {'x', "x - rotation to On\n"},
      {'s', "s - toggle sphere model to GL_FLAT\n"},
      {'c', "c - toggle cylinder model to GL_SMOOTH\n"},
      {'l', "l - toggled light position (now left top)\n"},
      {'h', quadricsHelp("On", "On", "On", "On", "GL_FLAT", "GL_SMOOTH", "left")},
      {'r', "r - reset - animation to Off\n"},
      {'?', quadricsHelp("Off", "On", "Off", "Off", "GL_SMOOTH", "GL_FLAT", "right")},
      {'s', "s - toggle sphere model to GL_FLAT\n"},
      {'s', "s - toggle sphere model to GL_SMOOTH\n"},
      {'l', "l - toggled light position (now left top)\n"},
      {'l', "l - toggled light position (now right top)\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("key ") + step.key);
    EXPECT_EQ(outputForKey(*app, window, step.key, step.message), step.message);
  }
  // Keys without a meaning print nothing.
  const std::size_t before = app->output().size();
  window.type("wb1");
  const std::string help = quadricsHelp("Off", "On", "Off", "Off", "GL_SMOOTH", "GL_FLAT", "right");
  EXPECT_EQ(outputForKey(*app, window, 'h', help), help);
  EXPECT_EQ(app->outputSince(before), help);

  window.key('q');
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status);
}

// Brightness summed over the left and right halves of the sphere's square.
std::pair<long, long> sphereLightBalance(const Image& picture) {
  long left = 0, right = 0;
  for (int y = 275; y < 425; ++y)
    for (int x = 75; x < 225; ++x)
      (x < 150 ? left : right) += brightness(picture.at(x, y));
  return {left, right};
}

TEST(Quadrics, LightThenResetPutsTheLightBackOnTheRight) {
  auto [app, window] = startExample({"31"});
  outputForKey(*app, window, 'r', "r - reset - animation to Off\n");
  const Image reset = window.stillPicture();
  const auto [resetLeft, resetRight] = sphereLightBalance(reset);
  EXPECT_GT(resetRight, resetLeft);

  outputForKey(*app, window, 'l', "l - toggled light position (now left top)\n");
  const Image lightLeft = window.redrawn();
  const auto [left, right] = sphereLightBalance(lightLeft);
  EXPECT_GT(left, right);

  outputForKey(*app, window, 'r', "r - reset - animation to Off\n");
  EXPECT_TRUE(window.redrawn() == reset);
}

TEST(Quadrics, WideWindowKeepsTheFiguresShapes) {
  auto [app, window] = startExample({"31"});
  outputForKey(*app, window, 'r', "r - reset - animation to Off\n");
  // The wire disk is exactly cyan; the sphere is the only thing lower left.
  auto isDisk = [](Rgb c) { return c == colours::cyan; };
  auto isSphere = [](Rgb c) { return brightness(c) > 0; };
  struct Shape {
    int width, height, centreX; // centreX: where x = 0 of the scene lands
  };
  for (const Shape shape : {Shape{500, 500, 250}, Shape{1000, 500, 500}}) {
    SCOPED_TRACE(shape.width);
    const Image picture = shape.width == 500 ? window.stillPicture()
                                             : resizedPicture(window, shape.width, shape.height);
    // 100 pixels to a unit: the disk's radius is 1, the sphere's 0.75.
    const auto disk = picture.boundsIf(isDisk);
    const auto sphere = picture.boundsIf(isSphere, {0, 250, shape.centreX, 250});
    ASSERT_TRUE(disk && sphere);
    EXPECT_NEAR(disk->width, 200, 3) << describe(*disk);
    EXPECT_NEAR(disk->height, 200, 3) << describe(*disk);
    EXPECT_NEAR(disk->x, shape.centreX, 2) << describe(*disk);
    EXPECT_NEAR(sphere->width, 150, 5) << describe(*sphere);
    EXPECT_NEAR(sphere->height, 150, 5) << describe(*sphere);
    EXPECT_NEAR(sphere->x + sphere->width / 2, shape.centreX - 100, 2) << describe(*sphere);
  }
}

TEST(Quadrics, CylinderStaysUnturnedWithNoRotationAxis) {
  auto [app, window] = startExample({"31"});
  const Rect cylinderQuarter{0, 0, 250, 250}, partialDiskQuarter{250, 0, 250, 250};
  // Pixels of `quarter` that differ between a frame and the next different one.
  auto changesIn = [&](Rect quarter) {
    const Image before = window.grab();
    const Image after = window.waitForPicture([&](const Image& now) { return now != before; });
    EXPECT_TRUE(after != before) << "the animation stopped";
    int changed = 0;
    for (int y = quarter.y; y < quarter.bottom(); ++y)
      for (int x = quarter.x; x < quarter.right(); ++x)
        changed += before.at(x, y) != after.at(x, y);
    return changed;
  };
  // Turning about x, the cylinder changes from frame to frame.
  EXPECT_GT(changesIn(cylinderQuarter), 0);

  outputForKey(*app, window, 'x', "x - rotation to Off\n");
  // The first frame counted from here may still be one drawn before the key.
  ASSERT_TRUE(window.waitForFrames(window.frames() + 1));
  // Now the animation turns only the partial disk; the cylinder is seen along
  // its own axis, a ring around the point (-1, 1).
  EXPECT_GT(changesIn(partialDiskQuarter), 0);
  EXPECT_EQ(changesIn(cylinderQuarter), 0);
  const auto ring =
      window.grab().boundsIf([](Rgb c) { return brightness(c) > 0; }, cylinderQuarter);
  ASSERT_TRUE(ring);
  EXPECT_NEAR(ring->width, 100, 4) << describe(*ring);
  EXPECT_NEAR(ring->height, 100, 4) << describe(*ring);
  EXPECT_NEAR(ring->x + ring->width / 2, 150, 2) << describe(*ring);
}

} // namespace
