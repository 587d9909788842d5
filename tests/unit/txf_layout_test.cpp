// Text layout: line breaks, tabs, wrapping, alignment, line metrics, the ink
// box, hit testing, missing codes and ill-formed UTF-8, all on small fonts
// made in memory; and, in a GL context, drawing that puts the atlas on the
// screen texel for texel.
#include "txf/txf_layout.h"
#include "txf_drawing.h"
#include "txf_layout_fixture.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace txf_fixture;
using namespace txf_layout_fixture;

namespace {

// Lower-case letters, space, hyphen and '?' advancing 10, a combining acute
// accent advancing 10 too (so that it shows where a line breaks), and five
// ideographs advancing 20.
constexpr int acute = 0x301;
const char* const ideographs = "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94";
FontPtr textFont() {
  std::vector<Glyph> glyphs;
  for (int code = 'a'; code <= 'z'; ++code)
    glyphs.push_back(glyph(code));
  glyphs.push_back(glyph(' ', 10, 0, 0, 0));
  glyphs.push_back(glyph('-'));
  glyphs.push_back(glyph('?'));
  glyphs.push_back(glyph(acute, 10, 4, 3, 2, 9));
  for (const int code : {0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94})
    glyphs.push_back(glyph(code, 20, 18, 14, 1, -2));
  return gridFont(glyphs);
}

// Pen positions of the glyphs of line k.
std::vector<GLfloat> glyphXs(const TxfLayout& layout, std::size_t k) {
  const TxfLayoutLine& line = layout.lines()[k];
  std::vector<GLfloat> xs;
  for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i)
    xs.push_back(layout.glyphs()[static_cast<std::size_t>(i)].x);
  return xs;
}

} // namespace

TEST(TxfLayoutLines, BreakAtLineFeedsAndTheOtherMandatoryBreaks) {
  const FontPtr font = textFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  struct Line {
    int begin, end, textEnd;
  };
  const struct {
    const char* name;
    std::string text;
    std::vector<Line> lines;
  } cases[] = {
      {"empty", "", {{0, 0, 0}}},
      {"one line", "ab", {{0, 2, 2}}},
      {"line feed", "ab\ncd", {{0, 3, 2}, {3, 5, 5}}},
      {"CR LF is one break", "ab\r\ncd", {{0, 4, 2}, {4, 6, 6}}},
      {"lone CR", "ab\rcd", {{0, 3, 2}, {3, 5, 5}}},
      {"LF CR is two", "\n\r", {{0, 1, 0}, {1, 2, 1}, {2, 2, 2}}},
      {"CR, then CR LF", "a\r\r\nb", {{0, 2, 1}, {2, 4, 2}, {4, 5, 5}}},
      {"empty line between", "a\n\nb", {{0, 2, 1}, {2, 3, 2}, {3, 4, 4}}},
      {"break at the end opens a line", "ab\n", {{0, 3, 2}, {3, 3, 3}}},
      {"line separator U+2028",
       "a\xE2\x80\xA8"
       "b",
       {{0, 4, 1}, {4, 5, 5}}},
      {"form feed and NEL",
       "a\x0C"
       "b\xC2\x85"
       "c",
       {{0, 2, 1}, {2, 5, 3}, {5, 6, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text);
    expectWellFormed(layout);
    ASSERT_EQ(layout.lines().size(), c.lines.size());
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      EXPECT_EQ(layout.lines()[k].begin, c.lines[k].begin) << k;
      EXPECT_EQ(layout.lines()[k].end, c.lines[k].end) << k;
      EXPECT_EQ(layout.lines()[k].textEnd, c.lines[k].textEnd) << k;
      EXPECT_EQ(layout.lines()[k].x, 0.0f) << k;
    }
    // Breaks are neither glyphs nor quads.
    for (const TxfLayoutGlyph& g : layout.glyphs())
      EXPECT_TRUE(g.code >= 'a' && g.code <= 'z') << g.code;
    EXPECT_EQ(txfLayoutQuadCount(layout), layout.glyphs().size());
  }
}

TEST(TxfLayoutLines, LineHeightIsTheFontsExtentTimesTheSpacing) {
  const FontPtr font = textFont(); // ascent 10, descent 3
  ASSERT_TRUE(font) << txfLoadFailure;
  const std::string text = "a\nb\nc\nd";
  const struct {
    GLfloat spacing;
    GLfloat lineHeight;
    std::vector<GLfloat> baselines; // each rounded to a whole texel
  } cases[] = {
      {1.2f, 15.6f, {0, -16, -31, -47}},
      {1.0f, 13.0f, {0, -13, -26, -39}},
      {2.5f, 32.5f, {0, -33, -65, -98}},
      {0.0f, 15.6f, {0, -16, -31, -47}},  // not a spacing: the default
      {-3.0f, 15.6f, {0, -16, -31, -47}}, // nor is this
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spacing);
    TxfLayoutOptions options;
    options.lineSpacing = c.spacing;
    const TxfLayout layout = layOut(*font, text, options);
    expectWellFormed(layout);
    EXPECT_FLOAT_EQ(layout.lineHeight(), c.lineHeight);
    ASSERT_EQ(layout.lines().size(), c.baselines.size());
    for (std::size_t k = 0; k < c.baselines.size(); ++k)
      EXPECT_EQ(layout.lines()[k].baseline, c.baselines[k]) << k;
    // The box: half the leading above the ascent, one line height a line.
    const GLfloat halfLeading = (c.lineHeight - 13) / 2;
    EXPECT_FLOAT_EQ(layout.box().top, 10 + halfLeading);
    EXPECT_FLOAT_EQ(layout.box().height(), 4 * c.lineHeight);
    EXPECT_EQ(layout.box().left, 0.0f);
    EXPECT_EQ(layout.box().right, 10.0f);
  }
}

