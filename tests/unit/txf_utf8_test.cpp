// UTF-8 text: accented Latin and Greek from a font mktxf makes, ill-formed
// sequences, codes the font has no glyph for, and null fonts and texts.
#include "txf/txf_text.h"
#include "txf_drawing.h"

#include <map>
#include <numeric>
#include <string>

using namespace txf_fixture;
using namespace txf_drawing;

namespace {

constexpr int replacement = 0xFFFD;

// `draw` from a pen position inside the window, at half size.
std::vector<DrawnQuad> drawnInView(const std::function<void()>& draw) {
  glLoadIdentity();
  glTranslatef(2, 50, 0);
  glScalef(0.5f, 0.5f, 1);
  const std::vector<DrawnQuad> quads = drawnQuads(draw);
  glLoadIdentity();
  return quads;
}

// The codes whose glyphs `draw` hands to GL, in order, named through the
// font's quads.
std::vector<int> drawnCodes(const TxfFont& font, const std::function<void()>& draw) {
  std::map<std::pair<float, float>, int> codeOfCorner;
  for (int i = 0; i < font.glyphCount; ++i)
    codeOfCorner[{font.quads[i].corners[0].texCoord[0], font.quads[i].corners[0].texCoord[1]}] =
        font.glyphs[i].code;
  std::vector<int> codes;
  for (const DrawnQuad& quad : drawnInView(draw)) {
    const auto found = codeOfCorner.find({quad.s, quad.t});
    codes.push_back(found == codeOfCorner.end() ? -1 : found->second);
  }
  return codes;
}

int advanceOf(const TxfFont& font, int code) {
  return static_cast<int>(findTxfQuad(&font, code)->advance);
}

int advancesOf(const TxfFont& font, const std::vector<int>& codes) {
  return std::accumulate(codes.begin(), codes.end(), 0,
                         [&](int sum, int code) { return sum + advanceOf(font, code); });
}

GLfloat penAfter(const std::function<void()>& draw) {
  glLoadIdentity();
  draw();
  GLfloat matrix[16] = {};
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  glLoadIdentity();
  return matrix[12];
}

void drawUtf8(const TxfFont& font, const std::string& text) {
  drawTxfUtf8Text(&font, text.data(), static_cast<int>(text.size()));
}

int measuredWidth(const TxfFont& font, const std::string& text) {
  int width = -1, ascent = -1, descent = -1;
  measureTxfUtf8Text(&font, text.data(), static_cast<int>(text.size()), &width, &ascent, &descent);
  EXPECT_EQ(ascent, font.ascent);
  EXPECT_EQ(descent, font.descent);
  return width;
}

// Glyphs with distinct advances in distinct texture places.
FontFile fontOf(const std::vector<int>& codes) {
  std::vector<Glyph> glyphs;
  int x = 0;
  for (const int code : codes) {
    glyphs.push_back({code, 3, 4, 0, 0, 4 + static_cast<int>(glyphs.size()), x, 0});
    x += 4;
  }
  return fontWith(glyphs);
}

} // namespace

