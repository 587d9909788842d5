// The torus strips of example 18 and the stroke-letter walk of example 20.
#include "examples/lists_fonts/stroke_font.h"
#include "examples/lists_fonts/torus_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exact on purpose, without a tolerance: vertices shared by neighbouring strips must be identical,
// or hairline gaps could show. The sine of a computed full turn is not exactly zero, so a ring
// closed by such an angle would fail.
bool sameVertex(const TorusVertex& a, const TorusVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

TEST(TorusStrips, EveryVertexLiesOnTheTube) {
  const auto strips = torusQuadStrips();
  ASSERT_EQ(strips.size(), 8u);
  for (const auto& strip : strips) {
    ASSERT_EQ(strip.size(), 52u); // 26 ring steps, two vertices each
    for (const TorusVertex& v : strip) {
      // Distance from the ring's centre line of radius 1, measured in the xy plane. With z it
      // makes a right triangle whose hypotenuse is the tube radius 0.1, hence 0.01 squared: (1.1,
      // 0, 0) gives 0.1 * 0.1 + 0.
      const double fromRing = std::hypot(v.x, v.y) - 1.0;
      EXPECT_NEAR(fromRing * fromRing + v.z * v.z, 0.01, 1e-6);
    }
  }
}

TEST(TorusStrips, StripsCloseTheRingAndTileTheTube) {
  const auto strips = torusQuadStrips();
  constexpr double eighth = 6.2831853071796 / 8;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const auto& strip = strips[i];
    // The first step starts on the x axis, at tube angles (i + 1.5) and
    // (i + 0.5) eighths of a turn.
    for (int k = 0; k < 2; ++k) {
      // Strip 0 gets 1.5 eighths for k = 0 and 0.5 for k = 1. For strip 7, k = 0 wraps from 8 to
      // 0, the same direction. Adding 1 before subtracting k keeps the unsigned value from going
      // below zero.
      const double a = ((i + 1 - k) % 8 + 0.5) * eighth;
      EXPECT_NEAR(strip[k].x, 1.0 + 0.1 * std::cos(a), 1e-6) << "strip " << i;
      EXPECT_NEAR(strip[k].y, 0.0, 1e-6);
      EXPECT_NEAR(strip[k].z, 0.1 * std::sin(a), 1e-6);
    }
    // The last step repeats the first.
    EXPECT_TRUE(sameVertex(strip[50], strip[0]));
    EXPECT_TRUE(sameVertex(strip[51], strip[1]));
    // The strip's first circle is the second circle of the next strip.
    const auto& next = strips[(i + 1) % strips.size()];
    // Even entries belong to a strip's first circle and odd ones to its second, hence the step of
    // two. Strip 7 is compared with strip 0, which closes the tube.
    for (std::size_t v = 0; v < strip.size(); v += 2)
      EXPECT_TRUE(sameVertex(strip[v], next[v + 1])) << "strip " << i << " vertex " << v;
  }
}

TEST(StrokeLetters, EachLetterIsItsStripsAndOneAdvance) {
  // The points in each strip, in drawing order: 'A' is one strip of six and a crossbar of two.
  // Letters are matched by index, so the table's order counts too.
  const std::vector<std::pair<char, std::vector<std::size_t>>> expected = {
      {'A', {6, 2}}, {'E', {4, 2}}, {'P', {7}}, {'R', {7, 2}}, {'S', {12}}};
  const auto& letters = strokeLetters();
  ASSERT_EQ(letters.size(), expected.size());
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(letters[i].code, expected[i].first);
    const StrokeOutline outline = strokeOutline(letters[i].points);
    std::vector<std::size_t> sizes;
    for (const auto& strip : outline.strips)
      sizes.push_back(strip.size());
    EXPECT_EQ(sizes, expected[i].second) << letters[i].code;
    EXPECT_TRUE(outline.advances) << letters[i].code;
    for (const StrokePoint& p : letters[i].points) {
      // Coordinates stay in a cell 5 wide and 10 high.
      EXPECT_TRUE(p.x >= 0 && p.x <= 5 && p.y >= 0 && p.y <= 10) << letters[i].code;
    }
  }
}

TEST(StrokeLetters, WalkSkipsUnknownKindsAndStopsAtTheCharacterEnd) {
  struct Case {
    const char* what;
    std::vector<StrokePoint> points;
    std::vector<std::size_t> stripSizes;
    bool advances;
  };
  // The third number is the point's kind: 1 continues a strip, 2 ends it, 3 ends the character and
  // gives the advance. A kind 2 or 3 point still belongs to its strip, so {0, 0, 1}, {1, 1, 2}
  // makes a strip of two. In the third case the strip left open at the end is kept, with its one
  // point.
  const std::vector<Case> cases = {
      {"unknown kinds skipped", {{0, 0, 1}, {1, 1, 7}, {2, 2, 0}, {3, 3, 3}}, {2}, true},
      {"points after the end ignored", {{0, 0, 1}, {1, 1, 3}, {2, 2, 1}, {3, 3, 3}}, {2}, true},
      {"no character end: no advance", {{0, 0, 1}, {1, 1, 2}, {2, 2, 1}}, {2, 1}, false},
      {"stroke end last: no empty strip", {{0, 0, 1}, {1, 1, 2}}, {2}, false},
      {"no points", {}, {}, false},
  };
  for (const Case& c : cases) {
    const StrokeOutline outline = strokeOutline(c.points);
    std::vector<std::size_t> sizes;
    for (const auto& strip : outline.strips)
      sizes.push_back(strip.size());
    EXPECT_EQ(sizes, c.stripSizes) << c.what;
    EXPECT_EQ(outline.advances, c.advances) << c.what;
  }
  // The sizes do not tell which points were kept. The strip's second point must be (3, 3), so the
  // two of unknown kind left no trace. This relies on that case staying first.
  const StrokeOutline skipped = strokeOutline(cases[0].points);
  EXPECT_EQ(skipped.strips[0][1].x, 3.0f);
}
