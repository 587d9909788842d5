// Example 5 (spinning triangle, coloured by function keys) in a real window.
#include "geometry_support.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

using namespace harness;
using namespace geometry_test;

namespace {

constexpr std::array<Rgb, 4> triangleColours = {colours::white, colours::red, colours::green,
                                                colours::blue};

// The triangle turns about the vertical axis, so its size on the screen varies;
// it is drawn in `colour` alone, on black.
bool showsTriangleIn(const Image& picture, Rgb colour) {
  for (const Rgb other : triangleColours)
    if (other != colour && picture.count(other, 40) > 0)
      return false;
  return picture.count(colour, 40) > 50;
}

Image waitForTriangleIn(const Window& window, Rgb colour) {
  return window.waitForPicture([colour](const Image& p) { return showsTriangleIn(p, colour); });
}

} // namespace

TEST(SpinningTriangle, OpensItsTitledWindowAndTurnsAWhiteTriangle) {
  auto [app, window] = startExample({"5"});
  EXPECT_EQ(window.title(), "GLUT Tutorial - Zelvane");
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 100);
  EXPECT_EQ(g.y, 100);
  EXPECT_EQ(g.width, 320);
  EXPECT_EQ(g.height, 320);
  EXPECT_TRUE(app->waitForOutput(" h/? - this help\n"
                                 " F1  - set RED\n"
                                 " F2  - set GREEN\n"
                                 " F3  - set BLUE\n"
                                 " r   - reset WHITE\n"
                                 " +/- - increase/decrease rotation speed.\n"
                                 " ESC - exit.\n"));

  const Image first = waitForTriangleIn(window, colours::white);
  EXPECT_TRUE(showsTriangleIn(first, colours::white));
  EXPECT_TRUE(pictureOtherThan(window, first) != first) << "the triangle does not turn";
}

TEST(SpinningTriangle, FunctionKeysColourItAndRMakesItWhiteAgain) {
  auto [app, window] = startExample({"5"});
  const std::array<std::pair<unsigned long, Rgb>, 3> keys = {
      {{XK_F1, colours::red}, {XK_F2, colours::green}, {XK_F3, colours::blue}}};
  for (const auto& [key, colour] : keys) {
    window.keysym(key);
    EXPECT_TRUE(showsTriangleIn(waitForTriangleIn(window, colour), colour)) << describe(colour);
  }

  // Other special keys leave the colour alone.
  for (const unsigned long key : {XK_F4, XK_Left, XK_Up, XK_Right, XK_Down})
    window.keysym(key);
  outputOfKeys(*app, window, "h", " ESC - exit.\n");
  EXPECT_TRUE(showsTriangleIn(window.redrawn(), colours::blue));

  window.key('r');
  EXPECT_TRUE(showsTriangleIn(waitForTriangleIn(window, colours::white), colours::white));
  window.key(27);
  EXPECT_EQ(app->waitForExit().code, 0);
}

TEST(SpinningTriangle, KeepsDrawingThroughAWindowOnlyOneRowHigh) {
  // X has no windows of height 0; one row is as low as a window gets.
  auto [app, window] = startExample({"5"});
  window.resize(320, 1);
  EXPECT_EQ(window.redrawn().height(), 1);
  window.resize(320, 320);
  EXPECT_TRUE(showsTriangleIn(waitForTriangleIn(window, colours::white), colours::white));
  EXPECT_TRUE(app->running());
}
