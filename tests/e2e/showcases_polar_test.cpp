// Example 35, the polar view, in a real window: the help through the console
// log, the three angles on the mouse buttons, the wheel and the reset key.
#include "showcases_support.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace harness;
using namespace showcases;

namespace {

const std::string help = "gltour: combine modeling transformations to \r\n"
                         "view objects as though encased in a glass ball\r\n"
                         "Axes: X - red, Y - green, Z - blue\r\n"
                         "a key               - toggle animation\r\n"
                         "Left Mousebutton    - change azimuth angle\r\n"
                         "Middle Mousebutton  - change incidence angle\r\n"
                         "Right Mousebutton   - change the twist angle\r\n"
                         "R key               - reset incidence, azimuth, and twist angles\r\n"
                         "F1 Key              - print Help information\r\n"
                         "Escape key          - exit the program\r\n";
const std::string helpEnd = "Escape key          - exit the program\r\n";

struct StartedPolar {
  std::unique_ptr<App> app;
  Window window;
  std::string directory;
};

// The example writes its log into the working directory: each test has its own.
StartedPolar startPolar(const std::string& name) {
  LaunchOptions options;
  options.workingDirectory = makeTestDirectory(name);
  auto [app, window] = startExample({"35"}, options);
  return {std::move(app), window, options.workingDirectory};
}

// The rows of the overlay line whose baseline is `baseline` pixels above the
// bottom edge (the angle lines sit at 15, 30 and 45 with the 15 pixel font).
Rect overlayLine(const Image& picture, int baseline) {
  return {0, picture.height() - 1 - baseline - 11, 220, 14};
}

// The same pixels in `rect` of both pictures.
bool sameIn(const Image& a, const Image& b, Rect rect) {
  for (int y = rect.y; y < rect.bottom(); ++y)
    for (int x = rect.x; x < rect.right(); ++x)
      if (a.at(x, y) != b.at(x, y))
        return false;
  return true;
}

constexpr Rgb globeCyan{77, 204, 204};

} // namespace

TEST(PolarView, PrintsItsHelpToTheConsoleAndTheLogWithCrLf) {
  auto [app, window, directory] = startPolar("polar-help");
  EXPECT_EQ(window.title(), "polarViewDemo");
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 10);
  EXPECT_EQ(g.y, 10);
  EXPECT_EQ(g.width, 1280 / 2 - 4);
  EXPECT_EQ(g.height, 1024 / 2);

  ASSERT_TRUE(app->waitForOutput(helpEnd));
  EXPECT_NE(app->output().find(help), std::string::npos) << app->output();
  EXPECT_EQ(readFile(directory + "/tempogl.txt"), help);

  // `a` does nothing; F1 prints the help once more, to both.
  const std::size_t before = app->output().size();
  window.key('a');
  window.keysym(XK_F1);
  ASSERT_TRUE(app->waitForOutput(helpEnd, defaultTimeout, 2));
  EXPECT_EQ(app->outputSince(before), help);
  EXPECT_EQ(readFile(directory + "/tempogl.txt"), help + help);
}

TEST(PolarView, RightDragTwistsByTheRemainderOf360AndRResets) {
  auto [app, window, directory] = startPolar("polar-twist");
  const Image initial = window.stillPicture();
  const auto dragAndReset = [&, &window = window](int fromX, int toX) {
    window.drag(3, fromX, 300, toX, 300);
    const Image turned = window.stillPicture();
    window.key('R');
    EXPECT_EQ(window.stillPicture(), initial) << "R restores the first view";
    return turned;
  };

  // 400 pixels are 400 degrees, which is the twist of a 40 pixel drag.
  const Image right400 = dragAndReset(100, 500);
  const Image right40 = dragAndReset(300, 340);
  ASSERT_FALSE(right40.empty());
  EXPECT_EQ(right400, right40);
  EXPECT_FALSE(sameIn(initial, right40, overlayLine(initial, 15))) << "the twist line";
  EXPECT_TRUE(sameIn(initial, right40, overlayLine(initial, 30))) << "the incidence line";
  EXPECT_TRUE(sameIn(initial, right40, overlayLine(initial, 45))) << "the azimuth line";

  // To the left the remainder keeps the sign: -40.
  const Image left400 = dragAndReset(500, 100);
  const Image left40 = dragAndReset(340, 300);
  EXPECT_EQ(left400, left40);
  EXPECT_NE(left40, right40);
}

