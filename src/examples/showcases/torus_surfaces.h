// Control points of the torus of example 36, in two forms: sixteen rational
// biquadratic Bezier patches for the OpenGL evaluators and one rational
// B-spline (NURBS) surface for GLU.
//
// Both describe the same exact torus around the z axis: ring radius 1.5, tube
// radius 0.5. A point is homogeneous (x, y, z, w); a circle is made of arcs
// whose middle control point has the weight cos(45 degrees) relative to its
// ends, so the rational arcs are true circle arcs.
#pragma once

#include <array>
#include <cstddef>

// 12 x 12 points, row by row (48 floats a row). Columns run around the tube
// (u), rows around the z axis (v). Block (rb, cb) of 3 x 3 points, starting at
// row 3 rb and column 3 cb, is one patch; neighbouring blocks repeat their
// shared edge points.
constexpr std::size_t torusPatchSide = 12;
constexpr std::size_t torusPatchRowStride = torusPatchSide * 4;
extern const std::array<float, torusPatchSide * torusPatchSide * 4> torusPatches;

// 7 x 7 points: s (u) along a row, 4 floats apart; t (v) across rows, 28 floats apart.
constexpr std::size_t nurbsTorusSide = 7;
constexpr std::size_t nurbsTorusRowStride = nurbsTorusSide * 4;
extern const std::array<float, nurbsTorusSide * nurbsTorusSide * 4> nurbsTorus;

// The knot vector of both directions of the NURBS torus (order 3): two
// semicircles, joined by the double knot at 0.5.
constexpr std::array<float, 10> torusKnots = {0.0f, 0.0f,  0.0f, 0.25f, 0.5f,
                                              0.5f, 0.75f, 1.0f, 1.0f,  1.0f};