#ifdef GLTOUR_MKTXF
TEST(TxfUtf8, DrawsAccentedLatinAndGreekFromAMadeFont) {
  useGlWindow();
  const FontPtr font =
      make("--size 20 --chars 32-126,0xC0-0xFF,0x386,0x388-0x38A,0x38C,0x38E-0x3A1,0x3A3-0x3CE "
           "'DejaVu Sans'",
           "latin-greek.txf");
  ASSERT_TRUE(font);
  prepare(*font);
  // The compiler decodes the u"" forms: what the text must come to.
  const struct {
    std::string text;
    std::u16string codes;
  } cases[] = {
      {"café crème", u"café crème"},
      {"ÀÉÎÕÜ àéîõüÿ", u"ÀÉÎÕÜ àéîõüÿ"},
      {"Ελλάδα", u"Ελλάδα"},
      {"ΑΒΓΔ αβγδ ω", u"ΑΒΓΔ αβγδ ω"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<int> codes(c.codes.begin(), c.codes.end());
    auto byGlyph = [&] {
      for (const int code : codes)
        drawTxfGlyph(font.get(), code);
    };
    auto byText = [&] { drawUtf8(*font, c.text); };
    // The same quads in the same places as one glyph call a code.
    const std::vector<DrawnQuad> expected = drawnInView(byGlyph);
    const std::vector<DrawnQuad> drawn = drawnInView(byText);
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
      EXPECT_TRUE(same(drawn[i], expected[i])) << i << ": " << drawn[i] << " " << expected[i];
    EXPECT_EQ(drawnCodes(*font, byText), codes);
    const int width = advancesOf(*font, codes);
    EXPECT_EQ(measuredWidth(*font, c.text), width);
    EXPECT_EQ(penAfter(byText), GLfloat(width));
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
#endif

TEST(TxfUtf8, IllFormedSequencesCountAsReplacementCharacters) {
  useGlWindow();
  const FontPtr font = load(fontOf({'A', 'B', replacement}));
  ASSERT_TRUE(font) << txfLoadFailure;
  prepare(*font);
  constexpr int R = replacement;
  const struct {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
  } cases[] = {
      {"well-formed",
       "A\xEF\xBF\xBD"
       "B",
       {'A', R, 'B'}},
      {"continuation bytes without a lead",
       "\x80\xBF"
       "A",
       {R, R, 'A'}},
      {"overlong two bytes (C0, C1 never lead)", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
      {"surrogate",
       "\xED\xA0\x80"
       "B",
       {R, R, R, 'B'}},
      {"two-byte lead before ASCII",
       "\xC3"
       "A",
       {R, 'A'}},
      {"three-byte sequence cut off by another lead",
       "\xE2\x82\xC3"
       "A",
       {R, R, 'A'}},
      {"three-byte sequence cut off by the end", "A\xE2\x82", {'A', R}},
      {"four-byte sequence cut off",
       "\xF0\x9F\x98"
       "B",
       {R, 'B'}},
      {"above U+FFFF, whole",
       "A\xF0\x9F\x98\x80"
       "B",
       {'A', R, 'B'}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"bytes that never occur", "\xF5\xFE\xFF", {R, R, R}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto draw = [&] { drawUtf8(*font, c.bytes); };
    EXPECT_EQ(drawnCodes(*font, draw), c.codes);
    EXPECT_EQ(measuredWidth(*font, c.bytes), advancesOf(*font, c.codes));
    EXPECT_EQ(penAfter(draw), GLfloat(advancesOf(*font, c.codes)));
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfUtf8, MissingCodeFallsBackToReplacementThenQuestionMarkThenNothing) {
  useGlWindow();
  // 'A', 'B' and 'z', so that 'b' lies in the font's range and finds 'B'; the
  // text ends with a code no font here has, U+00E9, and a NUL.
  const std::string text("A\xC3\xA9"
                         "bB\0",
                         6);
  const struct {
    const char* name;
    std::vector<int> fontCodes;
    std::vector<int> drawn;
  } cases[] = {
      {"U+FFFD glyph",
       {'A', 'B', 'z', '?', replacement},
       {'A', replacement, 'B', 'B', replacement}},
      {"question mark", {'A', 'B', 'z', '?'}, {'A', '?', 'B', 'B', '?'}},
      {"neither: skipped", {'A', 'B', 'z'}, {'A', 'B', 'B'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FontPtr font = load(fontOf(c.fontCodes));
    ASSERT_TRUE(font) << txfLoadFailure;
    prepare(*font);
    auto draw = [&] { drawUtf8(*font, text); };
    EXPECT_EQ(drawnCodes(*font, draw), c.drawn);
    EXPECT_EQ(measuredWidth(*font, text), advancesOf(*font, c.drawn));
    EXPECT_EQ(penAfter(draw), GLfloat(advancesOf(*font, c.drawn)));
  }
  // A text of nothing but missing codes moves nothing.
  const FontPtr bare = load(fontOf({'A'}));
  ASSERT_TRUE(bare) << txfLoadFailure;
  prepare(*bare);
  EXPECT_EQ(penAfter([&] { drawUtf8(*bare, "\xCE\xB1\xCE\xB2"); }), 0.0f);
  EXPECT_EQ(measuredWidth(*bare, "\xCE\xB1\xCE\xB2"), 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The calls that take a string and a font never fail on a null one: they draw
// nothing and leave the matrix as it was, and the measure gives 0 for every
// value it would have taken from the font. The same calls with both do draw.
TEST(TxfUtf8, NullFontOrTextDrawsAndMeasuresNothing) {
  useGlWindow();
  const FontPtr font = load(fontOf({'A', 'B'}));
  ASSERT_TRUE(font) << txfLoadFailure;
  prepare(*font);
  using Draw = void (*)(const TxfFont*, const char*, int);
  const struct {
    const char* name;
    Draw draw;
  } calls[] = {
      {"drawTxfUtf8Text", drawTxfUtf8Text},
      {"drawTxfTextBatch", drawTxfTextBatch},
      {"drawTxfStyledText",
       [](const TxfFont* f, const char* t, int n) { drawTxfStyledText(f, t, n, TxfTextStyle{}); }},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.name);
    EXPECT_TRUE(drawnInView([&] { call.draw(nullptr, "AB", 2); }).empty());
    EXPECT_EQ(penAfter([&] { call.draw(nullptr, "AB", 2); }), 0.0f);
    EXPECT_TRUE(drawnInView([&] { call.draw(font.get(), nullptr, 5); }).empty());
    EXPECT_EQ(penAfter([&] { call.draw(font.get(), nullptr, 5); }), 0.0f);
    EXPECT_EQ(drawnCodes(*font, [&] { call.draw(font.get(), "AB", 2); }),
              (std::vector<int>{'A', 'B'}));
  }

  int width = -1, ascent = -1, descent = -1;
  measureTxfUtf8Text(nullptr, "AB", 2, &width, &ascent, &descent);
  EXPECT_EQ(std::vector<int>({width, ascent, descent}), std::vector<int>({0, 0, 0}));
  measureTxfUtf8Text(font.get(), nullptr, 5, &width, &ascent, &descent);
  EXPECT_EQ(std::vector<int>({width, ascent, descent}), std::vector<int>({0, 10, 3}));
  measureTxfUtf8Text(font.get(), "AB", -2, &width, nullptr, nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