TEST(PolarView, ShiftLeftTiltsLikeTheMiddleButtonAndShiftCtrlLeftTurnsAzimuth) {
  auto [app, window, directory] = startPolar("polar-modifiers");
  const Image initial = window.stillPicture();
  const auto dragAndReset = [&, &window = window](int button, int dx, int dy,
                                                  std::vector<unsigned long> held) {
    for (const unsigned long key : held)
      window.holdKey(key);
    window.drag(button, 300, 300, 300 + dx, 300 + dy);
    for (const unsigned long key : held)
      window.releaseKey(key);
    const Image turned = window.stillPicture();
    window.key('R');
    EXPECT_EQ(window.stillPicture(), initial);
    return turned;
  };

  // Moving the mouse up by 30 pixels raises the incidence by 30 degrees.
  const Image middle = dragAndReset(2, 0, -30, {});
  ASSERT_FALSE(middle.empty());
  EXPECT_FALSE(sameIn(initial, middle, overlayLine(initial, 30))) << "the incidence line";
  EXPECT_TRUE(sameIn(initial, middle, overlayLine(initial, 45))) << "the azimuth line";
  EXPECT_EQ(dragAndReset(1, 0, -30, {XK_Shift_L}), middle);

  const Image left = dragAndReset(1, 30, 0, {});
  ASSERT_FALSE(left.empty());
  EXPECT_FALSE(sameIn(initial, left, overlayLine(initial, 45))) << "the azimuth line";
  EXPECT_TRUE(sameIn(initial, left, overlayLine(initial, 15))) << "the twist line";
  EXPECT_EQ(dragAndReset(1, 30, 0, {XK_Shift_L, XK_Control_L}), left);
}

TEST(PolarView, WheelMovesTheSceneAwayAndTowardsAndRBringsItBack) {
  auto [app, window, directory] = startPolar("polar-wheel");
  const Image initial = window.stillPicture();
  const auto globe = initial.bounds(globeCyan, 30);
  ASSERT_TRUE(globe.has_value());

  for (int i = 0; i < 3; ++i)
    window.wheel(true, 300, 300); // away from the user: both planes and the eye distance grow
  const Image away = window.waitForPicture([&](const Image& p) {
    const auto b = p.bounds(globeCyan, 30);
    return b && b->width < globe->width - 10;
  });
  const auto smaller = away.bounds(globeCyan, 30);
  ASSERT_TRUE(smaller.has_value());
  EXPECT_LT(smaller->width, globe->width - 10) << describe(*smaller) << " " << describe(*globe);

  window.key('R');
  EXPECT_EQ(window.stillPicture(), initial);

  window.wheel(false, 300, 300);
  const Image towards = window.stillPicture();
  const auto larger = towards.bounds(globeCyan, 30);
  ASSERT_TRUE(larger.has_value());
  EXPECT_GT(larger->width, globe->width) << describe(*larger) << " " << describe(*globe);
}

TEST(PolarView, AnUnknownButtonIsReportedThroughTheLog) {
  auto [app, window, directory] = startPolar("polar-button");
  ASSERT_TRUE(app->waitForOutput(helpEnd));
  window.click(8, 300, 300); // X button 8 is GLUT button 7
  ASSERT_TRUE(app->waitForOutput("Uncased event: button 7, state 0\r\n"));
  EXPECT_EQ(readFile(directory + "/tempogl.txt"), help + "Uncased event: button 7, state 0\r\n");
}

TEST(PolarView, EscQAndUpperQEndWithStatus0) {
  for (const char key : {'\x1b', 'q', 'Q'}) {
    SCOPED_TRACE(static_cast<int>(key));
    auto [app, window, directory] = startPolar("polar-exit");
    window.key(key);
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited) << describe(status);
    EXPECT_EQ(status.code, 0);
  }
}
