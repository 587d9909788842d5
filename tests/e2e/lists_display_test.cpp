// Examples 18 (torus list turned in the modelview matrix) and 19 (a list
// that moves the current matrix) in real windows.
#include "harness.h"
#include "lists_support.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace harness;
using lists::differingPixels;
using lists::startExample;

namespace {

// The torus ring: centre (100, 100), outer radius about 41 pixels (1.1 units
// seen through a 30 degree field of view from 10 units away).
bool isFlatRing(const Image& picture) {
  const auto box = picture.bounds(colours::white, 60);
  return box && std::abs(box->width - 82) <= 3 && std::abs(box->height - 82) <= 3 &&
         std::abs(box->x + box->width / 2 - 100) <= 1 &&
         std::abs(box->y + box->height / 2 - 100) <= 1;
}

// Starts of the red runs along a row, counted from the left.
std::vector<int> redRunStarts(const Image& picture, int glRow) {
  std::vector<int> starts;
  bool inside = false;
  for (int x = 0; x < picture.width(); ++x) {
    const bool red = near(picture.atGl(x, glRow), colours::red, 40);
    if (red && !inside)
      starts.push_back(x);
    inside = red;
  }
  return starts;
}

} // namespace

TEST(TorusList, StartsAsAFlatRingOfRadiusOne) {
  auto [app, window] = startExample({"18"});
  EXPECT_EQ(window.title(), "gltour");
  EXPECT_EQ(window.width(), 200);
  EXPECT_EQ(window.height(), 200);
  const Image picture = window.settle();
  EXPECT_TRUE(isFlatRing(picture)) << describe(picture.bounds(colours::white, 60).value_or(Rect{}));
  EXPECT_EQ(picture.at(100, 100), colours::black);
  // The tube, 0.9 to 1.1 units from the centre, at 37 pixels in all four directions.
  for (auto [x, y] : {std::pair{137, 100}, {63, 100}, {100, 137}, {100, 63}})
    EXPECT_TRUE(near(picture.at(x, y), colours::white, 60)) << x << ", " << y;
  EXPECT_EQ(picture.count(colours::white, 60) + picture.count(colours::black, 60),
            200 * 200); // white and black only
}

TEST(TorusList, TurnsPileUpUntilTwelveComeRoundAndIResets) {
  auto [app, window] = startExample({"18"});
  const Image first = window.settle();
  ASSERT_TRUE(isFlatRing(first));

  // One turn of 30 degrees about x: the ring tilts into an ellipse cos 30 as high.
  window.key('x');
  const Image tilted = window.waitForChange(first);
  const auto box = tilted.bounds(colours::white, 60);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->width, 82, 3);
  EXPECT_NEAR(box->height, 72, 4);

  // Eleven more make a full turn.
  window.type("xxxxxxxxxxx");
  const Image round = window.waitForPicture(isFlatRing);
  EXPECT_TRUE(isFlatRing(round));
  window.settle();
  // Twelve products of rounded rotations may shift an edge pixel, no more.
  EXPECT_LT(differingPixels(window.grab(), first), 40);

  // y turns, then i: the starting view at once.
  window.type("XyY");
  const Image turned = window.waitForPicture([](const Image& p) { return !isFlatRing(p); });
  ASSERT_FALSE(isFlatRing(turned));
  window.key('i');
  window.waitForPicture(isFlatRing);
  EXPECT_EQ(differingPixels(window.settle(), first), 0);
}

TEST(TorusList, ResizeDiscardsTheTurns) {
  auto [app, window] = startExample({"18"});
  window.settle();
  // Three turns about x: the ring seen edge on, a flat band.
  window.type("xxx");
  const Image edgeOn = window.waitForPicture([](const Image& p) {
    const auto box = p.bounds(colours::white, 60);
    return box && box->height < 20;
  });
  ASSERT_LT(edgeOn.bounds(colours::white, 60).value_or(Rect{0, 0, 0, 99}).height, 20);

  window.resize(300, 200);
  const Image after = window.waitForPicture([](const Image& p) {
    const auto box = p.bounds(colours::white, 60);
    return p.width() == 300 && box && box->height > 70;
  });
  const auto box = after.bounds(colours::white, 60);
  ASSERT_TRUE(box);
  // The same round ring, now in the middle of the wider window.
  EXPECT_NEAR(box->width, 82, 3);
  EXPECT_NEAR(box->height, 82, 3);
  EXPECT_NEAR(box->x + box->width / 2, 150, 1);
}

