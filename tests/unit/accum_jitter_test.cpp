// The jittered projections of the accumulation-buffer examples: where one pass
// puts a point on the screen.
#include "common/jitter.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

struct Point {
  double x, y, z; // z < 0 in front of the eye
};

struct WindowPosition {
  double x, y;
};

// Where a point lands in a width × height viewport when drawn with one pass's
// matrices: the eye moved by (eyedx, eyedy), then glFrustum's projection of
// the shifted bounds, then the viewport transformation.
WindowPosition project(const FrustumBounds& b, double zNear, const FrustumShift& shift,
                       double eyedx, double eyedy, Point p, int width, int height) {
  const double l = b.left + shift.dx, r = b.right + shift.dx;
  const double bottom = b.bottom + shift.dy, top = b.top + shift.dy;
  const double x = p.x - eyedx, y = p.y - eyedy, w = -p.z;
  const double ndcX = (2.0 * zNear / (r - l) * x + (r + l) / (r - l) * p.z) / w;
  const double ndcY =
      (2.0 * zNear / (top - bottom) * y + (top + bottom) / (top - bottom) * p.z) / w;
  return {(ndcX + 1.0) * 0.5 * width, (ndcY + 1.0) * 0.5 * height};
}

TEST(JitterPerspective, BoundsFollowFieldOfViewAndAspect) {
  struct Case {
    double fovy, aspect, zNear, top, right;
  };
  const Case cases[] = {
      {90.0, 2.0, 1.0, 1.0, 2.0},
      {60.0, 1.5, 2.0, 2.0 / std::sqrt(3.0), std::sqrt(3.0)},
      {45.0, 1.0, 1.0, std::sqrt(2.0) - 1.0, std::sqrt(2.0) - 1.0},
      {50.0, 0.5, 1.0, 0.46630765815, 0.23315382907},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fovy);
    const FrustumBounds b = perspectiveBounds(c.fovy, c.aspect, c.zNear);
    EXPECT_NEAR(b.top, c.top, 1e-9);
    EXPECT_NEAR(b.bottom, -c.top, 1e-9);
    EXPECT_NEAR(b.right, c.right, 1e-9);
    EXPECT_NEAR(b.left, -c.right, 1e-9);
  }
}

TEST(JitterFrustum, PixelOffsetMovesTheImageByThatManyPixels) {
  const int width = 250, height = 125;
  const double zNear = 1.0;
  const FrustumBounds b = perspectiveBounds(50.0, double(width) / height, zNear);
  const Point points[] = {{0.0, 0.0, -5.0}, {1.2, -0.7, -3.0}, {-2.0, 1.5, -12.0}};

  for (const JitterOffset& j : jitterTable8) {
    const FrustumShift shift = jitterShift(b, zNear, width, height, j.x, j.y, 0.0, 0.0, 1.0);
    // Straight from the frustum: each side moves by the offset's share of its length.
    EXPECT_NEAR(shift.dx, -j.x * (b.right - b.left) / width, 1e-12);
    EXPECT_NEAR(shift.dy, -j.y * (b.top - b.bottom) / height, 1e-12);
    for (const Point& p : points) {
      const WindowPosition still = project(b, zNear, {0.0, 0.0}, 0.0, 0.0, p, width, height);
      const WindowPosition moved = project(b, zNear, shift, 0.0, 0.0, p, width, height);
      EXPECT_NEAR(moved.x - still.x, j.x, 1e-9);
      EXPECT_NEAR(moved.y - still.y, j.y, 1e-9);
    }
  }
}

TEST(JitterFrustum, EyeOffsetKeepsTheFocusPlaneInPlace) {
  const int width = 400, height = 400;
  const double zNear = 1.0, focus = 5.0, scale = 0.33;
  const FrustumBounds b = perspectiveBounds(45.0, 1.0, zNear);

  // The spread of a point's window position over the eight passes.
  auto spread = [&](Point p) {
    double lowX = 1e9, highX = -1e9, lowY = 1e9, highY = -1e9;
    for (const JitterOffset& j : jitterTable8) {
      const double eyedx = scale * j.x, eyedy = scale * j.y;
      const FrustumShift shift =
          jitterShift(b, zNear, width, height, 0.0, 0.0, eyedx, eyedy, focus);
      EXPECT_NEAR(shift.dx, -eyedx * zNear / focus, 1e-12);
      EXPECT_NEAR(shift.dy, -eyedy * zNear / focus, 1e-12);
      const WindowPosition w = project(b, zNear, shift, eyedx, eyedy, p, width, height);
      lowX = std::min(lowX, w.x), highX = std::max(highX, w.x);
      lowY = std::min(lowY, w.y), highY = std::max(highY, w.y);
    }
    return std::max(highX - lowX, highY - lowY);
  };

  for (const Point p : {Point{-0.5, -0.5, -5.0}, Point{1.3, 0.8, -5.0}, Point{0.0, 0.0, -5.0}})
    EXPECT_LT(spread(p), 1e-9);

  // Off the focus plane the passes disagree, the more the farther the point is
  // from it (in inverse depth, as perspective goes).
  const double red = spread({-1.1, -0.5, -4.5});
  const double silver = spread({0.2, -0.5, -5.5});
  const double green = spread({1.0, -0.5, -6.0});
  const double cyan = spread({1.8, -0.5, -6.5});
  EXPECT_GT(red, 2.0);
  EXPECT_GT(silver, 1.5);
  EXPECT_LT(silver, red);
  EXPECT_LT(silver, green);
  EXPECT_LT(green, cyan);
}

TEST(JitterFrustum, EmptyViewportGivesFiniteMatrices) {
  const FrustumBounds b = perspectiveBounds(50.0, viewportAspect(250, 0), 1.0);
  EXPECT_TRUE(std::isfinite(b.left) && std::isfinite(b.right));
  EXPECT_DOUBLE_EQ(viewportAspect(250, 0), 250.0);
  EXPECT_DOUBLE_EQ(viewportAspect(0, 0), 1.0);
  EXPECT_DOUBLE_EQ(viewportAspect(0, 100), 0.01);

  // A side with no pixels counts as one pixel wide.
  for (const auto& [width, height] : {std::pair{250, 0}, std::pair{0, 250}, std::pair{0, 0}}) {
    const FrustumShift empty = jitterShift(b, 1.0, width, height, 0.3, -0.2, 0.0, 0.0, 1.0);
    const FrustumShift one =
        jitterShift(b, 1.0, std::max(width, 1), std::max(height, 1), 0.3, -0.2, 0.0, 0.0, 1.0);
    EXPECT_TRUE(std::isfinite(empty.dx) && std::isfinite(empty.dy));
    EXPECT_DOUBLE_EQ(empty.dx, one.dx);
    EXPECT_DOUBLE_EQ(empty.dy, one.dy);
  }
}

} // namespace
