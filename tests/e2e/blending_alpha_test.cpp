// Examples 12 (two blended triangles) and 13 (an opaque sphere and an additive
// translucent cube travelling through each other) in real windows.
#include "lighting_example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>
#include <string>

using namespace harness;
using lighting_tests::afterCatalogueLine;
using lighting_tests::Session;
using lighting_tests::startsWith;

namespace {

const std::string trianglesHelp = " h/? - this help.\n"
                                  " t   - toggle left first - now Yes\n"
                                  " ESC/q - exit.\n";

const std::string translucentHelp = " h/?   - this help.\n"
                                    " a/A   - start inimation\n"
                                    " s/S   - stop animation\n"
                                    " r/R   - stop animation, and reset\n"
                                    " +/-   - increase/decrease animation speed\n"
                                    " ESC/q - exit.\n";

// (source alpha, one minus source alpha) blending of an 8-bit colour over
// another.
Rgb over(Rgb source, double alpha, Rgb destination) {
  const auto mix = [&](int s, int d) {
    return static_cast<int>(alpha * s + (1 - alpha) * d + 0.5);
  };
  return {mix(source.r, destination.r), mix(source.g, destination.g), mix(source.b, destination.b)};
}

// Points of the 200 x 200 window (GL coordinates) in the left triangle only,
// in both, and in the right one only: x = 0.15, 0.5 and 0.85 at y = 0.5.
constexpr int leftOnlyX = 30, overlapX = 100, rightOnlyX = 170, middleY = 100;

// Where the sphere and the cube of example 13 overlap on the screen, and a
// point of the sphere that the cube does not cover.
constexpr int overlapPointX = 250, overlapPointY = 250;
constexpr int sphereOnlyX = 205, sphereOnlyY = 300;

Rgb overlapOf(const Image& picture) {
  return picture.at(overlapPointX, overlapPointY);
}

} // namespace

TEST(BlendedTriangles, OverlapColourDependsOnTheDrawingOrder) {
  auto s = Session::start("12");
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(s.app->waitForOutput(" ESC/q - exit.\n"));
  EXPECT_EQ(afterCatalogueLine(s.app->output()), trianglesHelp);

  const Rgb yellow = over(colours::yellow, 0.75, colours::black);
  const Rgb cyan = over(colours::cyan, 0.75, colours::black);
  const struct {
    char key;
    const char* message; // printed by the key that leads to this order
    Rgb overlap;         // the triangle drawn second gives three quarters
  } orders[] = {
      {0, nullptr, over(colours::cyan, 0.75, yellow)},
      {'t', "t toggle left first - now No\n", over(colours::yellow, 0.75, cyan)},
      {'T', "t toggle left first - now Yes\n", over(colours::cyan, 0.75, yellow)},
  };
  Image picture = s.window.stillPicture();
  for (const auto& order : orders) {
    if (order.key) {
      EXPECT_EQ(s.keyPrinting(order.key, "\n"), order.message);
      picture = s.window.redrawn();
      ASSERT_FALSE(picture.empty()) << order.message;
    }
    EXPECT_TRUE(near(picture.atGl(overlapX, middleY), order.overlap, 2))
        << describe(picture.atGl(overlapX, middleY)) << " expected " << describe(order.overlap);
    EXPECT_TRUE(near(picture.atGl(leftOnlyX, middleY), yellow, 2))
        << describe(picture.atGl(leftOnlyX, middleY));
    EXPECT_TRUE(near(picture.atGl(rightOnlyX, middleY), cyan, 2))
        << describe(picture.atGl(rightOnlyX, middleY));
  }
}

// The unit square keeps its shape at the lower left; a wider window only adds
// empty space at the right.
TEST(BlendedTriangles, WideWindowKeepsTheTrianglesAtTheLeft) {
  auto s = Session::start("12");
  ASSERT_TRUE(s.ok);
  const Image square = s.window.stillPicture();
  const auto lit = [](Rgb c) { return c != colours::black; };
  const auto shape = square.boundsIf(lit);
  ASSERT_TRUE(shape.has_value());

  const Image drawn = resizedPicture(s.window, 400, 200);
  EXPECT_EQ(drawn.boundsIf(lit).value_or(Rect{}).x, shape->x);
  EXPECT_EQ(drawn.boundsIf(lit).value_or(Rect{}).width, shape->width);
  EXPECT_EQ(drawn.boundsIf(lit).value_or(Rect{}).height, shape->height);
  EXPECT_EQ(drawn.atGl(overlapX, middleY), square.atGl(overlapX, middleY));
}