TEST(ListTriangles, TenRedTrianglesThenAGreenLine) {
  auto [app, window] = startExample({"19"});
  EXPECT_EQ(window.width(), 1000);
  EXPECT_EQ(window.height(), 50);
  const Image picture = window.settle();

  // 25 pixels a unit; a triangle every 1.5 units from x = 0, its base at y = 0
  // (12.5 pixels up), its legs one unit long.
  const std::vector<int> starts = redRunStarts(picture, 15);
  ASSERT_EQ(starts.size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(starts[i], 37.5 * i, 1) << "triangle " << i;
  const auto red = picture.bounds(colours::red, 40);
  ASSERT_TRUE(red);
  EXPECT_NEAR(red->right(), 362, 2);
  EXPECT_NEAR(picture.height() - red->bottom(), 12, 1);
  EXPECT_NEAR(red->height, 25, 1);

  // Green, where the triangles' translations left the matrix: 15 to 30 units.
  const auto green = picture.bounds(colours::green, 40);
  ASSERT_TRUE(green);
  EXPECT_NEAR(green->x, 375, 1);
  EXPECT_NEAR(green->right(), 750, 1);
  EXPECT_LE(green->height, 2);
  EXPECT_NEAR(picture.height() - green->bottom(), 25, 1);
}

TEST(ListTriangles, EachExposureMovesFifteenUnitsOnUntilAResize) {
  auto [app, window] = startExample({"19"});
  const Image first = window.settle();
  ASSERT_EQ(redRunStarts(first, 15).size(), 10u);

  // Unmapped and mapped again, the window is redrawn without a reshape.
  window.unmap();
  window.map();
  const Image second = window.waitForPicture([](const Image& p) {
    return p.count(colours::red, 40) > 0 && !near(p.atGl(5, 15), colours::red, 40);
  });
  const std::vector<int> starts = redRunStarts(second, 15);
  ASSERT_EQ(starts.size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(starts[i], 375 + 37.5 * i, 1) << "triangle " << i;
  const auto green = second.bounds(colours::green, 40);
  ASSERT_TRUE(green);
  EXPECT_NEAR(green->x, 750, 1);
  EXPECT_EQ(green->right(), 1000); // 30 to 45 units, cut off at 40

  // The third picture: the seven triangles from 30 units on, the last one cut
  // off at the right edge.
  window.unmap();
  window.map();
  const Image third = window.waitForPicture([](const Image& p) {
    const auto runs = redRunStarts(p, 15);
    return !runs.empty() && runs.front() > 700;
  });
  const std::vector<int> cut = redRunStarts(third, 15);
  ASSERT_EQ(cut.size(), 7u);
  EXPECT_NEAR(cut.back(), 750 + 37.5 * 6, 1);
  EXPECT_FALSE(third.bounds(colours::green, 40));

  // The fourth starts at 45 units, past the right edge: nothing is left to see.
  window.unmap();
  window.map();
  const Image gone = window.settle();
  EXPECT_EQ(gone.count(colours::black, 0), 1000 * 50);

  // A resize reloads the identity: the triangles start at the left edge again,
  // at 20 pixels a unit in the 40 units of an 800 x 40 window. The resize
  // brings a reshape and an exposure; GLUT may draw them as one frame or as
  // two, so the settled picture is the start or one step (15 units) on.
  window.resize(800, 40);
  window.waitForPicture([](const Image& p) { return p.width() == 800; });
  const Image back = window.settle();
  const std::vector<int> again = redRunStarts(back, 12);
  ASSERT_EQ(again.size(), 10u);
  const int offset = again[0] < 150 ? 0 : 300;
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(again[i], offset + 30 * i, 1) << "triangle " << i;
}
