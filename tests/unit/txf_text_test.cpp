// Glyph lookup with its case fallback and fatal end, and measuring text with
// colour escapes, exactly however long it is. None of this needs a GL context.
#include "txf_fixture.h"

#include <climits>

using namespace txf_fixture;

namespace {

// 'A' (advance 9), 'B' (7) and 'z' (5): lower-case 'a' to 'y' lie inside the
// code range without glyphs of their own.
FontPtr lettersFont() {
  return load(fontWith(
      {{65, 8, 10, 0, 0, 9, 0, 0}, {66, 6, 10, 0, 0, 7, 10, 0}, {122, 5, 6, 0, 0, 5, 20, 0}}));
}

const char* const missingMessage = "txf: tried to access unavailable font character ";

// The two measuring calls, which count widths alike.
const struct {
  const char* name;
  void (*measure)(const TxfFont*, const char*, int, int*, int*, int*);
} measureCalls[] = {{"bytes", measureTxfText}, {"UTF-8", measureTxfUtf8Text}};

} // namespace

TEST(TxfLookup, FindsGlyphsAndFallsBackToTheOtherCase) {
  const FontPtr font = lettersFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  EXPECT_EQ(findTxfQuad(font.get(), 'A'), &font->quads[0]);
  EXPECT_EQ(findTxfQuad(font.get(), 'z'), &font->quads[2]);
  EXPECT_EQ(findTxfQuad(font.get(), 'a'), &font->quads[0]);
  EXPECT_EQ(findTxfQuad(font.get(), 'b'), &font->quads[1]);
  EXPECT_EQ(findTxfQuad(font.get(), 'Z'), &font->quads[2]);
}