TEST(TranslucentCube, StartsStoppedWithTheSphereInFront) {
  auto s = Session::start("13");
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(s.app->waitForOutput(" ESC/q - exit.\n"));
  EXPECT_EQ(afterCatalogueLine(s.app->output()), translucentHelp);

  const Image first = s.window.stillPicture();
  // The sphere (yellow) hides the cube behind it: no cyan where they overlap.
  const Rgb front = overlapOf(first);
  EXPECT_GT(front.r, 100) << describe(front);
  EXPECT_LT(front.b, front.r / 3) << describe(front);
  // + and - change the speed of a stopped animation silently.
  const std::size_t offset = s.app->output().size();
  s.window.type("+-+");
  s.keyPrinting('h', " ESC/q - exit.\n");
  EXPECT_EQ(s.app->outputSince(offset), translucentHelp);
  EXPECT_EQ(s.window.stillPicture(), first);
}

// Once the cube has passed in front, its colour adds to the sphere's where they
// overlap: it is depth-tested but writes no depth, so it never hides the
// sphere. s stops it where it is; r puts both back.
TEST(TranslucentCube, CubeInFrontAddsToTheSphereWithoutHidingIt) {
  auto s = Session::start("13");
  ASSERT_TRUE(s.ok);
  const Image first = s.window.stillPicture();
  const Rgb sphereFront = overlapOf(first);
  const Rgb sphereAlone = first.at(sphereOnlyX, sphereOnlyY);

  const std::string started = s.keyPrinting('a', "Start animation");
  EXPECT_TRUE(startsWith(started, "Start animation - solidZ=8.000000 transparent=-8.000000\n"))
      << started;
  ASSERT_TRUE(s.app->waitForOutput("next  values solid=7.600000, trans=-7.600000\n"));
  const Image passed =
      s.window.waitForPicture([&](const Image& p) { return overlapOf(p).b > sphereFront.b + 60; });
  const Rgb both = overlapOf(passed);
  ASSERT_GT(both.b, sphereFront.b + 60) << "the cube never came in front: " << describe(both);
  EXPECT_GE(both.r, sphereFront.r) << describe(both) << " over " << describe(sphereFront);
  EXPECT_EQ(passed.at(sphereOnlyX, sphereOnlyY), sphereAlone);

  s.keyPrinting('s', "Stop Animation!\n");
  s.keyPrinting('h', " ESC/q - exit.\n");
  const std::string afterStop = s.app->output().substr(s.app->output().rfind("Stop Animation!\n"));
  EXPECT_EQ(afterStop, "Stop Animation!\n" + translucentHelp) << "it kept moving after s";
  EXPECT_EQ(s.keyPrinting('r', "\n"), "Stop Animation and Reset\n");
  EXPECT_EQ(s.window.waitForPicture([&](const Image& p) { return p == first; }), first);
}

// At the shortest delay the travel runs through quickly: forty steps take both
// objects a little beyond the far ends, the forty-first puts them back and the
// travel goes on; a restarts from the ends at any time.
TEST(TranslucentCube, TravelStartsOverAfterFortySteps) {
  auto s = Session::start("13");
  ASSERT_TRUE(s.ok);
  s.window.type(std::string(70, '+')); // 65 ms down to the floor of 1 ms
  const std::size_t offset = s.app->output().size();
  s.keyPrinting('a', "Start animation");
  ASSERT_TRUE(s.app->waitForOutput("reset values solid=8.000000, trans=-8.000000\n"));
  ASSERT_TRUE(s.app->waitForOutput("next  values", defaultTimeout, 41));
  const std::string run = s.app->outputSince(offset);
  const auto end = run.find("End animation - reset values\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(occurrences(run.substr(0, end), "next  values"), 40) << run;
  EXPECT_NE(run.find("next  values solid=-8.000002, trans=8.000002\n"
                     "End animation - reset values\n"
                     "reset values solid=8.000000, trans=-8.000000\n"
                     "next  values solid=7.600000, trans=-7.600000\n"),
            std::string::npos)
      << run;

  constexpr std::string_view fromTheEnds =
      "Start animation - solidZ=8.000000 transparent=-8.000000\n"
      "next  values solid=7.600000, trans=-7.600000\n";
  EXPECT_EQ(occurrences(s.app->output(), fromTheEnds), 1);
  s.window.key('A');
  EXPECT_TRUE(s.app->waitForOutput(fromTheEnds, defaultTimeout, 2)) << s.app->outputSince(offset);
}
