// The raster glyphs, the character table lines and the bitmap font showcase's
// font and colour steps.
#include "common/character_table.h"
#include "common/raster_font.h"
#include "examples/lists_fonts/bitmap_font_tables.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A glyph drawn as rows of '#' and '.', top row first, as it looks on screen.
std::vector<std::string> picture(const RasterGlyph& glyph) {
  std::vector<std::string> rows;
  // Rows are stored bottom first, the order glBitmap reads them, so counting down gives the top
  // row first.
  for (int row = rasterGlyphHeight - 1; row >= 0; --row) {
    std::string line;
    // The highest bit is the leftmost pixel: 0xC3 becomes "##....##".
    for (int bit = 7; bit >= 0; --bit)
      line += (glyph[row] >> bit) & 1 ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

} // namespace

TEST(RasterFont, GlyphsReadTopDownAndLeftToRight) {
  // Q and J look different when mirrored or turned upside down, so a wrong row or bit order cannot
  // pass. The two empty rows at the end lie below the baseline.
  const std::vector<std::string> q = {"..####..", ".##..##.", "##....##", "##....##", "##....##",
                                      "##....##", "##....##", "##.##.##", "##.#####", ".##.###.",
                                      "..######", "........", "........"};
  const std::vector<std::string> j = {".....##.", ".....##.", ".....##.", ".....##.", ".....##.",
                                      ".....##.", ".....##.", ".....##.", "##...##.", "###.###.",
                                      ".#####..", "........", "........"};
  EXPECT_EQ(picture(*rasterGlyphFor('Q')), q);
  EXPECT_EQ(picture(*rasterGlyphFor('J')), j);
}

TEST(RasterFont, LettersAndSpaceOnly) {
  for (int code = 0; code < 128; ++code) {
    const RasterGlyph* glyph = rasterGlyphFor(static_cast<unsigned char>(code));
    // Space has a glyph without ink, not a null pointer, which is what codes without a glyph give,
    // lower-case letters included.
    if (code == ' ') {
      ASSERT_NE(glyph, nullptr);
      EXPECT_EQ(*glyph, RasterGlyph{});
    } else if (code >= 'A' && code <= 'Z') {
      ASSERT_NE(glyph, nullptr);
      // Compares addresses: the result points into the letter table and is no copy.
      EXPECT_EQ(glyph, &rasterLetters[code - 'A']);
      // Every letter stands on the baseline two rows up and has ink.
      EXPECT_EQ((*glyph)[0], 0) << char(code);
      EXPECT_EQ((*glyph)[1], 0) << char(code);
      EXPECT_NE((*glyph)[2], 0) << char(code);
    } else {
      EXPECT_EQ(glyph, nullptr) << code;
    }
  }
}

TEST(CharacterTable, CutsThePrintableCodesIntoLines) {
  // The codes run from 32 to 127, 96 in all: three lines of 32, the second starting at 64, '@'.
  const auto lines32 = characterTableLines(32);
  ASSERT_EQ(lines32.size(), 3u);
  EXPECT_EQ(lines32[0].substr(0, 4), " !\"#");
  EXPECT_EQ(lines32[1].front(), '@');
  EXPECT_EQ(lines32[2].back(), '\x7f');
  for (const auto& line : lines32)
    EXPECT_EQ(line.size(), 32u);

  // Three lines of 30 use up 90 codes; the last holds the remaining six, 122 to 127, and is not
  // padded.
  const auto lines30 = characterTableLines(30);
  ASSERT_EQ(lines30.size(), 4u);
  EXPECT_EQ(lines30[0].size(), 30u);
  EXPECT_EQ(lines30[3], "z{|}~\x7f");
}

TEST(BitmapFonts, FontStepsCycleThroughTheSevenFonts) {
  void* font = GLUT_BITMAP_TIMES_ROMAN_24;
  EXPECT_STREQ(bitmapFontName(font), "GLUT_BITMAP_TIMES_ROMAN_24");
  font = nextBitmapFont(font);
  EXPECT_EQ(font, GLUT_BITMAP_8_BY_13);
  EXPECT_STREQ(bitmapFontName(font), "GLUT_BITMAP_8_BY_13");
  EXPECT_EQ(nextBitmapFont(GLUT_BITMAP_HELVETICA_18), GLUT_BITMAP_9_BY_15);
  // One step is already taken. Six more must lead back to the start, and the check before each
  // shows that it is not reached sooner, so the cycle has exactly seven fonts.
  for (int i = 1; i < 7; ++i) {
    EXPECT_NE(font, GLUT_BITMAP_TIMES_ROMAN_24);
    font = nextBitmapFont(font);
  }
  EXPECT_EQ(font, GLUT_BITMAP_TIMES_ROMAN_24);

  // A font outside the cycle is returned unchanged, so stepping from it never enters the cycle.
  void* stroke = GLUT_STROKE_ROMAN;
  EXPECT_EQ(nextBitmapFont(stroke), stroke);
  EXPECT_STREQ(bitmapFontName(stroke), "Unknown");
}

TEST(BitmapFonts, ColourStepsStartAtRedAndWrap) {
  // 17 is the last index, so the step from it wraps to red at 0.
  EXPECT_EQ(nextColourIndex(17), 0);
  EXPECT_EQ(nextColourIndex(0), 1);
  const TextColour red = textColours[0];
  EXPECT_EQ(red.r, 1.0f);
  EXPECT_EQ(red.g, 0.0f);
  EXPECT_EQ(red.b, 0.0f);
  // Compared exactly: the table's value must round to the same float as this quotient.
  EXPECT_EQ(textColours[13].g, 238.0f / 255.0f); // the lighter cyan
  EXPECT_EQ(textColours[13].b, 238.0f / 255.0f);
  EXPECT_EQ(textColours[17].r, 205.0f / 255.0f); // the darker magenta
  EXPECT_EQ(textColours[17].g, 0.0f);
}
