// Examples 23 and 24: the checkerboard texture on a facing and a turned square,
// and example 24's sub-image patch.
#include "images_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace harness;
using images_test::keyAndRedraw;
using images_test::startExample;

namespace {

constexpr int windowSize = 250;

// Where a point of the scene lands in the 250 x 250 window (X pixels, counted
// from the top-left): a 60 degree perspective and the eye 3.6 units back.
struct Point {
  double x, y;
};
Point project(double x, double y, double z) {
  const double f = 1.0 / std::tan(M_PI / 6.0);
  const double depth = 3.6 - z;
  return {(f * x / depth + 1.0) * windowSize / 2.0,
          windowSize - (f * y / depth + 1.0) * windowSize / 2.0};
}

// A point of the facing square and of the turned square at texture
// coordinates (s, t).
Point onFacing(double s, double t) {
  return project(-2.0 + 2.0 * s, -1.0 + 2.0 * t, 0.0);
}
Point onTurned(double s, double t) {
  const double arm = 2.0 * std::cos(M_PI / 4.0);
  return project(1.0 + arm * s, -1.0 + 2.0 * t, -arm * s);
}

// The bounding box, in whole pixels, of the texture rectangle from (s0, t0)
// to (s1, t1) on a square.
template <typename OnSquare>
Rect boxOf(OnSquare on, double s0, double t0, double s1, double t1) {
  const Point corners[] = {on(s0, t0), on(s0, t1), on(s1, t0), on(s1, t1)};
  double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const auto& p : corners) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const int x = static_cast<int>(std::lround(left));
  const int y = static_cast<int>(std::lround(top));
  return {x, y, static_cast<int>(std::lround(right)) - x,
          static_cast<int>(std::lround(bottom)) - y};
}

// Texel (0, 0) is black, so the white texels reach the square's bottom edge
// only from s = 1/8 on and its left edge only from t = 1/8 on.
template <typename OnSquare>
Rect whiteBoxOf(OnSquare on) {
  const Rect a = boxOf(on, 1 / 8.0, 0, 1, 1);
  const Rect b = boxOf(on, 0, 1 / 8.0, 1, 1);
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

const Rect facingSquare = boxOf(onFacing, 0, 0, 1, 1);
const Rect turnedSquare = boxOf(onTurned, 0, 0, 1, 1);
const Rect facingWhite = whiteBoxOf(onFacing);
const Rect turnedWhite = whiteBoxOf(onTurned);
// The patch covers texel columns 12 to 27 and rows 44 to 59.
const Rect facingPatch = boxOf(onFacing, 12 / 64.0, 44 / 64.0, 28 / 64.0, 60 / 64.0);
const Rect turnedPatch = boxOf(onTurned, 12 / 64.0, 44 / 64.0, 28 / 64.0, 60 / 64.0);

Rect leftHalf() {
  return {0, 0, windowSize / 2, windowSize};
}
Rect rightHalf() {
  return {windowSize / 2, 0, windowSize / 2, windowSize};
}

void expectNear(const Rect& actual, const Rect& expected, int tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << describe(actual) << " vs " << describe(expected);
  EXPECT_NEAR(actual.y, expected.y, tolerance) << describe(actual) << " vs " << describe(expected);
  EXPECT_NEAR(actual.right(), expected.right(), tolerance)
      << describe(actual) << " vs " << describe(expected);
  EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance)
      << describe(actual) << " vs " << describe(expected);
}

// Both squares show black and white texels in about equal parts, unchanged by
// any colour, on a black background.
void expectCheckerboardOnBothSquares(const Image& picture) {
  for (const auto& [square, whiteBox] :
       {std::pair{facingSquare, facingWhite}, std::pair{turnedSquare, turnedWhite}}) {
    SCOPED_TRACE("square " + describe(square));
    const auto white =
        picture.bounds(colours::white, 8, {square.x - 3, 0, square.width + 6, windowSize});
    ASSERT_TRUE(white.has_value());
    expectNear(*white, whiteBox, 1);
    const int area = square.width * square.height;
    EXPECT_GT(picture.count(colours::white, 8, square), area / 3);
    EXPECT_GT(picture.count(colours::black, 8, square), area / 4);
  }
  EXPECT_EQ(picture.count(colours::black) + picture.count(colours::white), windowSize * windowSize);
}

class CheckerTexture : public testing::TestWithParam<const char*> {};

TEST_P(CheckerTexture, ShowsTheCheckerboardOnBothSquares) {
  auto [app, window] = startExample(GetParam());
  EXPECT_EQ(window.width(), windowSize);
  EXPECT_EQ(window.height(), windowSize);
  expectCheckerboardOnBothSquares(window.stillPicture());
  // Square (0, 0) of the texture is black, the one beside it along s white.
  const Point blackTexel = onFacing(4 / 64.0, 4 / 64.0);
  const Point whiteTexel = onFacing(12 / 64.0, 4 / 64.0);
  const Image picture = window.grab();
  EXPECT_TRUE(near(picture.at(int(blackTexel.x), int(blackTexel.y)), colours::black));
  EXPECT_TRUE(near(picture.at(int(whiteTexel.x), int(whiteTexel.y)), colours::white));
}

INSTANTIATE_TEST_SUITE_P(Examples23And24, CheckerTexture, testing::Values("23", "24"));

TEST(TextureSubImage, SPutsTheRedPatchInTheUpperLeftOfBothSquaresAndRRemovesIt) {
  for (const auto& [patchKey, reloadKey] : {std::pair{'s', 'r'}, std::pair{'S', 'R'}}) {
    SCOPED_TRACE(std::string("keys ") + patchKey + reloadKey);
    auto [app, window] = startExample("24");
    const Image plain = window.stillPicture();
    EXPECT_EQ(plain.count(colours::red), 0);
    const std::size_t printed = app->output().size();

    const Image patched = keyAndRedraw(window, patchKey);
    for (const auto& [half, patch] :
         {std::pair{leftHalf(), facingPatch}, std::pair{rightHalf(), turnedPatch}}) {
      const auto red = patched.bounds(colours::red, 8, half);
      ASSERT_TRUE(red.has_value()) << "no red in " << describe(half);
      expectNear(*red, patch, 2);
      EXPECT_GT(patched.count(colours::red, 8, half), patch.width * patch.height / 4);
    }

    const Image reloaded = keyAndRedraw(window, reloadKey);
    EXPECT_EQ(reloaded.count(colours::red), 0);
    EXPECT_EQ(reloaded, plain);
    EXPECT_EQ(app->outputSince(printed), "");
  }
}

TEST(TextureSubImage, PatchAgainRewritesTheSamePatch) {
  auto [app, window] = startExample("24");
  window.stillPicture();
  const Image once = keyAndRedraw(window, 's');
  EXPECT_EQ(keyAndRedraw(window, 's'), once);
}

// Keys that neither example knows: nothing is printed and, after an expose
// redraw, the picture is the same.
TEST(CheckerTextureKeys, OtherKeysChangeNothing) {
  const std::pair<const char*, const char*> cases[] = {{"23", "sSrRaxz1 h?"}, {"24", "axXz1 h?eE"}};
  for (const auto& [number, keys] : cases) {
    SCOPED_TRACE(std::string("example ") + number);
    auto [app, window] = startExample(number);
    const Image before = window.stillPicture();
    const std::size_t printed = app->output().size();
    window.type(keys);
    EXPECT_EQ(window.stillPicture(), before);
    EXPECT_EQ(app->outputSince(printed), "");
  }
}

} // namespace
