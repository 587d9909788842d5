// Example 22: the checkerboard drawn at the lower-left corner and its zoomed
// copies painted under the dragged pointer.
#include "images_support.h"

#include <gtest/gtest.h>

using namespace harness;
using images_test::keyAndRedraw;
using images_test::startExample;

namespace {

constexpr int windowSize = 250;
// The board is 8 by 8 squares of 8 pixels each, so exactly half of its 64 x 64 pixels, 2048, are
// white.
constexpr int boardSize = 64;

// Everything but the board's own corner, where the copies land.
constexpr Rect awayFromBoard{boardSize, 0, windowSize - boardSize, windowSize};

// One motion event with a button held at (x, y): a single copy whose lower-left
// corner is the pointer.
void copyAt(const Window& window, int x, int y) {
  // The drag starts one pixel to the left because a motion event needs the pointer to move.
  window.drag(1, x - 1, y, x, y, 1);
}

// Bounding box of the white pixels from column 64 on, or nothing while no copy is there. White
// squares touch all four edges of a board, so the box gives the copy's full size although two of
// its corners are black. A copy starting left of column 64 would be measured too narrow.
std::optional<Rect> copiedWhite(const Image& picture) {
  return picture.bounds(colours::white, 8, awayFromBoard);
}

TEST(ImageCopyZoom, DrawsTheCheckerboardAtTheLowerLeftCorner) {
  auto [app, window] = startExample("22");
  EXPECT_EQ(window.width(), windowSize);
  EXPECT_EQ(window.height(), windowSize);
  const Image picture = window.stillPicture();

  struct Pixel {
    int x, y; // GL window coordinates
    Rgb colour;
  };
  // A pixel is white when x / 8 + y / 8 is odd: (56, 7) gives 7 + 0, white, and (63, 63) gives 7 +
  // 7, black. The last two lie just outside the board, on the background.
  const Pixel pixels[] = {{0, 0, colours::black},   {8, 0, colours::white},
                          {0, 8, colours::white},   {8, 8, colours::black},
                          {63, 63, colours::black}, {56, 7, colours::white},
                          {64, 0, colours::black},  {0, 64, colours::black}};
  for (const auto& p : pixels)
    EXPECT_TRUE(near(picture.atGl(p.x, p.y), p.colour))
        << "at (" << p.x << ", " << p.y << "): " << describe(picture.atGl(p.x, p.y));

  const auto white = picture.bounds(colours::white);
  ASSERT_TRUE(white.has_value());
  EXPECT_EQ(white->x, 0) << describe(*white);
  EXPECT_EQ(white->bottom(), windowSize) << describe(*white);
  EXPECT_EQ(white->width, boardSize) << describe(*white);
  EXPECT_EQ(white->height, boardSize) << describe(*white);
  EXPECT_EQ(picture.count(colours::white), boardSize * boardSize / 2);
  EXPECT_EQ(picture.count(colours::black) + picture.count(colours::white), windowSize * windowSize);
}

TEST(ImageCopyZoom, DragCopiesTheBoardUnderThePointerAtTheZoomFactor) {
  struct Case {
    const char* keys;
    int size; // of the copy, in pixels
  };
  // The factor starts at 1 and moves by 0.5 a key, so "zz" means 2.0 and 64 * 2 = 128 pixels.
  const Case cases[] = {{"", 64}, {"z", 96}, {"zz", 128}, {"Z", 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("keys \"") + c.keys + "\"");
    auto [app, window] = startExample("22");
    window.stillPicture();
    for (const char* key = c.keys; *key; ++key)
      keyAndRedraw(window, *key);

    // Even the largest copy fits here: it covers columns 100 to 227 and rows 22 to 149, clear of
    // both the board and the window's edges.
    constexpr int x = 100, y = 150;
    copyAt(window, x, y);
    // The copy's lower-left pixel is at the pointer; X counts rows downwards.
    const Rect expected{x, y - c.size, c.size, c.size};
    // The wait looks at the size only, so a copy of the right size in the wrong place is reported
    // by the position checks below.
    const Image picture = window.waitForPicture([&](const Image& image) {
      const auto box = copiedWhite(image);
      return box && box->width == expected.width && box->height == expected.height;
    });
    const auto box = copiedWhite(picture);
    ASSERT_TRUE(box.has_value()) << "no copy";
    EXPECT_EQ(box->x, expected.x) << describe(*box);
    EXPECT_EQ(box->y, expected.y) << describe(*box);
    EXPECT_EQ(box->width, expected.width) << describe(*box);
    EXPECT_EQ(box->height, expected.height) << describe(*box);
    // Scaling may shift the edges of squares a little, hence 2% of the area as tolerance: 4608
    // give or take 184 for the 96 pixel copy.
    EXPECT_NEAR(picture.count(colours::white, 8, awayFromBoard), c.size * c.size / 2,
                c.size * c.size / 50);
  }
}

TEST(ImageCopyZoom, ZoomKeysPrintTheNewFactorAndStopShrinkingAtAHalf) {
  auto [app, window] = startExample("22");
  struct Step {
    char key;
    const char* line;
  };
  // The steps share one running program, so each line depends on the factor left by the step
  // before. The second 'Z' still prints, but stays at 0.5.
  const Step steps[] = {{'Z', "zoomFactor is now  0.5\n"},  {'Z', "zoomFactor is now  0.5\n"},
                        {'z', "zoomFactor is now  1.0\n"},  {'z', "zoomFactor is now  1.5\n"},
                        {'z', "zoomFactor is now  2.0\n"},  {'z', "zoomFactor is now  2.5\n"},
                        {'r', "zoomFactor reset to 1.0\n"}, {'z', "zoomFactor is now  1.5\n"},
                        {'R', "zoomFactor reset to 1.0\n"}, {'Z', "zoomFactor is now  0.5\n"}};
  for (const auto& step : steps) {
    const std::size_t before = app->output().size();
    // Lines recur, so the earlier ones are counted before the key is sent. For the second 'Z' one
    // is already there, and only a second one ends the wait.
    const int seen = occurrences(app->output(), step.line);
    window.key(step.key);
    ASSERT_TRUE(app->waitForOutput(step.line, defaultTimeout, seen + 1))
        << "after " << step.key << ": " << app->outputSince(before);
    EXPECT_EQ(app->outputSince(before), step.line) << "after " << step.key;
  }
}

TEST(ImageCopyZoom, OtherKeysNeitherPrintNorRedraw) {
  auto [app, window] = startExample("22");
  window.stillPicture();
  copyAt(window, 120, 120);
  const Image withCopy =
      window.waitForPicture([](const Image& image) { return copiedWhite(image).has_value(); });
  const auto first = copiedWhite(withCopy);
  ASSERT_TRUE(first.has_value());

  const std::size_t printed = app->output().size();
  window.type("aAeoxs1 +-h?");
  // A redraw would wipe the first copy before or along with the second.
  copyAt(window, 180, 220);
  // Only the second copy reaches column 244. As it was requested after the keys, its arrival also
  // means that they have been handled.
  const Image withTwo = window.waitForPicture([](const Image& image) {
    const auto box = copiedWhite(image);
    return box && box->right() == 180 + boardSize;
  });
  const auto both = copiedWhite(withTwo);
  ASSERT_TRUE(both.has_value());
  // The first copy starts at column 120 and row 56, the second at 180 and 156, so the shared box
  // keeps the first one's left and top only if that copy survived.
  EXPECT_EQ(both->x, first->x) << describe(*both);
  EXPECT_EQ(both->y, first->y) << describe(*both);
  EXPECT_EQ(both->right(), 180 + boardSize) << describe(*both);
  EXPECT_EQ(app->outputSince(printed), "");
}

TEST(ImageCopyZoom, ResetRedrawsOnlyTheBoardAndTheZoomIsOneAgain) {
  for (const char key : {'r', 'R'}) {
    SCOPED_TRACE(std::string("key ") + key);
    auto [app, window] = startExample("22");
    const Image board = window.stillPicture();
    // Zooming to 1.5 first gives the reset something to undo: the last copy must be 64 pixels
    // wide, not 96.
    keyAndRedraw(window, 'z');
    copyAt(window, 100, 150);
    const Image zoomed =
        window.waitForPicture([](const Image& image) { return copiedWhite(image).has_value(); });
    ASSERT_TRUE(copiedWhite(zoomed).has_value());

    window.key(key);
    ASSERT_TRUE(app->waitForOutput("zoomFactor reset to 1.0\n"));
    // Only the reset's own redraw may wipe them: no expose is asked for here.
    EXPECT_EQ(window.waitForPicture([&](const Image& image) { return image == board; }), board)
        << "the copies are still there";

    copyAt(window, 100, 150);
    const Image copied =
        window.waitForPicture([](const Image& image) { return copiedWhite(image).has_value(); });
    const auto box = copiedWhite(copied);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->width, boardSize) << describe(*box);
    EXPECT_EQ(box->height, boardSize) << describe(*box);
  }
}

} // namespace
