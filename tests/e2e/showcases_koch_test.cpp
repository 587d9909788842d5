// Example 34, the Koch snowflake, in a real window: corners placed by clicks,
// the snowflake's bumps, the spin on the arrow keys and the overlay colours.
#include "showcases_support.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

using namespace harness;
using namespace showcases;

namespace {

struct Click {
  int x, y;
};
using Triangle = std::array<Click, 3>;

Started startKoch() {
  return startExample({"34"});
}

std::string clickLine(Click c, int count) {
  return "pos x:" + std::to_string(c.x) + ", y: " + std::to_string(c.y) +
         " PG: " + std::to_string(count) + "!\n";
}

// Clicks the three corners with the left button, each waited for by its line.
void placeTriangle(App& app, const Window& window, const Triangle& corners, int firstCount = 1) {
  for (int i = 0; i < 3; ++i) {
    window.click(1, corners[i].x, corners[i].y);
    ASSERT_TRUE(app.waitForOutput(clickLine(corners[i], firstCount + i)));
  }
}

// Signed distance of (x, y) from the line a -> b, positive on one fixed side.
double sideOf(Click a, Click b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return ((x - a.x) * dy - (y - a.y) * dx) / std::hypot(dx, dy);
}

// Green pixels deeper than `margin` inside the triangle, and farther than
// `margin` outside it.
struct GreenSplit {
  int inside = 0, outside = 0;
};
GreenSplit splitGreen(const Image& picture, const Triangle& t, double margin) {
  // Orient the edges so that the inside has positive distances.
  const double orientation = sideOf(t[0], t[1], t[2].x, t[2].y) > 0 ? 1.0 : -1.0;
  GreenSplit split;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      if (!near(picture.at(x, y), colours::green))
        continue;
      double nearest = 1e9;
      for (int e = 0; e < 3; ++e)
        nearest = std::min(nearest, orientation * sideOf(t[e], t[(e + 1) % 3], x, y));
      if (nearest > margin)
        ++split.inside;
      else if (nearest < -margin)
        ++split.outside;
    }
  return split;
}

// Centre of the green pixels.
std::pair<double, double> greenCentre(const Image& picture) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (near(picture.at(x, y), colours::green)) {
        sx += x;
        sy += y;
        ++n;
      }
  return {sx / n, sy / n};
}

const Rect overlayTopLines{15, 0, 520, 46}; // the two lines coloured by the corner count
const Rect overlayThirdLine{15, 46, 300, 20};

} // namespace

TEST(KochSnowflake, EachReleasePlacesACornerAndThePictureFollowsTheCount) {
  auto [app, window] = startKoch();
  EXPECT_EQ(window.title(), "Rotatable Koch snowflake <Click mouse to form Tri>");
  EXPECT_EQ(window.geometry().x, 200);
  EXPECT_EQ(window.width(), 640);
  EXPECT_EQ(window.height(), 480);
  Image picture = window.stillPicture();
  EXPECT_GT(picture.count(colours::white, 8, overlayTopLines), 200);
  EXPECT_GT(picture.count(colours::white, 8, overlayThirdLine), 100);

  // The press and a middle-button click in between print nothing: the first
  // line is the release's.
  const std::size_t before = app->output().size();
  window.press(1, 320, 100);
  window.click(2, 200, 200);
  window.release(1, 320, 100);
  ASSERT_TRUE(app->waitForOutput("PG: 1!"));
  EXPECT_EQ(app->outputSince(before), clickLine({320, 100}, 1));
  picture = window.waitForPicture([](const Image& p) { return p.count(colours::blue) > 200; });
  EXPECT_GT(picture.count(colours::blue, 8, overlayTopLines), 200);
  EXPECT_GT(picture.count(colours::white, 8, overlayThirdLine), 100);
  EXPECT_GE(picture.count(colours::green, 8, {314, 94, 13, 13}), 80) << "a green point of 10 px";

  // The right button places corners too.
  window.click(3, 120, 400);
  ASSERT_TRUE(app->waitForOutput(clickLine({120, 400}, 2)));
  picture = window.waitForPicture(
      [](const Image& p) { return p.count(colours::green, 8, overlayTopLines) > 200; });
  EXPECT_GT(picture.count(colours::green, 8, overlayTopLines), 200);
  EXPECT_GE(picture.count(colours::green, 8, {314, 94, 13, 13}), 80);
  EXPECT_GE(picture.count(colours::yellow, 8, {114, 394, 13, 13}), 80) << "a yellow point";

  window.click(1, 520, 400);
  ASSERT_TRUE(app->waitForOutput(clickLine({520, 400}, 3)));
  picture = window.waitForPicture(
      [](const Image& p) { return p.count(colours::red, 8, overlayTopLines) > 200; });
  EXPECT_GT(picture.count(colours::red, 8, overlayTopLines), 200);
  EXPECT_GT(picture.count(colours::green), 2000) << "the snowflake";
  EXPECT_EQ(picture.count(colours::yellow), 0) << "no corner points with three corners";

  // A fourth click starts again at one corner.
  window.click(1, 100, 300);
  ASSERT_TRUE(app->waitForOutput(clickLine({100, 300}, 1)));
  picture = window.waitForPicture(
      [](const Image& p) { return p.count(colours::blue, 8, overlayTopLines) > 200; });
  EXPECT_LT(picture.count(colours::green), 200) << "only the new corner point";
}

