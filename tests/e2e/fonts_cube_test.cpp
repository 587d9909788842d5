// Example 39: texture-font text on four green faces of a turning cube, with a
// right-button menu for filtering, edge cutting, polygon offset and animation.
#include "fonts_support.h"

#include <gtest/gtest.h>

using namespace harness;
using namespace fonts_test;

namespace {

// Entries of the main menu, and of the sub-menus they open.
constexpr MenuStep filtering{0, 5}, alpha{1, 5}, polygonOffset{2, 5}, animation{3, 5}, quit{4, 5};
constexpr MenuStep nearest{0, 6}, nearestMipmapLinear{4, 6};
constexpr MenuStep alphaTesting{0, 4}, alphaBlending{1, 4}, both{2, 4}, nothing{3, 4};
constexpr MenuStep enable{0, 2}, disable{1, 2};
constexpr MenuStep start{0, 2}, stop{1, 2};

bool isBlack(Rgb c) {
  return near(c, colours::black, 12);
}

// Stops the animation with the space bar and returns the picture it stops on.
Image stopTurning(const Window& window) {
  window.key(' ');
  return window.stillPicture();
}

TEST(TextCube, GreenFacesWithBlueTextTurnInATxfCubeWindow) {
  const std::vector<std::string> runs[] = {{"39"}, {"39", "-sb", "Courier.txf"}};
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments.size() > 1 ? "-sb Courier.txf" : "no arguments");
    auto [app, window] = startWithBuiltFonts(arguments);
    EXPECT_EQ(window.title(), "txf cube");
    EXPECT_EQ(window.width(), 300);
    EXPECT_EQ(window.height(), 300);
    const Image first = window.waitForPicture(showsTextOnFaces);
    const auto faces = first.boundsIf(greenish);
    ASSERT_TRUE(faces);
    EXPECT_GT(first.countIf(greenish), 10000);
    const auto text = first.boundsIf(bluish);
    ASSERT_TRUE(text) << "no text";
    EXPECT_GT(first.countIf(bluish), 300);
    // The text lies on the faces.
    EXPECT_GE(text->x, faces->x);
    EXPECT_LE(text->right(), faces->right());
    EXPECT_GE(text->y, faces->y);
    EXPECT_LE(text->bottom(), faces->bottom());
    EXPECT_TRUE(pictureOtherThan(window, first) != first) << "the cube does not turn";
    EXPECT_EQ(app->errors(), "");
  }
}

TEST(TextCube, TheThreeDGlyphsRunFromRedAtTheBottomToBlueAtTheTop) {
  auto [app, window] = startWithBuiltFonts({"39"});
  // The "3D" glyphs have no green at all; the blue of the other faces' text has some.
  const auto gradient = [](Rgb c) { return c.g < 16 && (c.r > 100 || c.b > 100); };
  // Wait for the turn that shows the "3D" face square on, its glyphs centred.
  const Image picture = window.waitForPicture([&](const Image& image) {
    const auto box = image.boundsIf(gradient);
    return box && image.countIf(gradient) > 1000 && std::abs(box->x + box->right() - 300) < 16;
  });
  const auto box = picture.boundsIf(gradient);
  ASSERT_TRUE(box && picture.countIf(gradient) > 1000) << "the \"3D\" face never faced the eye";
  const int band = box->height / 5;
  const Rect bottom{box->x, box->bottom() - band, box->width, band};
  const Rect top{box->x, box->y, box->width, band};
  EXPECT_GT(picture.countIf(reddish, bottom), 5 * picture.countIf(bluish, bottom));
  EXPECT_GT(picture.countIf(bluish, top), 5 * picture.countIf(reddish, top));
  EXPECT_GT(picture.countIf(reddish, bottom), 50);
  EXPECT_GT(picture.countIf(bluish, top), 50);
}

TEST(TextCube, SpaceStopsAndStartsTheTurning) {
  auto [app, window] = startWithBuiltFonts({"39"});
  const Image stopped = stopTurning(window);
  EXPECT_TRUE(window.redrawn() == stopped);
  window.key(' ');
  EXPECT_TRUE(pictureOtherThan(window, stopped) != stopped);
  const Image stoppedAgain = stopTurning(window);
  EXPECT_FALSE(stoppedAgain.empty());
  EXPECT_TRUE(window.redrawn() == stoppedAgain);
}

// The cube turns a degree for every pixel the pointer moves sideways: a full
// turn shows the same picture, a quarter turn the same faces with other text.
TEST(TextCube, LeftDragTurnsTheCubeByThePixelsMoved) {
  auto [app, window] = startWithBuiltFonts({"39"});
  const Image before = stopTurning(window);
  const auto silhouette = [](const Image& image) {
    return image.countIf([](Rgb c) { return !isBlack(c); });
  };

  window.drag(1, 10, 150, 370, 150);
  const Image fullTurn = window.stillPicture();
  EXPECT_LT(fullTurn.differingPixels(before), 300);

  window.drag(1, 10, 150, 100, 150);
  const Image quarterTurn = window.stillPicture();
  EXPECT_NEAR(silhouette(quarterTurn), silhouette(before), 300);
  EXPECT_GT(quarterTurn.differingPixels(before), 2000);

  // Released with the animation off, the cube stays; with it on, it turns on.
  EXPECT_TRUE(window.redrawn() == quarterTurn);
  window.key(' ');
  window.drag(1, 10, 150, 190, 150);
  EXPECT_TRUE(keepsChanging(window));
}

