/*
 * Splits a side into four recursively and hands the finest segments to a callback, so no list of
 * points is stored. Separate helpers settle the order of a triangle's corners and find its pivot.
 */
#include "koch_geometry.h"

#include <cmath>
#include <utility>

KochSplit splitKochSide(KochPoint p, KochPoint q) {
  const double dx = static_cast<double>(q.x) - p.x;
  const double dy = static_cast<double>(q.y) - p.y;
  const KochPoint a{static_cast<float>(p.x + dx / 3.0), static_cast<float>(p.y + dy / 3.0)};
  const KochPoint b{static_cast<float>(p.x + 2.0 * dx / 3.0),
                    static_cast<float>(p.y + 2.0 * dy / 3.0)};
  // The tip is B turned about A by +60 degrees (counter-clockwise, y up).
  const double h = std::sqrt(3.0) * 0.5;
  // For P (0, 0) and Q (3, 0), A is (1, 0), B is (2, 0) and the tip is about (1.5, 0.866).
  const KochPoint tip{static_cast<float>(0.5 * (a.x + b.x) + h * (a.y - b.y)),
                      static_cast<float>(0.5 * (a.y + b.y) + h * (b.x - a.x))};
  return {a, tip, b};
}

void subdivideKochSide(KochPoint p, KochPoint q, int depth,
                       const std::function<void(KochPoint, KochPoint)>& segment) {
  // Zero or negative depth ends the recursion and reports the side unchanged.
  if (depth <= 0) {
    segment(p, q);
    return;
  }
  const KochSplit s = splitKochSide(p, q);
  // Each call starts where the previous one ended, so this order keeps the path unbroken.
  subdivideKochSide(p, s.a, depth - 1, segment);
  subdivideKochSide(s.a, s.tip, depth - 1, segment);
  subdivideKochSide(s.tip, s.b, depth - 1, segment);
  subdivideKochSide(s.b, q, depth - 1, segment);
}

namespace {

bool cornersNeedExchange(const KochTriangle& c) {
  const float x1 = c[0].x, y1 = c[0].y, x2 = c[1].x, y2 = c[1].y, x3 = c[2].x, y3 = c[2].y;
  if (x1 < x2 && x1 < x3) // corner 1 strictly leftmost
    return y3 > y2;
  if (x1 > x2 && x1 > x3) // corner 1 strictly rightmost
    return y3 < y2;
  // Reached only when corner 1 ties for an extreme x or lies between the others.
  if (x2 == x1 && y2 < y1)
    return true;
  if (x3 == x1 && y3 > y1)
    return true;
  return x2 < x1 && x1 < x3;
}

} // namespace

void orderCorners(KochTriangle& corners) {
  if (cornersNeedExchange(corners))
    std::swap(corners[1], corners[2]);
}

KochPoint spinPivot(const KochTriangle& corners) {
  const KochPoint middle{(corners[0].x + corners[1].x) * 0.5f,
                         (corners[0].y + corners[1].y) * 0.5f};
  // Corner 3 weighs a half, the others a quarter each.
  return {(middle.x + corners[2].x) * 0.5f, (middle.y + corners[2].y) * 0.5f};
}
