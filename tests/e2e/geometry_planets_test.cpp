// Example 4 (planet system, throttled by the shared frame delay) in a real window.
#include "geometry_support.h"

#include <string>

using namespace harness;
using namespace geometry_test;

namespace {

const std::string helpText = " t   = toggle animation (%s)\n"
                             " +/- = increase/decrease animation speed.\n"
                             "With animation off -\n"
                             " d/D = increase/decrease day\n"
                             " y/Y = increase/decrease year\n"
                             " s   = toggle solid sun. (%s)\n";

std::string help(const std::string& animation, const std::string& sun) {
  std::string text = helpText;
  text.replace(text.find("%s"), 2, animation);
  text.replace(text.find("%s"), 2, sun);
  return text;
}

Started stopAnimation() {
  auto started = startExample({"4"});
  EXPECT_EQ(outputOfKeys(*started.app, started.window, "t", "t - toggle animation (Off)\n"),
            "t - toggle animation (Off)\n");
  EXPECT_TRUE(staysStill(started.window));
  return started;
}

} // namespace

TEST(PlanetSystem, AnimatesUntilToggledOff) {
  auto [app, window] = startExample({"4"});
  EXPECT_TRUE(app->waitForOutput(help("On", "On")));
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 100);
  EXPECT_EQ(g.y, 100);
  EXPECT_EQ(g.width, 500);
  EXPECT_EQ(g.height, 500);

  EXPECT_TRUE(keepsChanging(window)) << "the planet does not move";

  EXPECT_EQ(outputOfKeys(*app, window, "t", "t - toggle animation (Off)\n"),
            "t - toggle animation (Off)\n");
  EXPECT_TRUE(staysStill(window)) << "frames go on with the animation off";

  // The wire sun shows at once while the animation is off.
  const Image solid = window.stillPicture();
  EXPECT_EQ(outputOfKeys(*app, window, "s", "s - toggle solid sun. (Off)\n"),
            "s - toggle solid sun. (Off)\n");
  const Image wire = window.redrawn();
  EXPECT_LT(wire.count(colours::yellow, 60), solid.count(colours::yellow, 60) / 4);
  EXPECT_EQ(outputOfKeys(*app, window, "h", " s   = toggle solid sun. (Off)\n"),
            help("Off", "Off"));

  EXPECT_EQ(outputOfKeys(*app, window, "t", "t - toggle animation (On)\n"),
            "t - toggle animation (On)\n");
  EXPECT_TRUE(keepsChanging(window)) << "the animation does not resume";
  window.key('q');
  EXPECT_EQ(app->waitForExit().code, 0);
}

TEST(PlanetSystem, AStepWithinTheFrameDelayShowsOnlyAtTheNextDueFrame) {
  auto [app, window] = stopAnimation();
  // A frame delay of four seconds, so the keys below come within it even on a
  // machine too busy to run the program for a while.
  outputOfKeys(*app, window, std::string(3945, '-') + "h", " s   = toggle solid sun. (On)\n");
  // An expose draws only once the delay since the last frame has passed.
  const Image before = window.redrawn();
  ASSERT_FALSE(before.empty());
  const int drawn = window.frames();

  outputOfKeys(*app, window, "dh", " s   = toggle solid sun. (On)\n");
  EXPECT_EQ(window.frames(), drawn) << "a frame was drawn within the delay";
  EXPECT_EQ(window.grab(), before);

  const Image after = window.redrawn();
  ASSERT_FALSE(after.empty());
  EXPECT_NE(after, before) << "the day step never showed";
}

TEST(PlanetSystem, FiftyFivePlusKeysSwitchTheThrottleOff) {
  auto [app, window] = stopAnimation();
  outputOfKeys(*app, window, std::string(60, '+') + "h", " s   = toggle solid sun. (On)\n");
  // Without a throttle every requested frame is drawn, however close together.
  for (const char step : std::string("dDyYd")) {
    const int seen = window.frames();
    window.key(step);
    EXPECT_TRUE(window.waitForFrames(seen)) << "no frame for " << step;
  }
}
