// Example 8 (smooth-shaded triangle in a shape-keeping 2D projection) in a
// real window.
#include "geometry_support.h"

using namespace harness;
using namespace geometry_test;

namespace {

bool coloured(Rgb c) {
  return c != colours::black;
}

// The triangle (5, 5), (25, 5), (5, 25) of the 30 units the shorter side
// spans: in a window 500 pixels high, pixels 83 to 417 from the bottom-left.
void expectTriangleAtItsPlace(const Image& picture) {
  const auto box = picture.boundsIf(coloured);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->x, 83, 1) << describe(*box);
  EXPECT_NEAR(box->bottom(), 500 - 83, 1) << describe(*box);
  EXPECT_NEAR(box->width, 334, 2) << describe(*box);
  EXPECT_NEAR(box->height, 334, 2) << describe(*box);
}

} // namespace

TEST(SmoothTriangle, BlendsItsRedGreenAndBlueCorners) {
  auto [app, window] = startExample({"8"});
  const Image picture = window.stillPicture();
  expectTriangleAtItsPlace(picture);

  // Just inside each corner, its own colour all but pure.
  EXPECT_TRUE(near(picture.atGl(86, 86), colours::red, 12)) << describe(picture.atGl(86, 86));
  EXPECT_TRUE(near(picture.atGl(410, 86), colours::green, 12)) << describe(picture.atGl(410, 86));
  EXPECT_TRUE(near(picture.atGl(86, 410), colours::blue, 12)) << describe(picture.atGl(86, 410));

  // Along the bottom edge red gives way to green step by step.
  for (int x = 90; x + 10 < 410; x += 10) {
    const Rgb left = picture.atGl(x, 86), right = picture.atGl(x + 10, 86);
    EXPECT_GT(left.r, right.r) << "at " << x;
    EXPECT_LT(left.g, right.g) << "at " << x;
  }
  // The middle of the long edge is half green, half blue.
  const Rgb middle = picture.atGl(248, 248);
  EXPECT_NEAR(middle.g, 128, 12) << describe(middle);
  EXPECT_NEAR(middle.b, 128, 12) << describe(middle);
  EXPECT_LT(middle.r, 12) << describe(middle);
}

TEST(SmoothTriangle, KeepsItsShapeInAWideOrTallWindow) {
  auto [app, window] = startExample({"8"});
  const Image square = window.stillPicture();

  const Image wide = resizedPicture(window, 1000, 500);
  expectTriangleAtItsPlace(wide);
  EXPECT_EQ(wide.countIf(coloured, Rect{500, 0, 500, 500}), 0);
  EXPECT_NEAR(wide.countIf(coloured), square.countIf(coloured), 50);

  // 500 x 900 (as tall as the screen leaves room for): the y range grows to 54,
  // and the triangle stays at the bottom.
  const Image tall = resizedPicture(window, 500, 900);
  const auto box = tall.boundsIf(coloured);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->bottom(), 900 - 83, 1) << describe(*box);
  EXPECT_NEAR(box->height, 334, 2) << describe(*box);
  EXPECT_NEAR(tall.countIf(coloured), square.countIf(coloured), 50);
}
