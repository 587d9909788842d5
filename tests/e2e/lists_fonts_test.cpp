// Examples 20 (stroked font) and 21 (raster font) in real windows.
#include "lists_support.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string_view>

using namespace harness;
using lists::startExample;

namespace {

// A rectangle given in GL window coordinates (origin bottom-left), turned
// into the harness's top-left ones.
Rect glRect(const Image& picture, int x, int y, int width, int height) {
  return {x, picture.height() - y - height, width, height};
}

struct TextLine {
  std::string_view text;
  int x, y; // where the line starts, in GL window pixels
};

// Example 20: letters 10 x 20 pixels on a 16-pixel pitch. One pixel of slack
// around each cell for where the rasteriser puts a line on a cell's edge.
constexpr TextLine strokeLines[] = {{"A SPARE SERAPE APPEARS AS", 20, 60},
                                    {"APES PREPARE RARE PEPPERS", 20, 26}};

Rect strokeCell(const Image& picture, const TextLine& line, int i) {
  return glRect(picture, line.x + 16 * i - 1, line.y - 1, 12, 22);
}

} // namespace

TEST(StrokedFont, LettersStandInTheirCellsAndRepeatExactly) {
  auto [app, window] = startExample({"20"});
  EXPECT_EQ(window.width(), 440);
  EXPECT_EQ(window.height(), 120);
  const Image picture = window.stillPicture();

  int inCells = 0;
  for (const TextLine& line : strokeLines) {
    for (int i = 0; i < static_cast<int>(line.text.size()); ++i) {
      const char c = line.text[i];
      const Rect cell = strokeCell(picture, line, i);
      const int white = picture.count(colours::white, 60, cell);
      inCells += white;
      if (c == ' ') {
        EXPECT_EQ(white, 0) << "blank at " << i << " of " << line.text;
        continue;
      }
      EXPECT_GT(white, 40) << c << " at " << i << " of " << line.text;
      // The same list drawn again is the same picture, a pitch further on.
      const Rect firstCell = strokeCell(picture, line, static_cast<int>(line.text.find(c)));
      int different = 0;
      for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
          different +=
              picture.at(firstCell.x + x, firstCell.y + y) != picture.at(cell.x + x, cell.y + y);
      EXPECT_EQ(different, 0) << c << " at " << i << " of " << line.text;
    }
  }
  // Nothing outside the cells; the text is white on black.
  EXPECT_EQ(inCells, picture.count(colours::white, 60));
  EXPECT_EQ(picture.count(colours::white, 60) + picture.count(colours::black, 60), 440 * 120);
  // The lines start at (20, 60) and (20, 26) and end with the 25th letter.
  const auto top = picture.bounds(colours::white, 60, glRect(picture, 0, 50, 440, 70));
  const auto bottom = picture.bounds(colours::white, 60, glRect(picture, 0, 0, 440, 50));
  ASSERT_TRUE(top && bottom);
  for (const auto& [box, y] : {std::pair{*top, 60}, {*bottom, 26}}) {
    EXPECT_NEAR(box.x, 20, 1) << describe(box);
    EXPECT_NEAR(box.right(), 20 + 16 * 24 + 10, 1) << describe(box);
    EXPECT_NEAR(picture.height() - box.bottom(), y, 1) << describe(box);
    EXPECT_NEAR(box.height, 20, 1) << describe(box);
  }
  // E's middle bar reaches 4 of the cell's 5 units, A's reaches across (the
  // bar at y = 5 units, 70 pixels up, lands on the row below).
  const int middle = picture.height() - 1 - 69;
  EXPECT_TRUE(near(picture.at(20 + 16 * 6 + 9, middle), colours::black, 60)); // E of SPARE
  EXPECT_TRUE(near(picture.at(20 + 16 * 6 + 4, middle), colours::white, 60));
  EXPECT_TRUE(near(picture.at(20 + 9, middle), colours::white, 60)); // A
}

TEST(StrokedFont, SpaceRedrawsTheSamePicture) {
  auto [app, window] = startExample({"20"});
  const Image before = window.stillPicture();
  const int frames = window.frames();
  window.key(' ');
  ASSERT_TRUE(window.waitForFrames(frames));
  EXPECT_EQ(window.stillPicture().differingPixels(before), 0);
}

TEST(RasterFont, BitmapsMatchTheGlyphTable) {
  auto [app, window] = startExample({"21"});
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 100);
  EXPECT_EQ(g.y, 100);
  EXPECT_EQ(g.width, 300);
  EXPECT_EQ(g.height, 100);
  EXPECT_EQ(lists::rasterPangramErrors(window.stillPicture()), 0);
}

TEST(RasterFont, TheQOfQuickAsDrawn) {
  auto [app, window] = startExample({"21"});
  const Image picture = window.stillPicture();
  // The fifth character of the first line, top row first, with the two blank
  // columns before the next letter.
  constexpr std::string_view q[] = {"..####....", ".##..##...", "##....##..", "##....##..",
                                    "##....##..", "##....##..", "##....##..", "##.##.##..",
                                    "##.#####..", ".##.###...", "..######..", "..........",
                                    ".........."};
  for (int row = 0; row < 13; ++row) {
    std::string drawn;
    for (int column = 0; column < 10; ++column)
      drawn += picture.atGl(60 + column, 58 + 12 - row) == colours::white ? '#' : '.';
    EXPECT_EQ(drawn, q[row]) << "row " << row << " from the top";
  }
}
