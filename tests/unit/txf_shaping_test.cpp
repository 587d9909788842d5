// Text that reads right: composed and decomposed letters, marks over their
// bases, invisible codes and soft hyphens, carets at cluster boundaries,
// right-to-left text in visual order with mirrored brackets, Arabic joining
// forms, and carets across direction changes; the layout and the UTF-8
// calls of txf.h showing the same glyphs; on small fonts made in memory, and
// on the text font the build makes.
#include "txf/layout/txf_shaping.h"
#include "txf/txf_layout.h"
#include "txf_drawing.h"
#include "txf_layout_fixture.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace txf_fixture;
using namespace txf_layout_fixture;

namespace {

constexpr int R = 0xFFFD;

// Letters advancing 10 (ink 8 x 8 from x 1; 'E' and 'l' 12 high), ';', a
// space, '-', '(', ')', digits, 'é'; combining marks advancing 0 with their
// ink left of their origin, as fonts draw them over the glyph before; invisible
// codes that have glyphs, which must not show; Hebrew letters and points;
// Arabic letters with some of their joining forms and the lam-alef; U+FFFD.
FontPtr shapingFont() {
  std::vector<Glyph> glyphs;
  for (int code = 'a'; code <= 'z'; ++code)
    glyphs.push_back(glyph(code, 10, 8, code == 'l' ? 12 : 8));
  for (const int code : {int('E'), int(';'), int('-'), int('('), int(')'), int('0'), int('1'),
                         int('2'), int('3'), 0xE9})
    glyphs.push_back(glyph(code, 10, 8, code == 'E' ? 12 : 8));
  glyphs.push_back(glyph(' ', 10, 1, 1, 0)); // with a texel of ink, so that both calls draw it
  for (const int mark : {0x300, 0x301, 0x302})
    glyphs.push_back(glyph(mark, 0, 4, 3, -6, 9));
  glyphs.push_back(glyph(0x323, 0, 2, 2, -6, -4)); // dot below
  glyphs.push_back(glyph(0x5B4, 0, 2, 2, -6, -4)); // hiriq, below
  glyphs.push_back(glyph(0x64E, 0, 4, 2, -6, 10)); // fatha, above
  for (const int invisible : {0xAD, 0x200B, 0x200D, 0x2060, 0xFE0F, 0xFEFF})
    glyphs.push_back(glyph(invisible, 10));
  for (int code = 0x5D0; code <= 0x5D4; ++code) // alef to he
    glyphs.push_back(glyph(code));
  for (const int code : {0x627, 0x628, 0x62A, 0x644})
    glyphs.push_back(glyph(code));
  for (int code = 0xFE8D; code <= 0xFE98; ++code) // alef, beh, teh forms
    glyphs.push_back(glyph(code, code - 0xFE80));
  for (int code = 0xFEDD; code <= 0xFEE0; ++code) // lam forms
    glyphs.push_back(glyph(code, code - 0xFEC0));
  for (const int code : {0xFEFB, 0xFEFC}) // lam-alef, isolated and final
    glyphs.push_back(glyph(code, 15));
  glyphs.push_back(glyph(R, 12));
  return gridFont(glyphs);
}

struct Placed {
  int code, offset, length;
  GLfloat x, y;
  bool drawn;
};

std::vector<Placed> placed(const TxfLayout& layout) {
  std::vector<Placed> all;
  for (const TxfLayoutGlyph& g : layout.glyphs())
    all.push_back({g.code, g.offset, g.length, g.x, g.y, g.glyph != nullptr});
  return all;
}

bool operator==(const Placed& a, const Placed& b) {
  return a.code == b.code && a.offset == b.offset && a.length == b.length && a.x == b.x &&
         a.y == b.y && a.drawn == b.drawn;
}

std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << std::hex << "U+" << p.code << std::dec << " @" << p.offset << "+" << p.length
             << " (" << p.x << ", " << p.y << ")" << (p.drawn ? "" : " not drawn");
}

