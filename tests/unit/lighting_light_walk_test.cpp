// The walk of example 9's light around the square with corners (±1, ±1).
#include "examples/lighting/light_walk.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

struct StepCase {
  const char* name;
  float x, y;
  double step;
  LightEdge edge;
  float expectedX, expectedY;
};

// Sums in double precision stored as float: 1.0 - 0.1 is stored as 0.9f, and
// the clamps land exactly on the corners.
constexpr std::array<StepCase, 10> stepCases = {{
    {"top edge moves left", 1.0f, 1.0f, 0.1, LightEdge::Top, 0.9f, 1.0f},
    {"top edge stops at the corner", -0.95f, 1.0f, 0.1, LightEdge::Top, -1.0f, 1.0f},
    {"top-left corner goes down", -1.0f, 1.0f, 0.1, LightEdge::Left, -1.0f, 0.9f},
    {"left edge stops at the corner", -1.0f, -0.98f, 0.1, LightEdge::Left, -1.0f, -1.0f},
    {"bottom-left corner goes right", -1.0f, -1.0f, 0.1, LightEdge::Bottom, -0.9f, -1.0f},
    {"bottom edge stops at the corner", 0.99f, -1.0f, 0.1, LightEdge::Bottom, 1.0f, -1.0f},
    {"bottom-right corner goes up", 1.0f, -1.0f, 0.1, LightEdge::Right, 1.0f, -0.9f},
    {"right edge stops at the corner", 1.0f, 0.97f, 0.1, LightEdge::Right, 1.0f, 1.0f},
    {"a point inside moves up", 0.25f, 0.5f, 0.1, LightEdge::Right, 0.25f, 0.6f},
    // Just below 1 is not the top edge: the test for it is exact.
    {"just below the top is not on it", 0.5f, 0.99999994f, 0.003, LightEdge::Right, 0.5f, 1.0f},
}};

TEST(LightWalk, EachStepTakesTheFirstEdgeThatApplies) {
  for (const StepCase& c : stepCases) {
    float x = c.x, y = c.y;
    EXPECT_EQ(stepLightAroundSquare(x, y, c.step), c.edge) << c.name;
    EXPECT_EQ(x, c.expectedX) << c.name;
    EXPECT_EQ(y, c.expectedY) << c.name;
  }
}

// One lap from (1, 1): how many steps the light takes on each edge, and where
// it ends.
struct Lap {
  std::vector<LightEdge> edgeOrder;
  std::map<LightEdge, int> steps;
  float endX = 0.0f, endY = 0.0f;
};

Lap walkOneLap(double step) {
  Lap lap;
  float x = 1.0f, y = 1.0f;
  for (int taken = 0; taken < 100000; ++taken) {
    const LightEdge edge = stepLightAroundSquare(x, y, step);
    if (lap.edgeOrder.empty() || lap.edgeOrder.back() != edge)
      lap.edgeOrder.push_back(edge);
    ++lap.steps[edge];
    if (x == 1.0f && y == 1.0f)
      break;
  }
  lap.endX = x;
  lap.endY = y;
  return lap;
}

// With the position rounded to float after each step, ten steps of 0.1 leave
// x a hair below zero and the twentieth overshoots -1 and is clamped; summed in
// double precision it would take 21 steps an edge.
TEST(LightWalk, LapsTheSquareCounterClockwiseInSinglePrecision) {
  struct LapCase {
    double step;
    int stepsPerEdge;
  };
  for (const LapCase c : {LapCase{0.1, 20}, LapCase{0.003, 667}}) {
    const Lap lap = walkOneLap(c.step);
    const std::vector<LightEdge> order = {LightEdge::Top, LightEdge::Left, LightEdge::Bottom,
                                          LightEdge::Right};
    EXPECT_EQ(lap.edgeOrder, order) << "step " << c.step;
    for (const LightEdge edge : order)
      EXPECT_EQ(lap.steps.at(edge), c.stepsPerEdge)
          << "step " << c.step << ", edge " << static_cast<int>(edge);
    EXPECT_EQ(lap.endX, 1.0f);
    EXPECT_EQ(lap.endY, 1.0f);
  }

  float x = 1.0f, y = 1.0f;
  for (int i = 0; i < 10; ++i)
    stepLightAroundSquare(x, y, 0.1);
  EXPECT_LT(x, 0.0f);
  EXPECT_GT(x, -1e-6f);
}

} // namespace