TEST(TxfLookup, HasGlyphExactlyWhereTheLookupFindsOne) {
  const FontPtr font = lettersFont(); // 'A', 'B', 'z'
  const FontPtr upper = load(fontWith({{65, 8, 10, 0, 0, 9, 0, 0}, {90, 8, 10, 0, 0, 9, 10, 0}}));
  ASSERT_TRUE(font && upper) << txfLoadFailure;
  const struct {
    const TxfFont* font;
    int code;
    bool has;
  } cases[] = {
      {font.get(), 'A', true},     {font.get(), 'z', true},
      {font.get(), 'a', true},                               // the other case, inside the range
      {font.get(), 'Z', true},     {font.get(), 'c', false}, // neither case
      {font.get(), '[', false},                              // not a letter
      {font.get(), '@', false},                              // below the range
      {font.get(), 0xFFFD, false}, {font.get(), -23, false},
      {upper.get(), 'a', false}, // 'A' is there, 'a' outside the range
      {nullptr, 'A', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(hasTxfGlyph(c.font, c.code), c.has);
    if (c.has) {
      EXPECT_NE(findTxfQuad(c.font, c.code), nullptr);
    }
  }
}

TEST(TxfLookupDeathTest, MissingGlyphIsFatal) {
  const FontPtr font = lettersFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  // In range, but neither case has a glyph.
  EXPECT_DEATH(findTxfQuad(font.get(), 'c'), std::string(missingMessage) + "\"c\" \\(99\\)");
  // Not a letter: no fallback.
  EXPECT_DEATH(findTxfQuad(font.get(), '['), std::string(missingMessage) + "\"\\[\" \\(91\\)");
  // Byte 0xE9 as a signed character: below every code, shown as a blank.
  EXPECT_DEATH(drawTxfText(font.get(), "\xE9", 1), std::string(missingMessage) + "\" \" \\(-23\\)");
}

TEST(TxfLookupDeathTest, NoCaseFallbackOutsideTheCodeRange) {
  const FontPtr upper = load(fontWith({{65, 8, 10, 0, 0, 9, 0, 0}, {90, 8, 10, 0, 0, 9, 10, 0}}));
  ASSERT_TRUE(upper) << txfLoadFailure;
  EXPECT_EQ(findTxfQuad(upper.get(), 'Z'), &upper->quads[1]);
  EXPECT_DEATH(findTxfQuad(upper.get(), 'a'), std::string(missingMessage) + "\"a\" \\(97\\)");
}

TEST(TxfMeasure, SumsAdvancesAndSkipsEscapes) {
  const FontPtr font = lettersFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const struct {
    const char* name;
    std::string text;
    int width;
  } cases[] = {
      {"plain", "AB", 16},
      {"fallback", "ab", 16},
      {"M", std::string("\x1bM\xff\x00\x00", 5) + "AB", 16},
      {"T", std::string("\x1bT\xff\x00\x00\x00\x00\xff", 8) + "AB", 16},
      {"L between", "A" + std::string("\x1bL\x01\x02\x03\x04\x05\x06", 8) + "B", 16},
      {"F",
       std::string("\x1b"
                   "F"
                   "AAAABBBBzzzz",
                   14) +
           "z",
       5},
      {"ESC before a character",
       "\x1b"
       "AB",
       16},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int width = -1, ascent = -1, descent = -1;
    measureTxfText(font.get(), c.text.data(), static_cast<int>(c.text.size()), &width, &ascent,
                   &descent);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(ascent, 10);
    EXPECT_EQ(descent, 3);
  }
}

TEST(TxfMeasure, EscapeCutOffByTheLengthEndsTheText) {
  const FontPtr font = lettersFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  // The bytes after the length are never looked at, even when an escape
  // needs them.
  const char text[] = "A\x1bT\xff\x00";
  int width = 0, ascent = 0, descent = 0;
  measureTxfText(font.get(), text, 4, &width, &ascent, &descent);
  EXPECT_EQ(width, 9);
  measureTxfText(font.get(), text, 2, &width, &ascent, &descent);
  EXPECT_EQ(width, 9);
}

// Both measuring calls, with every choice of outputs left null: the others
// get what a call with all three gets, and a null width skips the text, so a
// glyph the font lacks is not looked up at all.
TEST(TxfMeasure, NullOutputsAreValuesNotWanted) {
  const FontPtr font = lettersFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  for (const auto& call : measureCalls) {
    for (int wanted = 0; wanted < 8; ++wanted) {
      SCOPED_TRACE(std::string(call.name) + ", outputs wanted " + std::to_string(wanted));
      int values[3] = {-1, -1, -1}; // width, ascent, descent
      int* outputs[3];
      for (int i = 0; i < 3; ++i)
        outputs[i] = wanted & (1 << i) ? &values[i] : nullptr;
      call.measure(font.get(), "AB", 2, outputs[0], outputs[1], outputs[2]);
      const int expected[3] = {16, 10, 3};
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(values[i], outputs[i] ? expected[i] : -1) << "output " << i;
      // 'c' is in the code range without a glyph in either case.
      if (!outputs[0])
        call.measure(font.get(), "c", 1, nullptr, outputs[1], outputs[2]);
    }
  }
}

// Both measuring calls sum a long text's advances exactly, and cut a width
// beyond the range of int to INT_MAX or INT_MIN: a sum in floats loses texels
// past 2^24 (a million 'W' came to 98,521,664), and one in ints wraps to a
// negative width. The sum itself may pass the range and come back into it.
TEST(TxfMeasure, LongTextsMeasureExactlyAndSaturate) {
  // 'W' moves 99 texels on, 'b' 100 back.
  const FontPtr font =
      load(fontWith({{'W', 8, 10, 0, 0, 99, 0, 0}, {'b', 6, 10, 0, 0, -100, 10, 0}}));
  ASSERT_TRUE(font) << txfLoadFailure;
  const std::string millionW(1000000, 'W'), manyW(22000000, 'W'), manyB(22000000, 'b');
  const struct {
    const char* name;
    std::string text;
    int width;
  } cases[] = {
      {"a million W", millionW, 99000000},
      {"22 million W", manyW, INT_MAX},
      {"22 million b", manyB, INT_MIN},
      {"out of range and back", manyW + manyB, 22000000 * (99 - 100)},
  };
  for (const auto& call : measureCalls)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(call.name) + ", " + c.name);
      int width = 0, ascent = 0, descent = 0;
      call.measure(font.get(), c.text.data(), static_cast<int>(c.text.size()), &width, &ascent,
                   &descent);
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(ascent, 10);
    }
}
