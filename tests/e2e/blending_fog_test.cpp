// Example 17 (five lit spheres in grey fog, with three fog equations) in a real
// window.
#include "lighting_example_session.h"
#include "xharness/harness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace harness;
using lighting_tests::afterCatalogueLine;
using lighting_tests::Session;

namespace {

// The spheres' centres are 100 pixels apart along the row, at eye distances
// 1 to 5. Each is sampled at the same point of its surface, left of and below
// its centre, clear of the highlight, where the surface is 0.362 units nearer
// than the centre. With an orthographic view and a directional light, all five
// are lit alike there: only the fog makes them differ.
constexpr std::array<int, 5> sampleX = {38, 138, 238, 338, 438};
constexpr int sampleY = 312;
constexpr double surfaceOffset = 0.362;

// Green carries the fog: the lit red has almost none, the fog grey 0.5 of it.
std::array<int, 5> greens(const Image& picture) {
  std::array<int, 5> g{};
  for (std::size_t i = 0; i < g.size(); ++i)
    g[i] = picture.at(sampleX[i], sampleY).g;
  return g;
}

enum class Fog { Exp, Exp2, Linear };

// How much of the lit colour survives at eye distance z: exp(-density z),
// exp(-(density z)^2), or (end - z) / (end - start) held to 0 to 1, with
// density 0.35, start 1 and end 5.
double fogFactor(Fog mode, double z) {
  switch (mode) {
  case Fog::Exp: return std::exp(-0.35 * z);
  case Fog::Exp2: return std::exp(-(0.35 * z) * (0.35 * z));
  case Fog::Linear: break;
  }
  return std::clamp((5.0 - z) / 4.0, 0.0, 1.0);
}

void expectFogged(const Image& picture, Fog mode, int litGreen, const char* name) {
  const std::array<int, 5> g = greens(picture);
  for (std::size_t i = 0; i < g.size(); ++i) {
    const double f = fogFactor(mode, static_cast<double>(i + 1) - surfaceOffset);
    const double expected = f * litGreen + (1.0 - f) * 127.5;
    EXPECT_NEAR(g[i], expected, 3) << name << ", sphere " << i + 1;
    if (i > 0) {
      EXPECT_GT(g[i], g[i - 1]) << name << ": sphere " << i + 1 << " is not greyer";
    }
  }
}

} // namespace

// f cycles GL_EXP -> GL_EXP2 -> GL_LINEAR -> GL_EXP, and each picture follows
// its fog equation. Under GL_LINEAR the nearest sphere shows no fog at all, so
// it gives the lit colour that the others are measured against, and the
// furthest is nearly all fog grey.
TEST(Fog, SpheresFadeIntoTheFogByEachEquation) {
  auto s = Session::start("17");
  ASSERT_TRUE(s.ok);
  const Image exp = s.window.stillPicture();
  EXPECT_EQ(afterCatalogueLine(s.app->output()), "") << "nothing is printed at start";

  EXPECT_EQ(s.keyPrinting('f', "\n"), "Fog mode is GL_EXP2\n");
  const Image exp2 = s.window.redrawn();
  EXPECT_EQ(s.keyPrinting('F', "\n"), "Fog mode is GL_LINEAR\n");
  const Image linear = s.window.redrawn();
  ASSERT_FALSE(exp2.empty() || linear.empty());

  const int litGreen = greens(linear)[0];
  EXPECT_LT(litGreen, 20) << "the lit sphere should be red";
  const Rgb furthest = linear.at(sampleX[4], sampleY);
  EXPECT_TRUE(near(furthest, {128, 128, 128}, 14)) << describe(furthest);
  expectFogged(exp, Fog::Exp, litGreen, "GL_EXP");
  expectFogged(exp2, Fog::Exp2, litGreen, "GL_EXP2");
  expectFogged(linear, Fog::Linear, litGreen, "GL_LINEAR");
  EXPECT_TRUE(near(linear.at(5, 5), {128, 128, 128}, 1)) << "the background is the fog colour";

  EXPECT_EQ(s.keyPrinting('f', "\n"), "Fog mode is GL_EXP\n");
  EXPECT_EQ(s.window.waitForPicture([&](const Image& p) { return p == exp; }), exp);
}
