// Examples 18 (torus list turned in the modelview matrix) and 19 (a list
// that moves the current matrix) in real windows.
#include "lists_support.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace harness;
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
  const Image picture = window.stillPicture();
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
  const Image first = window.stillPicture();
  ASSERT_TRUE(isFlatRing(first));

  // One turn of 30 degrees about x: the ring tilts into an ellipse cos 30 as high.
  window.key('x');
  const Image tilted = window.stillPicture();
  const auto box = tilted.bounds(colours::white, 60);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->width, 82, 3);
  EXPECT_NEAR(box->height, 72, 4);

  // Eleven more make a full turn.
  window.type("xxxxxxxxxxx");
  const Image round = window.waitForPicture(isFlatRing);
  EXPECT_TRUE(isFlatRing(round));
  window.stillPicture();
  // Twelve products of rounded rotations may shift an edge pixel, no more.
  EXPECT_LT(window.grab().differingPixels(first), 40);

  // y turns, then i: the starting view at once.
  window.type("XyY");
  const Image turned = window.waitForPicture([](const Image& p) { return !isFlatRing(p); });
  ASSERT_FALSE(isFlatRing(turned));
  window.key('i');
  window.waitForPicture(isFlatRing);
  EXPECT_EQ(window.stillPicture().differingPixels(first), 0);
}

TEST(TorusList, ResizeDiscardsTheTurns) {
  auto [app, window] = startExample({"18"});
  window.stillPicture();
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

// Every frame of example 19 draws its list once more on top of the matrix the
// previous frame left, 15 units (375 pixels) further right. How many frames
// GLUT draws at start-up (one for the first reshape, sometimes one more for the
// exposure that comes with the map) is the window system's business, so the
// tests read how far the picture has moved and check it against that.
int shiftsOf(const Image& picture) {
  const std::vector<int> starts = redRunStarts(picture, 15);
  return starts.empty() ? 3 : static_cast<int>(std::lround(starts.front() / 375.0));
}

// Whether the example has drawn at all: its triangles are on the screen.
bool drawn(const Image& picture) {
  return !redRunStarts(picture, 15).empty();
}

// The picture after `shifts` frames: ten triangles every 37.5 pixels from
// 375 * shifts, their bases 12.5 pixels up and their legs 25 pixels long, then
// the green line over the next 375 pixels; all of it cut at the right edge.
void expectShiftedPicture(const Image& picture, int shifts) {
  SCOPED_TRACE("after " + std::to_string(shifts) + " frames");
  const double origin = 375.0 * shifts;
  std::vector<int> expectedStarts;
  for (int i = 0; i < 10 && origin + 37.5 * i < 1000; ++i)
    expectedStarts.push_back(static_cast<int>(origin + 37.5 * i));
  const std::vector<int> starts = redRunStarts(picture, 15);
  ASSERT_EQ(starts.size(), expectedStarts.size());
  for (std::size_t i = 0; i < starts.size(); ++i)
    EXPECT_NEAR(starts[i], expectedStarts[i], 1) << "triangle " << i;
  if (!expectedStarts.empty()) {
    const auto red = picture.bounds(colours::red, 40);
    ASSERT_TRUE(red);
    EXPECT_NEAR(red->right(), std::min(1000.0, origin + 362), 2);
    EXPECT_NEAR(picture.height() - red->bottom(), 12, 1);
    EXPECT_NEAR(red->height, 25, 1);
  }
  const auto green = picture.bounds(colours::green, 40);
  if (origin + 375 >= 1000) {
    EXPECT_FALSE(green);
    return;
  }
  ASSERT_TRUE(green);
  EXPECT_NEAR(green->x, origin + 375, 1);
  EXPECT_NEAR(green->right(), std::min(1000.0, origin + 750), 1);
  EXPECT_LE(green->height, 2);
  EXPECT_NEAR(picture.height() - green->bottom(), 25, 1);
}

TEST(ListTriangles, TenRedTrianglesThenAGreenLine) {
  auto [app, window] = startExample({"19"}, {}, false);
  EXPECT_EQ(window.width(), 1000);
  EXPECT_EQ(window.height(), 50);
  // Every expose moves the picture on: no expose is asked for here. (The
  // first frame counted may be the window's background, painted at the map.)
  const Image picture = window.waitForPicture(drawn);
  const int shifts = shiftsOf(picture);
  EXPECT_LE(shifts, 1) << "more than two frames at start";
  expectShiftedPicture(picture, shifts);
}

TEST(ListTriangles, EachExposureMovesFifteenUnitsOnUntilAResize) {
  auto [app, window] = startExample({"19"}, {}, false);
  int shifts = shiftsOf(window.waitForPicture(drawn));
  ASSERT_LE(shifts, 1);

  // Unmapped and mapped again, the window is redrawn without a reshape: one
  // step on each time, until everything has left on the right (the triangles
  // from 30 units on are cut at 40; from 45 units on nothing is left).
  // A start-up frame still due when the first picture showed no step can land
  // in any of the cycles, once: that cycle moves two steps. A black picture is
  // also the background painted at the map, so it counts only once the
  // triangles may have left.
  bool startUpFrameDue = shifts == 0;
  while (shifts < 3) {
    window.unmap();
    window.map();
    const bool mayBeGone = shifts + (startUpFrameDue ? 2 : 1) >= 3;
    const Image moved = window.waitForPicture(
        [&](const Image& p) { return shiftsOf(p) > shifts && (drawn(p) || mayBeGone); });
    const int steps = shiftsOf(moved) - shifts;
    if (steps == 2 && startUpFrameDue)
      startUpFrameDue = false;
    else
      EXPECT_EQ(steps, 1) << "after " << shifts << " steps";
    shifts += steps;
    expectShiftedPicture(moved, shifts);
  }
  EXPECT_EQ(window.stillPicture().count(colours::black, 0), 1000 * 50);

  // A resize reloads the identity: the triangles start at the left edge again,
  // at 20 pixels a unit in the 40 units of an 800 x 40 window. The resize
  // brings a reshape and an exposure; GLUT may draw them as one frame or as
  // two, so the picture is the start or one step (15 units) on.
  window.resize(800, 40);
  const Image back = window.waitForPicture(
      [](const Image& p) { return p.width() == 800 && redRunStarts(p, 12).size() == 10; });
  const std::vector<int> again = redRunStarts(back, 12);
  ASSERT_EQ(again.size(), 10u);
  const int offset = again[0] < 150 ? 0 : 300;
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(again[i], offset + 30 * i, 1) << "triangle " << i;
}