TEST(KochSnowflake, BumpsPointOutwardsForTopFirstAndInwardsForBottomFirst) {
  struct Case {
    const char* name;
    Triangle corners;
    bool outwards;
  };
  const Case cases[] = {
      {"top first", {{{320, 100}, {120, 400}, {520, 400}}}, true},
      {"bottom first", {{{320, 400}, {120, 100}, {520, 100}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [app, window] = startKoch();
    placeTriangle(*app, window, c.corners);
    const Image picture = window.waitForPicture(
        [](const Image& p) { return p.count(colours::red, 8, overlayTopLines) > 200; });
    const GreenSplit split = splitGreen(picture, c.corners, 3.0);
    if (c.outwards) {
      EXPECT_GT(split.outside, 1500);
      EXPECT_EQ(split.inside, 0);
    } else {
      EXPECT_GT(split.inside, 1500);
      EXPECT_EQ(split.outside, 0);
    }
  }
}

TEST(KochSnowflake, ArrowKeysSpinAboutThePivotAndRStops) {
  auto [app, window] = startKoch();
  placeTriangle(*app, window, {{{320, 150}, {220, 320}, {420, 320}}});
  const Image unspun = window.waitForPicture(
      [](const Image& p) { return p.count(colours::red, 8, overlayTopLines) > 200; });
  // The pivot, in window coordinates: halfway between the lower left corner
  // (corner 3 once ordered) and the middle of the other two.
  const double pivotX = 295.0, pivotY = 277.5;
  const auto turnOf = [&](const Image& from, const Image& to) {
    const auto [x0, y0] = greenCentre(from);
    const auto [x1, y1] = greenCentre(to);
    double turn = std::atan2(y1 - pivotY, x1 - pivotX) - std::atan2(y0 - pivotY, x0 - pivotX);
    turn = std::remainder(turn * 180.0 / M_PI, 360.0);
    return turn; // positive: clockwise on the screen, whose y grows downwards
  };

  window.keysym(XK_Right);
  Image first = pictureOtherThan(window, unspun);
  ASSERT_TRUE(first != unspun) << "no spin";
  Image second = pictureOtherThan(window, first);
  ASSERT_TRUE(second != first) << "the spin stopped";
  EXPECT_GT(turnOf(first, second), 15.0) << "right turns clockwise";
  EXPECT_EQ(second.count(colours::red, 8, overlayTopLines),
            unspun.count(colours::red, 8, overlayTopLines))
      << "the text does not turn";

  window.keysym(XK_Left);
  // The change of direction flips the figure from +angle to -angle at once,
  // and right-turned frames may still be on their way: wait for two turns in
  // a row to the left, which neither the flip nor a right spin makes.
  double previousTurn = 0.0, turn = 0.0;
  for (int step = 0; step < 40 && !(previousTurn < -15.0 && turn < -15.0); ++step) {
    first = second;
    second = pictureOtherThan(window, first);
    ASSERT_TRUE(second != first) << "the spin stopped";
    previousTurn = std::exchange(turn, turnOf(first, second));
  }
  EXPECT_LT(previousTurn, -15.0) << "left turns counter-clockwise";
  EXPECT_LT(turn, -15.0) << "left turns counter-clockwise";

  window.key('r');
  EXPECT_TRUE(staysStill(window)) << "r stops the spin";
  // The next redraw shows the figure unspun.
  EXPECT_EQ(window.stillPicture(), unspun);
}

TEST(KochSnowflake, ArrowBeforeTheThirdCornerSpinsOnceItIsPlaced) {
  auto [app, window] = startKoch();
  const Triangle corners{{{320, 150}, {220, 320}, {420, 320}}};
  window.click(1, corners[0].x, corners[0].y);
  window.click(1, corners[1].x, corners[1].y);
  ASSERT_TRUE(app->waitForOutput("PG: 2!"));
  window.keysym(XK_Left);
  window.click(1, corners[2].x, corners[2].y);
  ASSERT_TRUE(app->waitForOutput("PG: 3!"));
  EXPECT_TRUE(keepsChanging(window)) << "spinning";

  // Placing corner 1 of a new triangle clears the spin.
  window.click(1, 100, 100);
  ASSERT_TRUE(app->waitForOutput("PG: 1!"));
  EXPECT_TRUE(staysStill(window));
}

TEST(KochSnowflake, EscQAndUpperQEndWithStatus0) {
  for (const char key : {'\x1b', 'q', 'Q'}) {
    SCOPED_TRACE(static_cast<int>(key));
    auto [app, window] = startKoch();
    window.key('w'); // any other key is ignored
    window.key(key);
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited) << describe(status);
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(app->output().find("pos"), std::string::npos);
  }
}
