// The plane geometry of the Koch snowflake: subdivision, corner order, pivot
// and the spin angle rule.
#include "examples/showcases/koch_geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An absolute tolerance: floats near 400, the largest coordinate used here, are about 3e-5 apart,
// so 1e-3 leaves room for rounding through several subdivisions.
constexpr float tolerance = 1e-3f;

void expectPoint(KochPoint actual, KochPoint expected) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Twice the signed area: positive when the corners run counter-clockwise (y up).
float signedArea(const KochTriangle& t) {
  // The cross product of the edges from corner 1 to corners 2 and 3. For (0,0), (10,5), (1,4) it
  // gives 10 * 4 - 1 * 5 = 35; exchanging corners 2 and 3 flips the sign.
  return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
}

} // namespace

TEST(KochSide, TipOfAHorizontalSideIsAboveItsMiddle) {
  // A side of length 3 has thirds of length 1, so the bump is an equilateral triangle of side 1
  // and height sqrt(3)/2.
  const KochSplit rightwards = splitKochSide({0, 0}, {3, 0});
  expectPoint(rightwards.a, {1, 0});
  expectPoint(rightwards.b, {2, 0});
  expectPoint(rightwards.tip, {1.5f, std::sqrt(3.0f) / 2});

  // Walking the other way the bump is still on the left: below the side.
  const KochSplit leftwards = splitKochSide({3, 0}, {0, 0});
  expectPoint(leftwards.tip, {1.5f, -std::sqrt(3.0f) / 2});
}

TEST(KochSide, DepthFourIsAConnectedChainOf256Segments) {
  // A slanted side, so that an error in either coordinate shows. Each level turns one segment into
  // four, and 4^4 = 256.
  const KochPoint p{100, 200}, q{400, 50};
  std::vector<std::pair<KochPoint, KochPoint>> segments;
  subdivideKochSide(p, q, 4, [&](KochPoint a, KochPoint b) { segments.emplace_back(a, b); });

  ASSERT_EQ(segments.size(), 256u);
  expectPoint(segments.front().first, p);
  expectPoint(segments.back().second, q);
  // hypot(300, -150) is about 335.4, so each segment should be about 4.14 long.
  const float side = std::hypot(q.x - p.x, q.y - p.y) / 81.0f; // (1/3)^4 of the side
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto [a, b] = segments[i];
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), side, 0.01f) << "segment " << i;
    // Each segment must start where the one before it ended, which also fixes the order in which
    // the callback receives them.
    if (i > 0)
      expectPoint(a, segments[i - 1].second);
  }
}

TEST(KochSide, DepthZeroIsTheSideItself) {
  // The expectations inside the callback check nothing if it never runs, so the calls are counted
  // as well.
  int calls = 0;
  subdivideKochSide({1, 2}, {3, 4}, 0, [&](KochPoint a, KochPoint b) {
    ++calls;
    expectPoint(a, {1, 2});
    expectPoint(b, {3, 4});
  });
  EXPECT_EQ(calls, 1);
}

TEST(OrderCorners, FollowsTheHeightRules) {
  struct Case {
    const char* rule;
    KochTriangle corners;
    // True when corners 2 and 3 must change places; corner 1 stays first either way.
    bool exchanged;
  };
  const Case cases[] = {
      {"1 leftmost, corner 3 higher", {{{0, 0}, {10, 0}, {5, 8}}}, true},
      {"1 leftmost, corner 3 lower", {{{0, 0}, {5, 8}, {10, 0}}}, false},
      {"1 leftmost, equal heights", {{{0, 0}, {10, 5}, {6, 5}}}, false},
      {"2 rightmost, corner 3 lower", {{{10, 0}, {0, 8}, {5, -3}}}, true},
      {"2 rightmost, corner 3 higher", {{{10, 0}, {5, -3}, {0, 8}}}, false},
      {"3a corner 2 straight below", {{{5, 5}, {5, 0}, {0, 3}}}, true},
      {"3a corner 2 straight above", {{{5, 5}, {5, 9}, {0, 3}}}, false},
      {"3b corner 3 straight above", {{{5, 5}, {0, 3}, {5, 9}}}, true},
      {"3b corner 3 straight below", {{{5, 5}, {0, 3}, {5, 0}}}, false},
      {"3c corner 1 between, 2 on the left", {{{5, 5}, {0, 0}, {10, 0}}}, true},
      {"3c corner 1 between, 2 on the right", {{{5, 5}, {10, 0}, {0, 0}}}, false},
      {"3a and 3b: all on one vertical", {{{5, 5}, {5, 9}, {5, 0}}}, false},
  };
  for (const Case& c : cases) {
    // orderCorners works in place, so it gets a copy and the table entry stays intact for building
    // the expected order.
    KochTriangle corners = c.corners;
    orderCorners(corners);
    const KochTriangle expected =
        c.exchanged ? KochTriangle{c.corners[0], c.corners[2], c.corners[1]} : c.corners;
    for (int i = 0; i < 3; ++i) {
      // Exact comparison is right here: corners are only moved, not computed.
      EXPECT_EQ(corners[i].x, expected[i].x) << c.rule << ", corner " << i + 1;
      EXPECT_EQ(corners[i].y, expected[i].y) << c.rule << ", corner " << i + 1;
    }
  }
}

TEST(OrderCorners, ComparesHeightsNotSlopes) {
  // Corner 1 leftmost, corner 3 lower than corner 2, yet the triangle runs
  // counter-clockwise: the rule keeps it, and its bumps will point inwards.
  KochTriangle corners{{{0, 0}, {10, 5}, {1, 4}}};
  ASSERT_GT(signedArea(corners), 0.0f);
  orderCorners(corners);
  EXPECT_GT(signedArea(corners), 0.0f);
  EXPECT_EQ(corners[1].x, 10.0f);
}

TEST(SpinPivot, IsHalfwayBetweenCorner3AndTheMiddleOfSide12) {
  const KochTriangle corners{{{0, 0}, {8, 0}, {4, 12}}};
  // The middle of side 12 is (4, 0); halfway from there to corner 3 at (4, 12) is (4, 6).
  const KochPoint pivot = spinPivot(corners);
  expectPoint(pivot, {4, 6});
  // The centroid would be at height 4.
  EXPECT_GT(std::abs(pivot.y - 4.0f), 1.0f);
}

TEST(SpinAngle, RunsTo390ThenStartsAgainAt30) {
  // Thirteen steps of 30 reach 390; the last two show that 30 follows it, not 0 or 420.
  std::vector<int> angles{0};
  for (int i = 0; i < 15; ++i)
    angles.push_back(nextSpinAngle(angles.back()));
  EXPECT_EQ(angles, (std::vector<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360,
                                      390, 30, 60}));
}
