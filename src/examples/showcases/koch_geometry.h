// The plane geometry of the Koch snowflake example (34): the subdivision of a
// side, the order of the three corners and the centre of the spin.
//
// Points are in the example's stored frame, y growing upwards (a click at
// window position (x, y) is stored as (x, 480 - y)).
#pragma once

#include <array>
#include <functional>

struct KochPoint {
  float x = 0.0f, y = 0.0f;
};

// One step of the subdivision of the side P -> Q: the points a third and two
// thirds of the way along it, and the tip of the equilateral bump between them,
// which lies on the left of the direction P -> Q.
struct KochSplit {
  KochPoint a, tip, b;
};
KochSplit splitKochSide(KochPoint p, KochPoint q);

// Subdivides P -> Q `depth` times and hands every resulting segment, in order
// from P to Q, to `segment`: 4^depth segments in all.
void subdivideKochSide(KochPoint p, KochPoint q, int depth,
                       const std::function<void(KochPoint, KochPoint)>& segment);

using KochTriangle = std::array<KochPoint, 3>;

// Exchanges corners 2 and 3 where a comparison of their heights against corner
// 1 says so. The rule looks at heights, not at slopes, so it makes most
// triangles clockwise (bumps outwards) but not all of them.
void orderCorners(KochTriangle& corners);

// Centre of the spin: halfway between corner 3 and the middle of side 1-2
// (not the centroid).
KochPoint spinPivot(const KochTriangle& corners);

// The angle of the spun frame after one drawn with `angle`: 30 degrees more,
// except that anything above 360 starts again at 30.
constexpr int nextSpinAngle(int angle) {
  return angle > 360 ? 30 : angle + 30;
}