// The codes drawn on line k, left to right on the screen.
std::vector<int> shownCodes(const TxfLayout& layout, std::size_t k = 0) {
  const TxfLayoutLine& line = layout.lines()[k];
  std::vector<const TxfLayoutGlyph*> shown;
  for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
    const TxfLayoutGlyph& g = layout.glyphs()[static_cast<std::size_t>(i)];
    if (g.glyph && g.length > 0)
      shown.push_back(&g);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const TxfLayoutGlyph* a, const TxfLayoutGlyph* b) { return a->x < b->x; });
  std::vector<int> codes;
  for (const TxfLayoutGlyph* g : shown)
    codes.push_back(g->code);
  return codes;
}

TxfLayoutOptions inDirection(TxfDirection direction, TxfAlign align = TxfAlign::start) {
  TxfLayoutOptions options;
  options.direction = direction;
  options.align = align;
  return options;
}

} // namespace

TEST(TxfShapingClusters, ComposedFormsAndMarksOverTheirBases) {
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const std::string acute = "\xCC\x81", grave = "\xCC\x80", dotBelow = "\xCC\xA3";
  // Over 'x' (ink 1 to 9, 0 to 8) a mark 4 wide is centred at x 5: drawn from
  // 9 (its ink 6 left of that); above, at its own height 9, a texel (a
  // sixteenth of the extent 13, rounded) clear of the base's top.
  const struct {
    const char* name;
    std::string text;
    std::vector<Placed> glyphs;
  } cases[] = {
      {"decomposed e and acute: the font's é", "e" + acute, {{0xE9, 0, 3, 0, 0, true}}},
      {"precomposed é as it is", "\xC3\xA9", {{0xE9, 0, 2, 0, 0, true}}},
      {"a mark with no composed form, over its base",
       "x" + acute,
       {{'x', 0, 3, 0, 0, true}, {0x301, 0, 0, 9, 0, true}}},
      {"a composed code the font lacks: its decomposition (á as a and acute)",
       "a" + acute,
       {{'a', 0, 3, 0, 0, true}, {0x301, 0, 0, 9, 0, true}}},
      {"over a tall base, raised clear of it (ĺ as l and acute)",
       "l" + acute,
       {{'l', 0, 3, 0, 0, true}, {0x301, 0, 0, 9, 4, true}}},
      {"stacked above",
       "x" + grave + acute,
       {{'x', 0, 5, 0, 0, true}, {0x300, 0, 0, 9, 0, true}, {0x301, 0, 0, 9, 4, true}}},
      {"below, at its own depth clear of the base",
       "x" + dotBelow,
       {{'x', 0, 3, 0, 0, true}, {0x323, 0, 0, 10, 0, true}}},
      {"a mark without a glyph: the base alone, no U+FFFD",
       "x\xCC\x84"
       "a",
       {{'x', 0, 3, 0, 0, true}, {'a', 3, 1, 10, 0, true}}},
      {"a singleton: the Greek question mark is ';'",
       "a\xCD\xBE",
       {{'a', 0, 1, 0, 0, true}, {';', 1, 2, 10, 0, true}}},
      {"an ill-formed sequence takes the mark as any base does",
       "\xE2\x82" + acute,
       {{R, 0, 4, 0, 0, true}, {0x301, 0, 0, 9, 0, true}}},
      {"a mark that begins a line stands for itself",
       acute + "a",
       {{0x301, 0, 2, 0, 0, true}, {'a', 2, 1, 0, 0, true}}},
      {"one replacement for a cluster the font lacks (a flag)",
       "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
       "b",
       {{'a', 0, 1, 0, 0, true}, {0x1F1EB, 1, 8, 10, 0, true}, {'b', 9, 1, 22, 0, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text);
    expectWellFormed(layout);
    EXPECT_EQ(placed(layout), c.glyphs);
  }
}

TEST(TxfShapingClusters, CaretsAndHitsStandAtClusterBoundaries) {
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  // "cafe" with a decomposed acute, " x" with a dot below: clusters at bytes
  // 0, 1, 2, 3, 6, 7, 10.
  const std::string text = "cafe\xCC\x81 x\xCC\xA3";
  const TxfLayout layout = layOut(*font, text);
  expectWellFormed(layout);
  const struct {
    int offset;
    GLfloat x;
  } carets[] = {{0, 0},  {1, 10}, {2, 20}, {3, 30}, {4, 30},
                {5, 30}, {6, 40}, {7, 50}, {9, 50}, {10, 60}};
  for (const auto& c : carets) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(txfLayoutPenAt(layout, c.offset).x, c.x);
  }
  // A click just after the é gives the caret after its accent, not between.
  EXPECT_EQ(txfLayoutOffsetAt(layout, 41, 0), 6);
  EXPECT_EQ(txfLayoutOffsetAt(layout, 34, 0), 3);
  EXPECT_EQ(txfLayoutOffsetAt(layout, 58, 0), 10);
}

TEST(TxfShapingInvisible, TakeNoRoomAndDrawNothingThoughTheFontHasGlyphs) {
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"soft hyphen", "ab\xC2\xAD"
                      "cd"},
      {"zero-width space", "ab\xE2\x80\x8B"
                           "cd"},
      {"zero-width joiner", "ab\xE2\x80\x8D"
                            "cd"},
      {"word joiner", "ab\xE2\x81\xA0"
                      "cd"},
      {"byte order mark", "\xEF\xBB\xBF"
                          "abcd"},
      {"variation selector", "ab\xEF\xB8\x8F"
                             "cd"},
      {"direction marks", "ab\xE2\x80\x8E\xE2\x80\x8F"
                          "cd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text);
    expectWellFormed(layout);
    EXPECT_EQ(layout.lines()[0].width, 40.0f);
    EXPECT_EQ(txfLayoutQuadCount(layout), 4u);
    EXPECT_EQ(shownCodes(layout), (std::vector<int>{'a', 'b', 'c', 'd'}));
    int width = 0;
    measureTxfUtf8Text(font.get(), c.text.data(), static_cast<int>(c.text.size()), &width, nullptr,
                       nullptr);
    EXPECT_EQ(width, 40);
  }
}