TEST(TxfLayoutLines, TabsMoveToTheNextStop) {
  const FontPtr font = textFont(); // a space advances 10
  ASSERT_TRUE(font) << txfLoadFailure;
  const struct {
    const char* name;
    std::string text;
    int tabWidth;
    GLfloat lastX; // of the text's last glyph
  } cases[] = {
      {"from the line's start", "\tb", 8, 80},
      {"from inside the first stop", "a\tb", 8, 80},
      {"from a stop, to the next one", "aaaaaaaa\tb", 8, 160},
      {"two tabs", "a\t\tb", 8, 160},
      {"narrower stops", "aaa\tb", 2, 40},
      {"below one space: one space", "a\tb", 0, 20},
      {"counted from each line's start", "aaaaaaaaaaaa\na\tb", 8, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TxfLayoutOptions options;
    options.tabWidth = c.tabWidth;
    const TxfLayout layout = layOut(*font, c.text, options);
    expectWellFormed(layout);
    EXPECT_EQ(layout.glyphs().back().x, c.lastX);
    for (const TxfLayoutGlyph& g : layout.glyphs()) {
      if (g.code == '\t') {
        EXPECT_EQ(g.glyph, nullptr);
      }
    }
  }
  // With no space glyph, the stops are counted in what a space is drawn with.
  const FontPtr questions = gridFont({glyph('a'), glyph('b'), glyph('?', 7)});
  ASSERT_TRUE(questions) << txfLoadFailure;
  EXPECT_EQ(layOut(*questions, "a\tb").glyphs().back().x, 56.0f);
  const FontPtr bare = gridFont({glyph('a'), glyph('b')});
  ASSERT_TRUE(bare) << txfLoadFailure;
  EXPECT_EQ(layOut(*bare, "a\tb").glyphs().back().x, 10.0f);
}

TEST(TxfLayoutWrapping, BreaksWhereUnicodeAllowsAndWordsWhereTheyMust) {
  const FontPtr font = textFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const std::string e = "e\xCC\x81"; // e and a combining acute: one grapheme cluster
  const struct {
    const char* name;
    std::string text;
    GLfloat width;
    std::vector<std::string> lines;
    std::vector<GLfloat> widths;
  } cases[] = {
      {"at spaces", "aaa bbb ccc", 75, {"aaa bbb ", "ccc"}, {70, 30}},
      {"a word that just fits", "aaa bbb ccc", 70, {"aaa bbb ", "ccc"}, {70, 30}},
      {"a word a texel too wide", "aaa bbb ccc", 69, {"aaa ", "bbb ", "ccc"}, {30, 30, 30}},
      {"spaces hang past the width", "aaa      bbb", 50, {"aaa      ", "bbb"}, {30, 30}},
      {"after hyphens", "well-known fact", 70, {"well-", "known ", "fact"}, {50, 50, 40}},
      {"between ideographs",
       ideographs,
       50,
       {"\xE4\xB8\x80\xE4\xBA\x8C", "\xE4\xB8\x89\xE5\x9B\x9B", "\xE4\xBA\x94"},
       {40, 40, 20}},
      {"an overlong word between characters",
       "abcdefghij",
       35,
       {"abc", "def", "ghi", "j"},
       {30, 30, 30, 10}},
      {"an overlong word after a short one",
       "ab abcdefgh",
       50,
       {"ab ", "abcde", "fgh"},
       {20, 50, 30}},
      {"an overlong word after a line feed",
       "ab\nabcdefgh",
       50,
       {"ab", "abcde", "fgh"},
       {20, 50, 30}},
      // The accent is drawn over its e, with no advance of its own.
      {"a grapheme cluster stays whole", "abc" + e + "f", 35, {"abc", e + "f"}, {30, 20}},
      {"a glyph wider than the width", "ab", 5, {"a", "b"}, {10, 10}},
      {"line feeds still break",
       "aaa bbb\nccc ddd",
       50,
       {"aaa ", "bbb", "ccc ", "ddd"},
       {30, 30, 30, 30}},
      {"after a tab", "aaaa bb\tc", 50, {"aaaa ", "bb\t", "c"}, {40, 20, 10}},
      // No break before ')', so the wrap comes before the tab; ')' is drawn as '?'.
      {"a tab moved to the next line finds its stop anew",
       "aaaaaaaaa \t)",
       95,
       {"aaaaaaaaa ", "\t)"},
       {90, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text, wrappedAt(c.width));
    expectWellFormed(layout);
    EXPECT_EQ(lineTexts(layout, c.text), c.lines);
    EXPECT_EQ(lineWidths(layout), c.widths);
    EXPECT_EQ(layout.box().right, c.width);
    // Every line starts at its left edge, and the spaces ending it draw
    // nothing (the ones inside draw their glyph, empty here).
    for (std::size_t k = 0; k < layout.lines().size(); ++k) {
      const TxfLayoutLine& line = layout.lines()[k];
      ASSERT_GT(line.glyphCount, 0) << k;
      EXPECT_EQ(glyphXs(layout, k).front(), 0.0f) << k;
      bool ending = true;
      for (int i = line.firstGlyph + line.glyphCount; i-- > line.firstGlyph;) {
        const TxfLayoutGlyph& g = layout.glyphs()[static_cast<std::size_t>(i)];
        ending = ending && (g.code == ' ' || g.code == '\t');
        EXPECT_EQ(g.glyph == nullptr, ending || g.code == '\t') << g.offset;
      }
    }
  }
}

TEST(TxfLayoutAlignment, PlacesLinesInTheBoxOnWholeTexels) {
  const FontPtr font = textFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const struct {
    const char* name;
    std::string text;
    TxfLayoutOptions options;
    GLfloat boxWidth;
    std::vector<GLfloat> lineXs, widths;
  } cases[] = {
      // Widths 60, 40 (trailing spaces left out) and 90: the widest makes the box.
      {"left", "aaa bb\nabcd  \nddddddddd", {}, 90, {0, 0, 0}, {60, 40, 90}},
      {"centre", "aaa bb\nabcd  \nddddddddd", {0, TxfAlign::centre}, 90, {15, 25, 0}, {60, 40, 90}},
      {"right", "aaa bb\nabcd  \nddddddddd", {0, TxfAlign::right}, 90, {30, 50, 0}, {60, 40, 90}},
      {"justified without a width is left",
       "aaa bb\nabcd  \nddddddddd",
       {0, TxfAlign::justified},
       90,
       {0, 0, 0},
       {60, 40, 90}},
      {"centre of an odd room rounds down", "a\nbb", {0, TxfAlign::centre}, 20, {5, 0}, {10, 20}},
      {"right in a wrapping width",
       "a b c dd",
       wrappedAt(61, TxfAlign::right),
       61,
       {11, 41},
       {50, 20}},
      {"a line wider than the box starts at its left",
       "ab",
       wrappedAt(5, TxfAlign::right),
       5,
       {0, 0},
       {10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text, c.options);
    expectWellFormed(layout);
    EXPECT_EQ(layout.box().right, c.boxWidth);
    std::vector<GLfloat> xs;
    for (std::size_t k = 0; k < layout.lines().size(); ++k) {
      xs.push_back(layout.lines()[k].x);
      EXPECT_EQ(glyphXs(layout, k).front(), layout.lines()[k].x) << k;
    }
    EXPECT_EQ(xs, c.lineXs);
    EXPECT_EQ(lineWidths(layout), c.widths);
  }

  // Justified: the spaces of a wrapped line share the room in whole texels,
  // the last space reaching the edge; the paragraph's last line stays left.
  const TxfLayout justified = layOut(*font, "a b c dd", wrappedAt(61, TxfAlign::justified));
  expectWellFormed(justified);
  ASSERT_EQ(justified.lines().size(), 2u);
  EXPECT_EQ(glyphXs(justified, 0), (std::vector<GLfloat>{0, 10, 25, 35, 51, 61}));
  EXPECT_EQ(justified.lines()[0].width, 61.0f);
  EXPECT_EQ(glyphXs(justified, 1), (std::vector<GLfloat>{0, 10}));
  EXPECT_EQ(justified.lines()[1].width, 20.0f);
}

TEST(TxfLayoutInk, IsTheUnionOfTheGlyphRectanglesDrawn) {
  // 'A' reaches left of its pen position, 'g' below the baseline; the space is
  // a 4 x 4 rectangle of ink, to show that spaces ending a line draw nothing.
  const FontPtr font = gridFont(
      {glyph('A', 10, 8, 10, -1, 0), glyph('g', 9, 7, 8, 0, -3), glyph(' ', 5, 4, 4, 0, 0)});
  ASSERT_TRUE(font) << txfLoadFailure;
  const struct {
    const char* name;
    std::string text;
    TxfBox ink;
    std::size_t quads;
  } cases[] = {
      {"one line", "Ag", {-1, -3, 17, 10}, 2},
      {"spaces inside count", "A A", {-1, 0, 22, 10}, 3},
      {"spaces ending the line do not", " A  ", {0, 0, 12, 10}, 2},
      {"two lines", "A\ng", {-1, -19, 7, 10}, 2},
      {"nothing drawn", "", {0, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text);
    const TxfBox& ink = layout.ink();
    EXPECT_EQ(ink.left, c.ink.left);
    EXPECT_EQ(ink.bottom, c.ink.bottom);
    EXPECT_EQ(ink.right, c.ink.right);
    EXPECT_EQ(ink.top, c.ink.top);
    EXPECT_EQ(txfLayoutQuadCount(layout), c.quads);
  }
}

TEST(TxfLayoutHitTesting, OffsetsAndPenPositionsRoundTrip) {
  const FontPtr font = textFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  // Wrapped at 40: "ab " | "cd" (line feed) | "ef " | "ghi".
  const std::string text = "ab cd\nef ghi";
  const TxfLayout layout = layOut(*font, text, wrappedAt(40));
  expectWellFormed(layout);
  ASSERT_EQ(lineTexts(layout, text), (std::vector<std::string>{"ab ", "cd", "ef ", "ghi"}));

  // Every caret: before each code, and at the end of the lines that do not
  // wrap (the end of a wrapped line is the start of the next).
  const struct {
    int offset;
    TxfPoint pen;
  } carets[] = {{0, {0, 0}},     {1, {10, 0}},    {2, {20, 0}},   {3, {0, -16}},  {4, {10, -16}},
                {5, {20, -16}},  {6, {0, -31}},   {7, {10, -31}}, {8, {20, -31}}, {9, {0, -47}},
                {10, {10, -47}}, {11, {20, -47}}, {12, {30, -47}}};
  for (const auto& caret : carets) {
    SCOPED_TRACE(caret.offset);
    const TxfPoint pen = txfLayoutPenAt(layout, caret.offset);
    EXPECT_EQ(pen.x, caret.pen.x);
    EXPECT_EQ(pen.y, caret.pen.y);
    EXPECT_EQ(txfLayoutOffsetAt(layout, pen.x, pen.y), caret.offset);
    EXPECT_EQ(txfLayoutOffsetAt(layout, pen.x + 4, pen.y + 5), caret.offset);
  }

  const struct {
    const char* name;
    GLfloat x, y;
    int offset;
  } points[] = {
      {"nearer the glyph's start", 14, 3, 1},
      {"nearer its end", 16, 3, 2},
      {"left of a line", -50, -16, 3},
      {"right of a line that breaks", 500, -16, 5},
      {"right of a wrapped line: before its hanging space", 500, 0, 2},
      {"above the box", 5, 400, 0},
      {"below the box", 500, -400, 12},
      // Line 0's band ends 4.3 below its baseline, line 1's begins 4.7 above
      // its own (baselines rounded to whole texels); between, line 1's.
      {"just inside line 0's band", 0, -4.2f, 0},
      {"just below it", 0, -4.4f, 3},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(txfLayoutOffsetAt(layout, p.x, p.y), p.offset);
  }

  EXPECT_EQ(txfLayoutLineAt(layout, 0), 0);
  EXPECT_EQ(txfLayoutLineAt(layout, 5), 1); // the line feed
  EXPECT_EQ(txfLayoutLineAt(layout, 6), 2);
  EXPECT_EQ(txfLayoutLineAt(layout, 12), 3);
  EXPECT_EQ(txfLayoutLineAt(layout, -3), 0);
  EXPECT_EQ(txfLayoutLineAt(layout, 99), 3);
  EXPECT_EQ(txfLayoutPenAt(layout, 99).x, 30.0f);
  EXPECT_EQ(txfLayoutPenAt(layout, -3).x, 0.0f);
}

TEST(TxfLayoutHitTesting, OffsetsInsideCodesAndBreaksGoToTheirCaret) {
  const FontPtr font = textFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  // "a", an ideograph (3 bytes), "b", CR LF, "c".
  const std::string text = "a\xE4\xB8\x80"
                           "b\r\nc";
  const TxfLayout layout = layOut(*font, text);
  expectWellFormed(layout);
  const struct {
    int offset;
    GLfloat x, y;
  } cases[] = {{1, 10, 0}, {2, 10, 0}, {3, 10, 0},  {4, 30, 0},
               {5, 40, 0}, {6, 40, 0}, {7, 0, -16}, {8, 10, -16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(txfLayoutPenAt(layout, c.offset).x, c.x);
    EXPECT_EQ(txfLayoutPenAt(layout, c.offset).y, c.y);
  }
  EXPECT_EQ(txfLayoutOffsetAt(layout, 12, 0), 1);
  EXPECT_EQ(txfLayoutOffsetAt(layout, 41, 0), 5); // before the break, not inside it
  // Alignment moves the carets with the text.
  const TxfLayout centred = layOut(*font, "ab\nabcd", {0, TxfAlign::centre});
  EXPECT_EQ(txfLayoutPenAt(centred, 0).x, 10.0f);
  EXPECT_EQ(txfLayoutPenAt(centred, 2).x, 30.0f);
  EXPECT_EQ(txfLayoutOffsetAt(centred, 0, 0), 0);
  EXPECT_EQ(txfLayoutOffsetAt(centred, 26, 0), 2);
}

TEST(TxfLayoutCodes, MissingAndIllFormedCodesAsDrawTxfUtf8TextHasThem) {
  constexpr int R = 0xFFFD;
  struct Code {
    int code, offset, length, drawnAs; // drawnAs: the glyph's code, or 0 for none
  };
  // 'b' falls back to 'B' inside the range up to 'z'; U+00E9 and U+1F600 (above
  // every font's range) are in no font here.
  const std::string text("A\xC3\xA9"
                         "bB\xE2\x82"
                         "A\xF0\x9F\x98\x80\xC0",
                         13);
  const struct {
    const char* name;
    std::vector<int> fontCodes;
    std::vector<Code> codes;
  } cases[] = {
      {"U+FFFD glyph",
       {'A', 'B', 'z', '?', R},
       {{'A', 0, 1, 'A'},
        {0xE9, 1, 2, R},
        {'b', 3, 1, 'B'},
        {'B', 4, 1, 'B'},
        {R, 5, 2, R},
        {'A', 7, 1, 'A'},
        {0x1F600, 8, 4, R},
        {R, 12, 1, R}}},
      {"question mark",
       {'A', 'B', 'z', '?'},
       {{'A', 0, 1, 'A'},
        {0xE9, 1, 2, '?'},
        {'b', 3, 1, 'B'},
        {'B', 4, 1, 'B'},
        {R, 5, 2, '?'},
        {'A', 7, 1, 'A'},
        {0x1F600, 8, 4, '?'},
        {R, 12, 1, '?'}}},
      {"neither: skipped, no advance",
       {'A', 'B', 'z'},
       {{'A', 0, 1, 'A'},
        {0xE9, 1, 2, 0},
        {'b', 3, 1, 'B'},
        {'B', 4, 1, 'B'},
        {R, 5, 2, 0},
        {'A', 7, 1, 'A'},
        {0x1F600, 8, 4, 0},
        {R, 12, 1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Glyph> glyphs;
    for (std::size_t i = 0; i < c.fontCodes.size(); ++i)
      glyphs.push_back(glyph(c.fontCodes[i], 5 + static_cast<int>(i)));
    const FontPtr font = gridFont(glyphs);
    ASSERT_TRUE(font) << txfLoadFailure;
    const TxfLayout layout = layOut(*font, text);
    expectWellFormed(layout);
    ASSERT_EQ(layout.glyphs().size(), c.codes.size());
    GLfloat pen = 0;
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      SCOPED_TRACE(i);
      const TxfLayoutGlyph& g = layout.glyphs()[i];
      EXPECT_EQ(g.code, c.codes[i].code);
      EXPECT_EQ(g.offset, c.codes[i].offset);
      EXPECT_EQ(g.length, c.codes[i].length);
      const TxfGlyph* drawn = c.codes[i].drawnAs ? recordOf(*font, c.codes[i].drawnAs) : nullptr;
      EXPECT_EQ(g.glyph, drawn);
      EXPECT_EQ(g.advance, drawn ? drawn->advance : 0);
      EXPECT_EQ(g.x, pen);
      pen += g.advance;
    }
    // The same width as the measuring call gives.
    int width = 0, ascent = 0, descent = 0;
    measureTxfUtf8Text(font.get(), text.data(), static_cast<int>(text.size()), &width, &ascent,
                       &descent);
    EXPECT_EQ(layout.lines()[0].width, GLfloat(width));
  }
  EXPECT_TRUE(layOutTxfText(nullptr, "a", 1).lines().empty());
  const FontPtr font = textFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  for (const int length : {0, -5}) {
    const TxfLayout empty = layOutTxfText(font.get(), "abc", length);
    EXPECT_EQ(empty.lines().size(), 1u);
    EXPECT_TRUE(empty.glyphs().empty());
  }
}

TEST(TxfLayoutVertices, FourCornersAGlyphOnExactTexelEdges) {
  // A power-of-two atlas, whose reciprocal is exact, and one of 48 x 24; 'a'
  // at column 10, row 4, 'b' at column 20, row 8.
  for (const int width : {64, 48}) {
    SCOPED_TRACE(width);
    const int height = width / 2;
    FontFile file = fontWith(
        {{'a', 6, 5, -1, -2, 8, 10, 4}, {'b', 3, 4, 0, 1, 6, 20, 8}, {' ', 0, 0, 0, 0, 4, 30, 0}},
        width, height);
    const std::vector<std::uint8_t> bytes = file.bytes();
    const FontPtr font(readTxfMemory(bytes.data(), bytes.size()));
    ASSERT_TRUE(font) << txfLoadFailure;
    const TxfLayout layout = layOut(*font, "a b\nb");
    ASSERT_EQ(txfLayoutQuadCount(layout), 3u); // the space has no rectangle
    const auto s = [&](int column) { return static_cast<GLfloat>(column) / GLfloat(width); };
    const auto t = [&](int row) { return static_cast<GLfloat>(row) / GLfloat(height); };
    const TxfVertex expected[] = {
        {-1, -2, s(10), t(4)}, {5, -2, s(16), t(4)},   {5, 3, s(16), t(9)},
        {-1, 3, s(10), t(9)},  {12, 1, s(20), t(8)},   {15, 1, s(23), t(8)},
        {15, 5, s(23), t(12)}, {12, 5, s(20), t(12)},  {0, -15, s(20), t(8)},
        {3, -15, s(23), t(8)}, {3, -11, s(23), t(12)}, {0, -11, s(20), t(12)},
    };
    std::vector<TxfVertex> out(16, TxfVertex{-7, -7, -7, -7});
    ASSERT_EQ(writeTxfLayoutVertices(layout, out.data(), 100), 3u);
    for (std::size_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(out[i].x, expected[i].x);
      EXPECT_EQ(out[i].y, expected[i].y);
      EXPECT_EQ(out[i].s, expected[i].s);
      EXPECT_EQ(out[i].t, expected[i].t);
    }
    // A short array takes the first quads, and nothing is written past them.
    std::vector<TxfVertex> few(8, TxfVertex{-7, -7, -7, -7});
    EXPECT_EQ(writeTxfLayoutVertices(layout, few.data(), 1), 1u);
    EXPECT_EQ(few[3].x, -1.0f);
    EXPECT_EQ(few[4].x, -7.0f);
    EXPECT_EQ(writeTxfLayoutVertices(layout, few.data(), 0), 0u);
  }
}

namespace {

// A font whose atlas is noise, so that a texel landing one place off shows:
// eight glyphs of different sizes, advancing past their rectangles.
FontPtr noiseFont(std::vector<std::uint8_t>& atlas) {
  std::mt19937 random(20);
  atlas.resize(256 * 256);
  for (std::uint8_t& texel : atlas)
    texel = static_cast<std::uint8_t>(random() % 256);
  std::vector<Glyph> glyphs;
  for (int i = 0; i < 8; ++i)
    glyphs.push_back(glyph('a' + i, 11 + i % 3, 7 + i % 4, 9 + i % 5, i % 2, -(i % 3)));
  return gridFont(glyphs, atlas);
}

std::vector<GLubyte> redChannel(int size) {
  std::vector<GLubyte> pixels(static_cast<std::size_t>(size) * size);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size, size, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The window as it must look with the layout's glyphs copied from the atlas
// texel for texel, the layout origin at window pixel (x, y).
std::vector<GLubyte> atlasCopied(const TxfLayout& layout, const std::vector<std::uint8_t>& atlas,
                                 int x, int y, int size) {
  std::vector<GLubyte> pixels(static_cast<std::size_t>(size) * size, 0);
  for (const TxfLayoutGlyph& g : layout.glyphs()) {
    if (!g.glyph)
      continue;
    const TxfGlyph& r = *g.glyph;
    const int left = x + static_cast<int>(g.x) + r.xOffset;
    const int bottom = y + static_cast<int>(g.y) + r.yOffset;
    for (int row = 0; row < r.height; ++row) {
      for (int column = 0; column < r.width; ++column)
        pixels[static_cast<std::size_t>((bottom + row) * size + left + column)] =
            atlas[static_cast<std::size_t>((r.y + row) * 256 + r.x + column)];
    }
  }
  return pixels;
}

int differing(const std::vector<GLubyte>& a, const std::vector<GLubyte>& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    count += a[i] != b[i];
  return count;
}

} // namespace

TEST(TxfLayoutDrawing, ReproducesTheAtlasTexelForTexel) {
  std::vector<std::uint8_t> atlas;
  const FontPtr font = noiseFont(atlas);
  ASSERT_TRUE(font) << txfLoadFailure;
  constexpr int size = txf_drawing::windowSize;
  // Three lines 15.6 apart, centred with odd room: every offset must still
  // come out in whole texels.
  const TxfLayout layout = layOut(*font, "abcd\nefgh\nbad", {0, TxfAlign::centre});
  ASSERT_EQ(layout.lines().size(), 3u);
  for (const GLint filter : {GL_NEAREST, GL_LINEAR}) {
    SCOPED_TRACE(filter == GL_NEAREST ? "GL_NEAREST" : "GL_LINEAR");
    drawInPixels(*font, size, harness::colours::black, filter);
    // Eight bits a texel whatever the driver makes of GL_INTENSITY4, and the
    // texel itself as the pixel.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, 256, 256, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 atlas.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_BLEND);
    glTranslatef(9, 90, 0);
    drawTxfLayout(layout);
    GLfloat matrix[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_EQ(matrix[12], 9.0f); // placed by the matrix, which it leaves alone
    EXPECT_EQ(matrix[13], 90.0f);
    const std::vector<GLubyte> expected = atlasCopied(layout, atlas, 9, 90, size);
    EXPECT_EQ(differing(redChannel(size), expected), 0);

    // The glyph quads of txf.h, half a texel in, shift the picture by a texel
    // with GL_NEAREST and blur it with GL_LINEAR: the comparison sees that.
    const TxfLayout line = layOut(*font, "abcd");
    txf_fixture::usePixelView(size, size);
    glTranslatef(9, 90, 0);
    drawTxfUtf8Text(font.get(), "abcd", 4);
    EXPECT_GT(differing(redChannel(size), atlasCopied(line, atlas, 9, 90, size)), 100);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfLayoutDrawing, SendsTheGlyphsDrawTxfUtf8TextSendsWhereItSends) {
  // A font with U+FFFD, so missing codes are drawn too.
  const FontPtr font = gridFont({glyph('A', 9, 6, 7, -1, -2), glyph('B', 7, 5, 8, 0, 0),
                                 glyph('z', 6, 4, 4, 1, 1), glyph(0xFFFD, 8, 6, 6, 1, 0)});
  ASSERT_TRUE(font) << txfLoadFailure;
  txf_drawing::prepare(*font);
  for (const std::string text : {"AB", "zA\xC3\xA9"
                                       "bB"}) {
    SCOPED_TRACE(text);
    const TxfLayout layout = layOut(*font, text);
    auto at = [](const std::function<void()>& draw) {
      glLoadIdentity();
      glTranslatef(4, 60, 0);
      return txf_drawing::drawnQuads(draw);
    };
    const auto expected = at([&] { drawTxfUtf8Text(font.get(), text.data(), int(text.size())); });
    const auto drawn = at([&] { drawTxfLayout(layout); });
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(drawn[i].x, expected[i].x);
      EXPECT_EQ(drawn[i].y, expected[i].y);
      // The same glyph, on its texel edges instead of half a texel in.
      EXPECT_EQ(drawn[i].s, expected[i].s - 0.5f / 256);
      EXPECT_EQ(drawn[i].t, expected[i].t - 0.5f / 256);
    }
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfLayoutNumbers, WidthsAreSummedExactlyAndStopAtTheLargestInt) {
  const FontPtr font = gridFont({glyph('W', 99), glyph(' ', 5, 0, 0, 0), glyph('a')});
  ASSERT_TRUE(font) << txfLoadFailure;
  // A million W: 99,000,000 texels, where float sums drift (98,521,664).
  const std::string wide(1000000, 'W');
  const TxfLayout layout = layOut(*font, wide);
  EXPECT_EQ(layout.lines()[0].width, 99000000.0f);
  EXPECT_EQ(layout.glyphs().back().x, 98999901.0f);
  // Tab stops a billion spaces apart take the pen past the largest int: it
  // stops there, and so does the width.
  TxfLayoutOptions farTabs;
  farTabs.tabWidth = 1000000000;
  const TxfLayout far = layOut(*font, "a\taW", farTabs);
  ASSERT_EQ(far.glyphs().size(), 4u);
  EXPECT_EQ(far.glyphs()[2].x, GLfloat(txfMaxLineAdvance));
  EXPECT_EQ(far.glyphs()[3].x, GLfloat(txfMaxLineAdvance));
  EXPECT_EQ(far.lines()[0].width, GLfloat(txfMaxLineAdvance));
  EXPECT_EQ(txfLayoutPenAt(far, 4).x, GLfloat(txfMaxLineAdvance));
}

TEST(TxfLayoutNumbers, CaretsComeBackFromTheirLineHoweverCloseTheLines) {
  // Descent 0 as in PLIB's fonts, and descent 3: below (ascent - descent) /
  // (ascent + descent), the top of a line's band used to lie more than a line
  // above its baseline, so a caret's own pen hit the next line.
  for (const int descent : {0, 3}) {
    FontFile file = fontWith({glyph('a'), glyph('b'), glyph(' ', 10, 0, 0, 0)}, 256, 256);
    file.descent = descent;
    const std::vector<std::uint8_t> bytes = file.bytes();
    const FontPtr font(readTxfMemory(bytes.data(), bytes.size()));
    ASSERT_TRUE(font) << txfLoadFailure;
    for (const GLfloat spacing : {0.08f, 0.3f, 0.5f, 0.7f, 0.99f, 1.0f, 1.2f, 3.0f}) {
      SCOPED_TRACE(::testing::Message() << "descent " << descent << ", spacing " << spacing);
      TxfLayoutOptions options = wrappedAt(35);
      options.lineSpacing = spacing;
      const std::string text = "ab ab ba\nab\nba ab";
      const TxfLayout layout = layOut(*font, text, options);
      expectWellFormed(layout);
      ASSERT_EQ(layout.lines().size(), 6u);
      int carets = 0;
      for (int offset = 0; offset <= layout.length(); ++offset) {
        const TxfPoint pen = txfLayoutPenAt(layout, offset);
        const int line = txfLayoutLineAt(layout, offset);
        const bool wrappedEnd = offset == layout.lines()[line].textEnd &&
                                offset == layout.lines()[line].end &&
                                line + 1 < static_cast<int>(layout.lines().size());
        if (offset > layout.lines()[line].textEnd || wrappedEnd)
          continue; // inside a line break, or the next line's start
        // Lines 0.08 x 10 apart share whole-texel baselines: nothing tells them
        // apart.
        if (spacing * 10 < 1 && line > 0)
          continue;
        EXPECT_EQ(txfLayoutOffsetAt(layout, pen.x, pen.y), offset) << offset;
        ++carets;
      }
      EXPECT_GE(carets, 3);
    }
  }
}

TEST(TxfLayoutNumbers, AnyFloatInTheOptionsGivesTheDocumentedLayout) {
  const FontPtr font = textFont(); // ascent 10, descent 3
  ASSERT_TRUE(font) << txfLoadFailure;
  constexpr GLfloat inf = std::numeric_limits<GLfloat>::infinity();
  const GLfloat nan = std::numeric_limits<GLfloat>::quiet_NaN();
  const struct {
    const char* name;
    GLfloat maxWidth, lineSpacing;
    std::size_t lines;
    GLfloat lineHeight, boxWidth;
  } cases[] = {
      {"NaN width and spacing: no wrap, 1.2", nan, nan, 1, 15.6f, 110},
      {"infinite ones", inf, inf, 1, 15.6f, 110},
      {"negative ones", -inf, -2, 1, 15.6f, 110},
      // The space hangs at the end of the fifth line.
      {"the smallest width: a cluster a line", 1e-45f, 1, 10, 13, 1e-45f},
      {"a huge width", 3e38f, 1, 1, 13, 3e38f},
      {"a huge spacing: the line height stops", 0, 3e38f, 1, txfMaxLineHeight, 110},
      {"a tiny spacing", 0, 1e-38f, 1, 13e-38f, 110},
  };
  const std::string text = "abcde fghij";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TxfLayoutOptions options;
    options.maxWidth = c.maxWidth;
    options.lineSpacing = c.lineSpacing;
    options.align = TxfAlign::centre;
    const TxfLayout layout = layOut(*font, text, options);
    expectWellFormed(layout);
    EXPECT_EQ(layout.lines().size(), c.lines);
    EXPECT_FLOAT_EQ(layout.lineHeight(), c.lineHeight);
    EXPECT_EQ(layout.box().right, c.boxWidth);
    for (const GLfloat value : {layout.box().top, layout.box().bottom, layout.ink().left,
                                layout.ink().right, layout.lines().back().baseline})
      EXPECT_TRUE(std::isfinite(value)) << value;
  }
  // Three lines of a huge spacing: baselines a line height apart, a box of
  // three.
  TxfLayoutOptions huge;
  huge.lineSpacing = 3e38f;
  const TxfLayout tall = layOut(*font, "a\nb\nc", huge);
  EXPECT_EQ(tall.lines()[2].baseline, -2 * txfMaxLineHeight);
  EXPECT_FLOAT_EQ(tall.box().height(), 3 * txfMaxLineHeight);
  EXPECT_EQ(txfLayoutOffsetAt(tall, 0, tall.lines()[2].baseline), 4);
  // Directions out of range are left to right; hit tests at NaN give a caret.
  TxfLayoutOptions odd;
  odd.direction = static_cast<TxfDirection>(7);
  EXPECT_FALSE(layOut(*font, "ab", odd).lines()[0].rightToLeft);
  const TxfLayout plain = layOut(*font, "ab");
  const int atNaN = txfLayoutOffsetAt(plain, nan, nan);
  EXPECT_TRUE(atNaN >= 0 && atNaN <= 2);
}
