// Examples 9 (a directional light walking around a sphere) and 10 (a positional
// light circling a torus) in real windows.
#include "lighting_example_session.h"
#include "xharness/harness.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <vector>

using namespace harness;
using lighting_tests::afterCatalogueLine;
using lighting_tests::Session;

namespace {

const std::string movingLightHelp = " h/?    - this help.\n"
                                    " l      - move light source\n"
                                    " a      - animate light source\n"
                                    " ESC/q  - exit.\n";

const std::string torusHelpStopped = " h/? - this help\n"
                                     " c/C - toggle continuous = false\n"
                                     " left mouse click moves light source\n"
                                     " ESC/q - exit\n";

// The picture stays as it is: h prints the help (an input whose handling can
// be waited for) and draws nothing, so any change came by itself.
void expectStill(Session& s, std::string_view lastHelpLine) {
  const Image before = s.window.stillPicture();
  s.keyPrinting('h', lastHelpLine);
  EXPECT_EQ(s.window.stillPicture(), before) << "the picture moved by itself";
}

// Distance along the square's outline from (1, 1), counter-clockwise: 0 to 2 on
// the top edge, 2 to 4 on the left, 4 to 6 on the bottom, 6 to 8 on the right.
double alongSquare(double x, double y) {
  if (y >= 1.0 && x > -1.0)
    return 1.0 - x;
  if (x <= -1.0 && y > -1.0)
    return 2.0 + (1.0 - y);
  if (y <= -1.0 && x < 1.0)
    return 4.0 + (x + 1.0);
  return 6.0 + (y + 1.0);
}

bool atCorner(double x, double y) {
  return std::fabs(x) == 1.0 && std::fabs(y) == 1.0;
}

} // namespace