// The minification filter shows in a small window, where the glyphs shrink.
// The font texture starts with GL's default filter (nearest mipmap linear):
// the GL_NEAREST set at start-up lands on another texture.
TEST(TextCube, FilteringMenuSetsTheMinificationFilter) {
  auto [app, window] = startWithBuiltFonts({"39"});
  stopTurning(window);
  const Image initial = resizedPicture(window, 120, 120);
  const Image withNearest = pictureAfterChoosing(*app, window, {filtering, nearest});
  ASSERT_FALSE(withNearest.empty());
  EXPECT_TRUE(withNearest != initial) << "GL_NEAREST changes nothing";
  EXPECT_TRUE(pictureAfterChoosing(*app, window, {filtering, nearestMipmapLinear}) == initial);
}

TEST(TextCube, AlphaMenuChoosesHowGlyphEdgesAreCut) {
  auto [app, window] = startWithBuiltFonts({"39"});
  const Image tested = stopTurning(window);
  const auto faces = tested.boundsIf(greenish);
  ASSERT_TRUE(faces);
  const auto blackOnFaces = [&](const Image& image) { return image.countIf(isBlack, *faces); };
  // Colours between the face's green and the text's blue: blended edges.
  const auto mixed = [](Rgb c) { return c.g > 60 && c.b > 110 && c.b < 200; };

  // Nothing: whole glyph rectangles, their empty texels black.
  const Image whole = pictureAfterChoosing(*app, window, {alpha, nothing});
  ASSERT_FALSE(whole.empty());
  EXPECT_GT(blackOnFaces(whole), blackOnFaces(tested) + 1000);

  const Image blended = pictureAfterChoosing(*app, window, {alpha, alphaBlending});
  ASSERT_FALSE(blended.empty());
  EXPECT_LT(blackOnFaces(blended), blackOnFaces(tested) + 50);
  EXPECT_GT(blended.countIf(mixed), tested.countIf(mixed) + 100);

  const Image testedAndBlended = pictureAfterChoosing(*app, window, {alpha, both});
  ASSERT_FALSE(testedAndBlended.empty());
  EXPECT_GT(testedAndBlended.countIf(mixed), tested.countIf(mixed) + 100);

  EXPECT_TRUE(pictureAfterChoosing(*app, window, {alpha, alphaTesting}) == tested);
}

// Without polygon offset the text lies exactly in its face's plane and loses
// most of the depth tests against it.
TEST(TextCube, PolygonOffsetMenuLiftsTheTextOffTheFaces) {
  auto [app, window] = startWithBuiltFonts({"39"});
  const Image lifted = stopTurning(window);
  const Image flat = pictureAfterChoosing(*app, window, {polygonOffset, disable});
  ASSERT_FALSE(flat.empty());
  EXPECT_LT(flat.countIf(bluish), lifted.countIf(bluish) / 2);
  EXPECT_TRUE(pictureAfterChoosing(*app, window, {polygonOffset, enable}) == lifted);
}

TEST(TextCube, AnimationMenuStopsAndStartsAndQuitEnds) {
  auto [app, window] = startWithBuiltFonts({"39"});
  ASSERT_TRUE(chooseFromMenu(*app, window, {animation, stop}));
  const Image stopped = window.stillPicture();
  ASSERT_FALSE(stopped.empty());
  EXPECT_TRUE(window.redrawn() == stopped);
  ASSERT_TRUE(chooseFromMenu(*app, window, {animation, start}));
  EXPECT_TRUE(pictureOtherThan(window, stopped) != stopped);
  ASSERT_TRUE(chooseFromMenu(*app, window, {quit}));
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status);
}

TEST(TextCube, OnlyTheExitKeysEndIt) {
  for (char key : {'\x1b', 'q', 'Q'}) {
    auto [app, window] = startWithBuiltFonts({"39"});
    // The blank stops the cube: once it stands still every key before it is handled.
    window.type("aAx1h? ");
    EXPECT_FALSE(window.stillPicture().empty());
    EXPECT_TRUE(app->running());
    window.key(key);
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << int(key) << ": " << describe(status);
  }
}

TEST(TextCube, AFontThatCannotBeReadEndsWithTheLoadersMessage) {
  const std::string directory = makeTestDirectory("fonts/cube-bad-font");
  writeBytes(directory + "/text.txf", {'t', 'x', 'f', ' ', 'f', 'o', 'n', 't'});
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"missing.txf", "file open failed."}, {"text.txf", "not a texture font file."}};
  for (const auto& c : cases) {
    auto app = App::start({"39", "-sb", c.name}, {directory, true, {}});
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 1) << describe(status);
    EXPECT_EQ(app->errors(), std::string("Problem loading ") + c.name + ", " + c.message + "\n");
  }
}

// Game mode cannot be had on the test's virtual X server: a full-screen window
// takes its place, without menus.
TEST(TextCube, FullScreenFallsBackToAFullScreenWindowWithoutMenus) {
  auto [app, window] = startWithBuiltFonts({"39", "-fullscreen"});
  const std::string fallback =
      "Game mode 640x480:16@60 is not possible here: using a full-screen window instead\n";
  EXPECT_TRUE(app->waitForErrors(fallback));
  EXPECT_EQ(app->errors(), fallback);
  EXPECT_EQ(window.title(), "txf cube");
  EXPECT_EQ(window.width(), 1280);
  EXPECT_EQ(window.height(), 1024);
  // The first frame may come before the window is made full screen.
  const auto filled = [](const Image& image) { return image.countIf(greenish) > 100000; };
  EXPECT_TRUE(filled(window.waitForPicture(filled)));
  // With the cube stopped, a still picture after the press shows it handled.
  window.key(' ');
  window.press(3, 640, 512);
  EXPECT_FALSE(window.stillPicture().empty());
  EXPECT_EQ(app->mappedWindows().size(), 1u);
  window.release(3, 640, 512);
  EXPECT_TRUE(app->running());
}

} // namespace
