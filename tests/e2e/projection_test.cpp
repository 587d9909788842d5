// Examples 2 (projected cube) and 3 (clipped sphere) in real windows.
#include "example_session.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace harness;

namespace {

constexpr int lineTolerance = 60; // wire lines are white, edges a little less

} // namespace

TEST(ProjectedCube, OpensItsWindowAndDrawsWhereTheProjectionPutsIt) {
  auto [app, window] = startExample({"2"});
  EXPECT_EQ(window.title(), "gltour");
  const Rect g = window.geometry();
  EXPECT_EQ(describe(g), describe(Rect{100, 100, 500, 500}));

  // The front face, half a unit wide and two high at 4.5 units, seen through a
  // 60 degree frustum: about 96 by 193 pixels around the centre.
  const Image picture = window.stillPicture();
  const auto box = picture.bounds(colours::white, lineTolerance);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->x, 202, 2) << describe(*box);
  EXPECT_NEAR(box->y, 154, 2) << describe(*box);
  EXPECT_NEAR(box->width, 96, 3) << describe(*box);
  EXPECT_NEAR(box->height, 193, 3) << describe(*box);
}

TEST(ProjectedCube, WideWindowStretchesItSidewaysBecauseTheAspectStaysOne) {
  auto [app, window] = startExample({"2"});
  const auto square = window.stillPicture().bounds(colours::white, lineTolerance);
  const auto wide = resizedPicture(window, 1000, 500).bounds(colours::white, lineTolerance);
  ASSERT_TRUE(square && wide);
  EXPECT_NEAR(wide->height, square->height, 2);
  EXPECT_NEAR(wide->width, 2 * square->width, 3) << describe(*square) << " " << describe(*wide);
  EXPECT_NEAR(wide->x + wide->width / 2, 500, 2);
}

TEST(ClippedSphere, OnlyTheQuarterRightOfAndAboveTheCentreAtAnyShape) {
  auto [app, window] = startExample({"3"});
  const struct { int width, height; } shapes[] = {{500, 500}, {800, 400}, {300, 600}};
  for (const auto& shape : shapes) {
    const Image picture = (shape.width == 500 && shape.height == 500)
                              ? window.stillPicture()
                              : resizedPicture(window, shape.width, shape.height);
    ASSERT_EQ(picture.width(), shape.width);
    const auto box = picture.boundsIf([](Rgb c) { return c != colours::black; });
    ASSERT_TRUE(box.has_value()) << shape.width << "x" << shape.height;
    // Nothing left of the vertical centre line or below the horizontal one.
    EXPECT_GE(box->x, shape.width / 2 - 1) << describe(*box);
    EXPECT_LE(box->bottom(), shape.height / 2 + 1) << describe(*box);
    // The cut edges run along the centre lines, and the quarter is as high as
    // it is wide: the projection follows the window's shape.
    EXPECT_LE(box->x, shape.width / 2 + 1) << describe(*box);
    EXPECT_GE(box->bottom(), shape.height / 2 - 1) << describe(*box);
    EXPECT_NEAR(box->width, box->height, 3) << describe(*box);
    EXPECT_GT(picture.count(colours::white, lineTolerance), 200);
  }
}

TEST(ProjectedCubeAndClippedSphere, OtherKeysAndTheMouseChangeNothing) {
  for (const char* number : {"2", "3"}) {
    auto [app, window] = startExample({number});
    const Image before = window.stillPicture();
    window.type("wxa1 hH?");
    window.keysym(XK_F1);
    window.keysym(XK_Left);
    window.click(1, 50, 50);
    window.click(3, 400, 400);
    window.drag(2, 100, 100, 300, 300);
    EXPECT_TRUE(window.stillPicture() == before) << number;
    EXPECT_TRUE(app->running()) << number;
    EXPECT_EQ(app->errors(), "") << number;
  }
}

TEST(ProjectedCubeAndClippedSphere, EscQAndCapitalQEndWithStatusZero) {
  for (const char* number : {"2", "3"})
    for (char key : {'\x1b', 'q', 'Q'}) {
      auto [app, window] = startExample({number});
      window.key(key);
      const ExitStatus status = app->waitForExit();
      EXPECT_TRUE(status.exited && status.code == 0)
          << number << " key " << int(key) << ": " << describe(status);
    }
}