TEST(MovingLight, PrintsTheStartingPositionAndShowsALitSphereOnGreen) {
  auto s = Session::start("9");
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(s.app->waitForOutput(" ESC/q  - exit.\n"));
  EXPECT_EQ(afterCatalogueLine(s.app->output()),
            "Initial: light_position(x=1.000,y=1.000,z=1.000\n" + movingLightHelp);

  const Rect g = s.window.geometry();
  EXPECT_EQ(g.x, 100);
  EXPECT_EQ(g.y, 100);
  EXPECT_EQ(g.width, 500);
  EXPECT_EQ(g.height, 500);
  EXPECT_EQ(s.window.title(), "gltour");

  const Image picture = s.window.redrawn();
  for (const auto& [x, y] : {std::pair{5, 5}, {494, 5}, {5, 494}, {494, 494}})
    EXPECT_TRUE(near(picture.at(x, y), colours::green, 2)) << describe(picture.at(x, y));
  // A sphere of radius 1 where the shorter side spans 3 units: 333 pixels across.
  const auto sphere = picture.boundsIf([](Rgb c) { return !near(c, colours::green, 2); });
  ASSERT_TRUE(sphere.has_value());
  EXPECT_NEAR(sphere->width, 333, 4) << describe(*sphere);
  EXPECT_NEAR(sphere->height, 333, 4) << describe(*sphere);
  EXPECT_NEAR(sphere->x + sphere->width / 2, 250, 3) << describe(*sphere);
  // Grey shading from a white highlight to an unlit, nearly black side.
  EXPECT_GT(picture.countIf([](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 50);
  EXPECT_GT(picture.countIf([](Rgb c) { return c.r < 30 && c.g < 30 && c.b < 30; }), 500);
  EXPECT_EQ(picture.countIf([](Rgb c) {
    return !near(c, colours::green, 2) && (std::abs(c.r - c.g) > 3 || std::abs(c.r - c.b) > 3);
  }),
            0)
      << "the sphere should be grey";
}

TEST(MovingLight, AnimatesUntilAStopsIt) {
  auto s = Session::start("9");
  ASSERT_TRUE(s.ok);
  EXPECT_TRUE(keepsChanging(s.window)) << "the light does not move by itself";

  EXPECT_EQ(s.keyPrinting('a', "\n"), "a - toggle animation (now Off)\n");
  expectStill(s, " ESC/q  - exit.\n");

  EXPECT_EQ(s.keyPrinting('a', "\n"), "a - toggle animation (now On)\n");
  EXPECT_TRUE(keepsChanging(s.window)) << "the light did not start again";
}

// With the animation stopped wherever it was, each l moves the light 0.1 along
// the square's outline (less where it reaches a corner), and the message tells
// the edge: -[0] on the top (y = 1), -[1] on the left (x = -1), +[0] on the
// bottom (y = -1), +[1] on the right (x = 1). Eighty-five presses go all round.
TEST(MovingLight, LKeyWalksAroundTheSquareWithMessages) {
  auto s = Session::start("9");
  ASSERT_TRUE(s.ok);
  s.keyPrinting('a', "(now Off)\n");

  constexpr int presses = 85;
  const std::size_t offset = s.app->output().size();
  const int before = occurrences(s.app->output(), "light_position");
  s.window.type(std::string(presses, 'l'));
  ASSERT_TRUE(s.app->waitForOutput("light_position", defaultTimeout, before + presses))
      << s.app->outputSince(offset);
  const std::string printed = s.app->outputSince(offset);

  const std::regex line(
      R"(l ([-+])\[([01])\]: light_position\(x=(-?\d\.\d{3}),y=(-?\d\.\d{3}),z=1\.000)");
  const std::vector<std::string> edgeOrder = {"-0", "-1", "+0", "+1"};
  std::vector<std::string> edgesSeen;
  double previous = -1.0;
  int lines = 0;
  for (auto it = std::sregex_iterator(printed.begin(), printed.end(), line);
       it != std::sregex_iterator(); ++it, ++lines) {
    const std::string edge = (*it)[1].str() + (*it)[2].str();
    const double x = std::stod((*it)[3]), y = std::stod((*it)[4]);
    // The message names the edge the light moved along, so the light still
    // lies on it.
    const bool onEdge = (edge == "-0" && y == 1.0) || (edge == "-1" && x == -1.0) ||
                        (edge == "+0" && y == -1.0) || (edge == "+1" && x == 1.0);
    EXPECT_TRUE(onEdge) << it->str();

    if (edgesSeen.empty() || edgesSeen.back() != edge)
      edgesSeen.push_back(edge);
    const double t = alongSquare(x, y);
    if (previous >= 0.0) {
      const double moved = std::fmod(t - previous + 8.0, 8.0);
      EXPECT_LE(moved, 0.1 + 0.002) << it->str();
      if (atCorner(x, y)) {
        EXPECT_GT(moved, 0.0) << it->str();
      } else {
        EXPECT_GE(moved, 0.1 - 0.002) << it->str();
      }
    }
    previous = t;
  }
  EXPECT_EQ(lines, presses) << printed;
  // All four edges, each after the one before it in the walk.
  ASSERT_GE(edgesSeen.size(), 4u) << printed;
  const auto start =
      std::find(edgeOrder.begin(), edgeOrder.end(), edgesSeen[0]) - edgeOrder.begin();
  for (std::size_t i = 0; i < edgesSeen.size(); ++i)
    EXPECT_EQ(edgesSeen[i], edgeOrder[(start + i) % 4]) << printed;
}

TEST(TorusLight, StartsStillWithTheHelp) {
  auto s = Session::start("10");
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(s.app->waitForOutput(" ESC/q - exit\n"));
  EXPECT_EQ(afterCatalogueLine(s.app->output()), torusHelpStopped);
  expectStill(s, " ESC/q - exit\n");
}

// The light turns about the x axis by 30 degrees a click: a quarter turn puts
// its marker below the torus's centre, and twelve clicks bring back the first
// picture exactly.
TEST(TorusLight, TwelveClicksComeBackToTheFirstPicture) {
  auto s = Session::start("10");
  ASSERT_TRUE(s.ok);
  const Image first = s.window.stillPicture();
  const auto marker = first.bounds(colours::yellow, 8);
  ASSERT_TRUE(marker.has_value());
  EXPECT_NEAR(marker->x + marker->width / 2, 250, 3) << describe(*marker);
  EXPECT_NEAR(marker->y + marker->height / 2, 250, 3) << describe(*marker);

  std::vector<Image> pictures;
  for (int click = 1; click <= 12; ++click) {
    const int frames = s.window.frames();
    s.window.click(1, 250, 250);
    ASSERT_TRUE(s.window.waitForFrames(frames)) << "click " << click << " drew nothing";
    pictures.push_back(s.window.stillPicture());
  }
  const auto quarterTurn = pictures[2].bounds(colours::yellow, 8);
  ASSERT_TRUE(quarterTurn.has_value());
  EXPECT_NEAR(quarterTurn->x + quarterTurn->width / 2, 250, 3) << describe(*quarterTurn);
  EXPECT_GT(quarterTurn->y, 300) << describe(*quarterTurn);
  for (int click = 1; click < 12; ++click)
    EXPECT_NE(pictures[click - 1], first) << "after " << click << " clicks";
  EXPECT_EQ(pictures[11], first);
}

TEST(TorusLight, CKeyTurnsTheLightContinuouslyUntilPressedAgain) {
  auto s = Session::start("10");
  ASSERT_TRUE(s.ok);
  const Image first = s.window.stillPicture();
  EXPECT_EQ(s.keyPrinting('c', "\n"), "c - continuous = true\n");
  const Image moved = pictureOtherThan(s.window, first);
  ASSERT_TRUE(moved != first) << "the light does not move by itself";
  EXPECT_TRUE(pictureOtherThan(s.window, moved) != moved) << "the light moved only once";

  EXPECT_EQ(s.keyPrinting('C', "\n"), "c - continuous = false\n");
  expectStill(s, " ESC/q - exit\n");
}

TEST(LightingExamples, EndOnTheExitKeys) {
  const struct {
    const char* number;
    char key;
  } cases[] = {{"9", 27}, {"10", 'q'}, {"11", 'Q'}};
  for (const auto& c : cases) {
    auto s = Session::start(c.number);
    ASSERT_TRUE(s.ok);
    s.endsWith(c.key);
  }
}