TEST(TxfShapingInvisible, ASoftHyphenShowsOnlyWhereItsLineBreaks) {
  const FontPtr font = shapingFont(); // '-' advances 10, as the letters do
  ASSERT_TRUE(font) << txfLoadFailure;
  const std::string text = "ab cdef\xC2\xADghij";
  const struct {
    GLfloat width;
    std::vector<std::string> lines;
    std::vector<GLfloat> widths;
    std::vector<std::vector<int>> shown;
  } cases[] = {
      {200, {text}, {110}, {{'a', 'b', ' ', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}}},
      // "cdef-" fits in 50: the hyphen ends the line; it never stands alone.
      {70,
       {"ab ", "cdef\xC2\xAD", "ghij"},
       {20, 50, 40},
       {{'a', 'b'}, {'c', 'd', 'e', 'f', '-'}, {'g', 'h', 'i', 'j'}}},
      {100,
       {"ab cdef\xC2\xAD", "ghij"},
       {80, 40},
       {{'a', 'b', ' ', 'c', 'd', 'e', 'f', '-'}, {'g', 'h', 'i', 'j'}}},
      // With the hyphen "cdef-" would be 50: broken between letters instead,
      // with no hyphen.
      {45,
       {"ab ", "cdef\xC2\xAD", "ghij"},
       {20, 40, 40},
       {{'a', 'b'}, {'c', 'd', 'e', 'f'}, {'g', 'h', 'i', 'j'}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const TxfLayout layout = layOut(*font, text, wrappedAt(c.width));
    expectWellFormed(layout);
    EXPECT_EQ(lineTexts(layout, text), c.lines);
    EXPECT_EQ(lineWidths(layout), c.widths);
    ASSERT_EQ(layout.lines().size(), c.shown.size());
    for (std::size_t k = 0; k < c.shown.size(); ++k)
      EXPECT_EQ(shownCodes(layout, k), c.shown[k]) << k;
  }
}

TEST(TxfShapingBidi, RightToLeftTextInVisualOrder) {
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  constexpr int alef = 0x5D0, bet = 0x5D1, gimel = 0x5D2, dalet = 0x5D3;
  const std::string hebrew = "\xD7\x90\xD7\x91\xD7\x92"; // alef bet gimel
  const struct {
    const char* name;
    std::string text;
    TxfDirection direction;
    std::vector<int> shown;
    bool rightToLeft;
  } cases[] = {
      {"a Hebrew phrase inside English",
       "ab " + hebrew + " cd",
       TxfDirection::leftToRight,
       {'a', 'b', ' ', gimel, bet, alef, ' ', 'c', 'd'},
       false},
      {"brackets round it stay with the English",
       "ab (" + hebrew + ") cd",
       TxfDirection::leftToRight,
       {'a', 'b', ' ', '(', gimel, bet, alef, ')', ' ', 'c', 'd'},
       false},
      {"brackets in a right-to-left paragraph are mirrored",
       "\xD7\x90\xD7\x91 (\xD7\x92\xD7\x93)",
       TxfDirection::automatic,
       {'(', dalet, gimel, ')', ' ', bet, alef},
       true},
      {"numbers read left to right inside",
       hebrew + " 123",
       TxfDirection::automatic,
       {'1', '2', '3', ' ', gimel, bet, alef},
       true},
      {"the first strong letter decides",
       "ab " + hebrew,
       TxfDirection::automatic,
       {'a', 'b', ' ', gimel, bet, alef},
       false},
      {"plain text in a right-to-left paragraph",
       "ab cd!",
       TxfDirection::rightToLeft,
       {'!', 'a', 'b', ' ', 'c', 'd'},
       true},
      {"marks stay with their letters",
       "\xD7\x90\xD6\xB4\xD7\x91",
       TxfDirection::automatic,
       {bet, alef},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text, inDirection(c.direction));
    expectWellFormed(layout);
    EXPECT_EQ(shownCodes(layout), c.shown);
    EXPECT_EQ(layout.lines()[0].rightToLeft, c.rightToLeft);
    // The line covers its width from its left edge, whatever the order.
    GLfloat left = 1e9f, right = -1e9f;
    for (const TxfLayoutGlyph& g : layout.glyphs()) {
      left = std::min(left, g.x);
      right = std::max(right, g.x + g.advance);
    }
    EXPECT_EQ(left, layout.lines()[0].x);
    EXPECT_EQ(right - left, layout.lines()[0].width);
  }
  // The hiriq is drawn under its alef (shown second, at 10), its ink a texel
  // clear of the alef's.
  const TxfLayout pointed = layOut(*font, "\xD7\x90\xD6\xB4\xD7\x91", {});
  ASSERT_EQ(pointed.glyphs().size(), 3u);
  const TxfLayoutGlyph& hiriq = pointed.glyphs()[1];
  EXPECT_EQ(hiriq.code, 0x5B4);
  EXPECT_EQ(pointed.glyphs()[0].x, 10.0f);
  EXPECT_EQ(hiriq.x, 20.0f); // centred: ink at 14 to 16 under the alef's 11 to 19
  ASSERT_TRUE(hiriq.glyph);
  EXPECT_LE(hiriq.y + hiriq.glyph->yOffset + hiriq.glyph->height, -1.0f);
}

TEST(TxfShapingBidi, RightToLeftParagraphsAlignFromTheRight) {
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  // Two paragraphs, 30 and 50 wide: Hebrew, then English.
  const std::string text = "\xD7\x90\xD7\x91\xD7\x92\nabcde";
  const struct {
    const char* name;
    TxfDirection direction;
    TxfAlign align;
    std::vector<GLfloat> xs;
  } cases[] = {
      {"left to right: start is the left", TxfDirection::leftToRight, TxfAlign::start, {0, 0}},
      {"each paragraph's own: Hebrew from the right",
       TxfDirection::automatic,
       TxfAlign::start,
       {20, 0}},
      {"end is the other side", TxfDirection::automatic, TxfAlign::end, {0, 0}},
      {"left is left", TxfDirection::automatic, TxfAlign::left, {0, 0}},
      {"right is right", TxfDirection::automatic, TxfAlign::right, {20, 0}},
      {"every paragraph right to left", TxfDirection::rightToLeft, TxfAlign::start, {20, 0}},
      {"an unknown alignment is start",
       TxfDirection::automatic,
       static_cast<TxfAlign>(99),
       {20, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, text, inDirection(c.direction, c.align));
    expectWellFormed(layout);
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_EQ(layout.lines()[0].x, c.xs[0]);
    EXPECT_EQ(layout.lines()[1].x, c.xs[1]);
  }
  // Justified, a wrapped right-to-left line fills the width and the last one
  // stands on the right.
  TxfLayoutOptions justified = inDirection(TxfDirection::automatic, TxfAlign::justified);
  justified.maxWidth = 55;
  const TxfLayout layout = layOut(*font, "\xD7\x90 \xD7\x91 \xD7\x92 \xD7\x93", justified);
  ASSERT_EQ(layout.lines().size(), 2u);
  EXPECT_EQ(layout.lines()[0].x, 0.0f);
  EXPECT_EQ(layout.lines()[0].width, 55.0f);
  EXPECT_EQ(layout.lines()[1].x, 45.0f);
}

TEST(TxfShapingBidi, CaretsInTextOrderAcrossDirectionChanges) {
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  // Between runs of two levels a caret stands with the lower one, the run of
  // the paragraph's direction; at a line's start and end, on the paragraph's
  // starting and ending edges.
  const struct {
    const char* name;
    std::string text;
    TxfDirection direction;
    std::vector<std::pair<int, GLfloat>> carets;
  } cases[] = {
      // Shown "ab " then bet alef, then " cd".
      {"Hebrew inside English",
       "ab \xD7\x90\xD7\x91 cd",
       TxfDirection::leftToRight,
       {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {5, 40}, {7, 50}, {8, 60}, {9, 70}, {10, 80}}},
      // Shown "ab" then " " bet alef, from the right: alef at 40.
      {"English inside Hebrew",
       "\xD7\x90\xD7\x91 ab",
       TxfDirection::automatic,
       {{0, 50}, {2, 40}, {4, 30}, {5, 20}, {6, 10}, {7, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text, inDirection(c.direction));
    expectWellFormed(layout);
    for (const auto& [offset, x] : c.carets) {
      SCOPED_TRACE(offset);
      EXPECT_EQ(txfLayoutPenAt(layout, offset).x, x);
      EXPECT_EQ(txfLayoutOffsetAt(layout, x, 0), offset);
      EXPECT_EQ(txfLayoutOffsetAt(layout, x + 3, 2), offset);
    }
  }
}

TEST(TxfShapingArabic, LettersTakeTheirJoiningForms) {
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const std::string alef = "\xD8\xA7", beh = "\xD8\xA8", teh = "\xD8\xAA", lam = "\xD9\x84";
  const struct {
    const char* name;
    std::string text;
    std::vector<int> shown; // left to right
  } cases[] = {
      {"initial, medial, final", beh + teh + lam, {0xFEDE, 0xFE98, 0xFE91}},
      {"isolated", beh, {0xFE8F}},
      {"alef joins only to its right", beh + alef + beh, {0xFE8F, 0xFE8E, 0xFE91}},
      {"lam and alef make one ligature", lam + alef, {0xFEFB}},
      {"joined to the letter before", beh + lam + alef, {0xFEFC, 0xFE91}},
      {"ZWNJ keeps letters apart", beh + "\xE2\x80\x8C" + beh, {0xFE8F, 0xFE8F}},
      {"a mark between does not", beh + "\xD9\x8E" + teh, {0xFE96, 0xFE91}},
      {"a space parts words", beh + " " + beh, {0xFE8F, ' ', 0xFE8F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TxfLayout layout = layOut(*font, c.text);
    expectWellFormed(layout);
    EXPECT_EQ(shownCodes(layout), c.shown);
  }
  // The fatha over its initial beh, and the alef of a ligature draws nothing.
  const TxfLayout marked = layOut(*font, beh + "\xD9\x8E" + teh);
  ASSERT_EQ(marked.glyphs().size(), 3u);
  EXPECT_EQ(marked.glyphs()[1].code, 0x64E);
  EXPECT_EQ(marked.glyphs()[1].length, 0);
  const TxfLayout ligature = layOut(*font, lam + alef);
  ASSERT_EQ(ligature.glyphs().size(), 2u);
  EXPECT_EQ(ligature.glyphs()[1].glyph, nullptr);
  EXPECT_EQ(ligature.glyphs()[1].advance, 0.0f);
  EXPECT_EQ(ligature.lines()[0].width, 15.0f);
}

TEST(TxfShapingPaths, PlainTextComesOutTheSameThroughTheShaper) {
  // Text of codes below U+0300 skips the shaping: it must give exactly what
  // shaping would.
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const std::vector<std::string> pieces = {"ab",       "cd ",  " ",    "\t", "\r\n",
                                           "\n",       "\r",   "-",    "(",  "1",
                                           "\xC3\xA9", "\xA0", "\x80", "z;", "\xC2\xA0"};
  std::mt19937 random(28);
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 24);
    for (int i = 0; i < count; ++i)
      text += pieces[random() % pieces.size()];
    ASSERT_TRUE(txf_detail::isPlainText(text.data(), static_cast<int>(text.size())));
    TxfLayoutOptions options;
    options.maxWidth = random() % 3 == 0 ? 0 : static_cast<GLfloat>(random() % 90 + 5);
    options.align = static_cast<TxfAlign>(random() % 6);
    SCOPED_TRACE(::testing::Message() << round << ": \"" << text << "\" at " << options.maxWidth);
    const TxfLayout plain = layOut(*font, text, options);
    txf_detail::shapePlainText = true;
    const TxfLayout shaped = layOut(*font, text, options);
    int shapedWidth = 0;
    measureTxfUtf8Text(font.get(), text.data(), static_cast<int>(text.size()), &shapedWidth,
                       nullptr, nullptr);
    txf_detail::shapePlainText = false;
    int plainWidth = 0;
    measureTxfUtf8Text(font.get(), text.data(), static_cast<int>(text.size()), &plainWidth, nullptr,
                       nullptr);
    EXPECT_EQ(shapedWidth, plainWidth);
    EXPECT_EQ(placed(plain), placed(shaped));
    ASSERT_EQ(plain.lines().size(), shaped.lines().size());
    for (std::size_t k = 0; k < plain.lines().size(); ++k) {
      EXPECT_EQ(plain.lines()[k].end, shaped.lines()[k].end);
      EXPECT_EQ(plain.lines()[k].textEnd, shaped.lines()[k].textEnd);
      EXPECT_EQ(plain.lines()[k].width, shaped.lines()[k].width);
      EXPECT_EQ(plain.lines()[k].x, shaped.lines()[k].x);
    }
  }
}

namespace {

// The quads `draw` gives GL, in the order of their places (the UTF-8 calls
// send right-to-left runs in visual order, a layout in text order).
std::vector<txf_drawing::DrawnQuad> sortedQuads(const std::function<void()>& draw) {
  glLoadIdentity();
  glTranslatef(4, 60, 0);
  std::vector<txf_drawing::DrawnQuad> quads = txf_drawing::drawnQuads(draw);
  std::sort(quads.begin(), quads.end(), [](const auto& a, const auto& b) {
    return std::tie(a.x, a.y, a.s, a.t) < std::tie(b.x, b.y, b.s, b.t);
  });
  return quads;
}

} // namespace

TEST(TxfShapingDrawing, Utf8TextShowsTheGlyphsTheLayoutShows) {
  const FontPtr font = shapingFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  txf_drawing::prepare(*font);
  for (const std::string text :
       {"cafe\xCC\x81 x\xCC\x80\xCC\x81 l\xCC\xA3", "ab \xD7\x90\xD6\xB4\xD7\x91 (\xD7\x92) 12",
        "\xD8\xA8\xD9\x8E\xD8\xAA\xD9\x84\xD8\xA7 \xD8\xA8",
        "so\xC2\xAD"
        "ft\xE2\x80\x8B"
        "ly"}) {
    SCOPED_TRACE(text);
    const TxfLayout layout = layOut(*font, text);
    const auto expected = sortedQuads([&] { drawTxfLayout(layout); });
    const auto drawn =
        sortedQuads([&] { drawTxfUtf8Text(font.get(), text.data(), int(text.size())); });
    ASSERT_EQ(drawn.size(), expected.size());
    ASSERT_EQ(drawn.size(), txfLayoutQuadCount(layout));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(drawn[i].x, expected[i].x);
      EXPECT_EQ(drawn[i].y, expected[i].y);
      // The same glyph, half a texel in.
      EXPECT_EQ(drawn[i].s, expected[i].s + 0.5f / 256);
      EXPECT_EQ(drawn[i].t, expected[i].t + 0.5f / 256);
    }
    int width = 0;
    measureTxfUtf8Text(font.get(), text.data(), int(text.size()), &width, nullptr, nullptr);
    EXPECT_EQ(GLfloat(width), layout.lines()[0].width);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfShapingTextFont, DecomposedTextDrawsThePictureOfComposedText) {
  const FontPtr font(readTxfFile((std::string(GLTOUR_FONT_DIR) + "/text.txf").c_str()));
  ASSERT_TRUE(font) << txfLoadFailure;
  txf_drawing::prepare(*font);
  auto pictureOf = [&](const std::string& text, bool laidOut) {
    txf_fixture::usePixelView(txf_drawing::windowSize, txf_drawing::windowSize);
    glTranslatef(4, 60, 0);
    if (laidOut)
      drawTxfLayout(layOutTxfText(font.get(), text.data(), int(text.size())));
    else
      drawTxfUtf8Text(font.get(), text.data(), int(text.size()));
    return txf_drawing::picture();
  };
  const struct {
    const char* name;
    std::string decomposed, composed;
  } cases[] = {
      {"café", "cafe\xCC\x81", "caf\xC3\xA9"},
      {"Ångström", "A\xCC\x8Angstro\xCC\x88m", "\xC3\x85ngstr\xC3\xB6m"},
      {"the Kelvin and Ohm signs", "\xE2\x84\xAA \xE2\x84\xA6", "K \xCE\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool laidOut : {true, false}) {
      const std::vector<GLubyte> expected = pictureOf(c.composed, laidOut);
      EXPECT_GT(txf_drawing::inkedPixels(expected), 20);
      EXPECT_EQ(txf_drawing::differingPixels(pictureOf(c.decomposed, laidOut), expected, 0), 0)
          << (laidOut ? "laid out" : "drawTxfUtf8Text");
    }
  }
  // A mark with no composed form lands over its base's ink: x with a
  // circumflex, the circumflex's ink centred on the x's within a texel and
  // above it.
  const TxfLayout x = layOutTxfText(font.get(), "x\xCC\x82", 3);
  ASSERT_EQ(x.glyphs().size(), 2u);
  const TxfLayoutGlyph &base = x.glyphs()[0], &mark = x.glyphs()[1];
  ASSERT_TRUE(base.glyph && mark.glyph);
  const GLfloat baseCentre = base.x + base.glyph->xOffset + base.glyph->width / 2.0f;
  const GLfloat markCentre = mark.x + mark.glyph->xOffset + mark.glyph->width / 2.0f;
  EXPECT_NEAR(markCentre, baseCentre, 1.0f);
  EXPECT_GT(mark.y + mark.glyph->yOffset, base.y + base.glyph->yOffset + base.glyph->height);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfShapingTextFont, HebrewAndArabicFromTheTextFont) {
  for (const char* file : {"text.txf", "text-sdf.txf"}) {
    SCOPED_TRACE(file);
    const FontPtr font(readTxfFile((std::string(GLTOUR_FONT_DIR) + "/" + file).c_str()));
    ASSERT_TRUE(font) << txfLoadFailure;
    // "Shalom" and "salaam" in their own direction: Hebrew in visual order,
    // the Arabic letters joined (seen through their presentation forms), no
    // replacement anywhere.
    const struct {
      std::string text;
      std::vector<int> shown;
    } cases[] = {
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", {0x5DD, 0x5D5, 0x5DC, 0x5E9}},
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", {0xFEE1, 0xFEFC, 0xFEB3}},
    };
    for (const auto& c : cases) {
      const TxfLayout layout = layOutTxfText(font.get(), c.text.data(), int(c.text.size()),
                                             inDirection(TxfDirection::automatic));
      EXPECT_TRUE(layout.lines()[0].rightToLeft);
      EXPECT_EQ(shownCodes(layout), c.shown);
    }
  }
}
