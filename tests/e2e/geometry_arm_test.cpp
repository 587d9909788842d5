// Example 6 (robot arm turned at its shoulder and elbow) in a real window.
#include "geometry_support.h"

#include <string>
#include <vector>

using namespace harness;
using namespace geometry_test;

namespace {

std::string help(int shoulder, int elbow) {
  return " h/?   - this help\n"
         " s/S   - rotate at shoulder (" +
         std::to_string(shoulder) +
         ")\n"
         " e/E   - rotate at elbow (" +
         std::to_string(elbow) +
         ")\n"
         " r/R   - reset.\n"
         " ESC/q - exit.\n";
}

bool onlyWhiteOnBlack(const Image& picture) {
  return picture.countIf(
             [](Rgb c) { return c != colours::black && !near(c, colours::white, 8); }) == 0 &&
         picture.count(colours::white) > 500;
}

} // namespace

TEST(RobotArm, HelpShowsTheJointAnglesAfterEachKey) {
  auto [app, window] = startExample({"6"});
  EXPECT_TRUE(app->waitForOutput(help(0, 0)));

  struct Case {
    std::string keys;
    int shoulder, elbow;
  };
  const std::vector<Case> cases = {
      {"S", -5, 0}, // truncating remainder: negative angles stay negative
      {"eeE", -5, 5},
      {"R", 0, 0},
      {std::string(73, 's'), 5, 0}, // 365 degrees wrap to 5
      {std::string(71, 'E'), 5, -355},
      {"EE", 5, -5}, // through -360, which is 0
      {"r", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outputOfKeys(*app, window, c.keys + "h", " ESC/q - exit.\n"),
              help(c.shoulder, c.elbow))
        << "after " << c.keys;
}

TEST(RobotArm, DrawsAWhiteArmThatBendsOnTheKeys) {
  auto [app, window] = startExample({"6"});
  const Image straight = window.stillPicture();
  EXPECT_TRUE(onlyWhiteOnBlack(straight));
  // Straight out along x from the shoulder, left of the centre, off the right edge.
  const auto box = straight.bounds(colours::white);
  ASSERT_TRUE(box.has_value());
  EXPECT_LT(box->height, 60) << describe(*box);
  EXPECT_EQ(box->right(), 500) << describe(*box);

  window.type("eeeeeeeeeeeeeeeeee"); // the forearm raised by 90 degrees
  const Image bent = window.waitForPicture([&](const Image& p) {
    const auto b = p.bounds(colours::white);
    return b && b->height > 150;
  });
  EXPECT_TRUE(onlyWhiteOnBlack(bent));
  EXPECT_LT(bent.bounds(colours::white).value_or(Rect{}).right(), 500);

  window.key('r');
  EXPECT_EQ(window.waitForPicture([&](const Image& p) { return p == straight; }), straight);
}
