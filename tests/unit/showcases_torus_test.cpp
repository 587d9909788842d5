// The control points of the torus of example 36, checked by evaluating the
// surfaces they describe: the sixteen rational Bezier patches and the NURBS.
#include "examples/showcases/torus_surfaces.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Point {
  double x, y, z;
};

// Where the tube crosses the quarter marks: k around the tube (inner equator,
// top, outer equator, bottom), j around the z axis (+x, -y, -x, +y).
Point torusMark(int k, int j) {
  constexpr double rho[4] = {1.0, 1.5, 2.0, 1.5};
  constexpr double z[4] = {0.0, 0.5, 0.0, -0.5};
  constexpr double dirX[4] = {1, 0, -1, 0};
  constexpr double dirY[4] = {0, -1, 0, 1};
  return {rho[k % 4] * dirX[j % 4], rho[k % 4] * dirY[j % 4], z[k % 4]};
}

// Distance from the circle of radius 1.5 in the plane z = 0: 0.5 on the torus.
double tubeRadius(Point p) {
  return std::hypot(std::hypot(p.x, p.y) - 1.5, p.z);
}

void expectPoint(Point actual, Point expected, const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5) << where;
  EXPECT_NEAR(actual.y, expected.y, 1e-5) << where;
  EXPECT_NEAR(actual.z, expected.z, 1e-5) << where;
}

Point project(const std::array<double, 4>& h) {
  return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

// The patch of block (rb, cb) at (u, v), as glMap2f with u stride 4 and v
// stride 48 evaluates it: quadratic Bernstein polynomials, divided by w.
Point evaluatePatch(int rb, int cb, double u, double v) {
  const double bu[3] = {(1 - u) * (1 - u), 2 * u * (1 - u), u * u};
  const double bv[3] = {(1 - v) * (1 - v), 2 * v * (1 - v), v * v};
  std::array<double, 4> h{};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const float* p = &torusPatches[(3 * rb + j) * torusPatchRowStride + (3 * cb + i) * 4];
      for (int c = 0; c < 4; ++c)
        h[c] += bu[i] * bv[j] * p[c];
    }
  return project(h);
}

// B-spline basis function i of order `order` over torusKnots (Cox-de Boor),
// for 0 <= t < 1.
double basis(int i, int order, double t) {
  const auto& k = torusKnots;
  if (order == 1)
    return k[i] <= t && t < k[i + 1] ? 1.0 : 0.0;
  double value = 0.0;
  if (k[i + order - 1] > k[i])
    value += (t - k[i]) / (k[i + order - 1] - k[i]) * basis(i, order - 1, t);
  if (k[i + order] > k[i + 1])
    value += (k[i + order] - t) / (k[i + order] - k[i + 1]) * basis(i + 1, order - 1, t);
  return value;
}

// The NURBS at (s, t): s along a row (4 floats a point), t across rows.
Point evaluateNurbs(double s, double t) {
  std::array<double, 4> h{};
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 7; ++i) {
      const double weight = basis(i, 3, s) * basis(j, 3, t);
      const float* p = &nurbsTorus[j * nurbsTorusRowStride + i * 4];
      for (int c = 0; c < 4; ++c)
        h[c] += weight * p[c];
    }
  return project(h);
}

} // namespace

TEST(TorusPatches, CornersOfEveryPatchSitOnTheQuarterMarks) {
  for (int rb = 0; rb < 4; ++rb)
    for (int cb = 0; cb < 4; ++cb)
      for (int du = 0; du <= 1; ++du)
        for (int dv = 0; dv <= 1; ++dv) {
          const std::string where = "patch " + std::to_string(rb) + "," + std::to_string(cb) +
                                    " at u=" + std::to_string(du) + " v=" + std::to_string(dv);
          expectPoint(evaluatePatch(rb, cb, du, dv), torusMark(cb + du, rb + dv), where);
        }
}

TEST(TorusPatches, EveryPatchLiesOnTheTorus) {
  for (int rb = 0; rb < 4; ++rb)
    for (int cb = 0; cb < 4; ++cb)
      for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
          const Point p = evaluatePatch(rb, cb, i / 8.0, j / 8.0);
          EXPECT_NEAR(tubeRadius(p), 0.5, 1e-5)
              << "patch " << rb << "," << cb << " at " << i / 8.0 << "," << j / 8.0;
        }
}

TEST(TorusPatches, MiddleOfAPatchIsInsideItsQuarter) {
  // Patch 0,0 runs from the inner equator to the top of the tube, and from +x
  // towards -y: its middle is between them on both circles.
  const Point p = evaluatePatch(0, 0, 0.5, 0.5);
  EXPECT_GT(p.x, 0.0);
  EXPECT_LT(p.y, 0.0);
  EXPECT_GT(p.z, 0.0);
  EXPECT_LT(p.z, 0.5);
  EXPECT_GT(std::hypot(p.x, p.y), 1.0);
  EXPECT_LT(std::hypot(p.x, p.y), 1.5);
}

TEST(NurbsTorus, PassesTheQuarterMarksAtTheQuarterKnots) {
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j)
      expectPoint(evaluateNurbs(k * 0.25, j * 0.25), torusMark(k, j),
                  "s=" + std::to_string(k * 0.25) + " t=" + std::to_string(j * 0.25));
}

TEST(NurbsTorus, LiesOnTheTorus) {
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      const Point p = evaluateNurbs(i / 20.0, j / 20.0);
      EXPECT_NEAR(tubeRadius(p), 0.5, 1e-5) << "at " << i / 20.0 << "," << j / 20.0;
    }
}
