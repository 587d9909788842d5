// Distance-field text drawn in a style: the glyphs in their colour, an outline
// of a width in texels, a drop shadow moved by an offset and faded over a
// softness, translucent colours mixed with what is under them. A 32 px
// DejaVu Sans distance-field font is drawn 4 times magnified through the
// ready texture, and the window's pixels are checked against the shapes the
// alpha test cuts at the outline.
#include "txf/txf_layout.h"
#include "txf/txf_text.h"
#include "txf_drawing.h"
#include "txf_fixture.h"
#include "txf_style_cases.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace txf_fixture;
using harness::Rgb;

#ifdef GLTOUR_MKTXF

namespace {

constexpr int canvasSize = 384;
constexpr int magnification = 4;
constexpr int originX = 48, originY = 112; // the pen, in window pixels
const char* const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font, made once for the test process, with its ready texture.
TxfFont& distanceField() {
  static FontPtr font = [] {
    useGlWindow(canvasSize, canvasSize);
    FontPtr made = make(std::string("--distance-field --size 32 ") + fontPath, "field.txf");
    if (made) {
      EXPECT_NE(setUpTxfReadyTexture(made.get(), false), 0u);
    }
    return made;
  }();
  if (!font)
    ADD_FAILURE() << "no distance-field font";
  return *font;
}

TxfColour colour(Rgb rgb, float alpha = 1) {
  return {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, alpha};
}

// The window after `draw`, called with the pen at the origin and the text
// magnified, on a cleared background.
harness::Image picture(Rgb background, const std::function<void()>& draw) {
  useGlWindow(canvasSize, canvasSize);
  usePixelView(canvasSize, canvasSize, background);
  glTranslatef(originX, originY, 0);
  glScalef(magnification, magnification, 1);
  draw();
  std::vector<GLubyte> bytes(3 * canvasSize * canvasSize);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, canvasSize, canvasSize, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
  std::vector<Rgb> pixels;
  for (int y = canvasSize - 1; y >= 0; --y)
    for (int x = 0; x < canvasSize; ++x) {
      const GLubyte* p = &bytes[3 * (static_cast<std::size_t>(y) * canvasSize + x)];
      pixels.push_back({p[0], p[1], p[2]});
    }
  return harness::Image(canvasSize, canvasSize, pixels);
}

harness::Image styled(const char* text, Rgb background, const TxfTextStyle& style) {
  return picture(background, [&] {
    drawTxfStyledText(&distanceField(), text, static_cast<int>(std::strlen(text)), style);
  });
}

// Pixels of a picture, as GL counts them from the lower left.
using Mask = std::vector<bool>;

Mask maskOf(const harness::Image& image, const std::function<bool(Rgb)>& test) {
  Mask mask(canvasSize * canvasSize);
  for (int y = 0; y < canvasSize; ++y)
    for (int x = 0; x < canvasSize; ++x)
      mask[static_cast<std::size_t>(y) * canvasSize + x] = test(image.atGl(x, y));
  return mask;
}

bool in(const Mask& mask, int x, int y) {
  return x >= 0 && y >= 0 && x < canvasSize && y < canvasSize &&
         mask[static_cast<std::size_t>(y) * canvasSize + x];
}

int count(const Mask& mask) {
  return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

// The glyphs `draw` draws as the alpha test at 0.5 cuts them from the same
// texture, the way the examples cut distance fields: the shape every style
// must keep.
Mask glyphShape(const std::function<void()>& draw) {
  const harness::Image cut = picture(harness::colours::black, [&] {
    glBindTexture(GL_TEXTURE_2D, distanceField().textureName);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    glColor3f(1, 1, 1);
    draw();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
  });
  return maskOf(cut, [](Rgb p) { return p == harness::colours::white; });
}

Mask glyphShape(const char* text) {
  return glyphShape(
      [&] { drawTxfUtf8Text(&distanceField(), text, static_cast<int>(std::strlen(text))); });
}

// Pixels where the picture is not `expected(x, y)`, within `tolerance`.
int mismatches(const harness::Image& image, const std::function<Rgb(int, int)>& expected,
               int tolerance = 1) {
  int wrong = 0;
  for (int y = 0; y < canvasSize; ++y)
    for (int x = 0; x < canvasSize; ++x)
      wrong += !harness::near(image.atGl(x, y), expected(x, y), tolerance);
  return wrong;
}

// Runs of one colour along the row y, left to right, as (colour, length).
std::vector<std::pair<Rgb, int>> runs(const harness::Image& image, int y) {
  std::vector<std::pair<Rgb, int>> found;
  for (int x = 0; x < canvasSize; ++x) {
    const Rgb p = image.atGl(x, y);
    if (found.empty() || found.back().first != p)
      found.push_back({p, 0});
    ++found.back().second;
  }
  return found;
}

// The row through the middle of the 'l' stem.
int stemRow() {
  const TxfGlyph& l =
      distanceField().glyphs[findTxfQuad(&distanceField(), 'l') - distanceField().quads];
  return originY + (l.yOffset + l.height / 2) * magnification;
}

// The part of the picture with the text, and a margin round it, as a PNG in
// the test's directory.
void save(const harness::Image& image, Rgb background, const std::string& name) {
  const auto ink = image.boundsIf([&](Rgb p) { return p != background; });
  ASSERT_TRUE(ink) << name;
  constexpr int margin = 8;
  const int left = std::max(ink->x - margin, 0), top = std::max(ink->y - margin, 0);
  const int right = std::min(ink->right() + margin, image.width());
  const int bottom = std::min(ink->bottom() + margin, image.height());
  std::vector<Rgb> pixels;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      pixels.push_back(image.at(x, y));
  EXPECT_TRUE(harness::Image(right - left, bottom - top, pixels).savePng(writeFile(name, {})))
      << name;
}

const Rgb teal{40, 160, 220};
const Rgb grey{128, 128, 128};

} // namespace

// The glyphs come out in their colour, exactly, on every pixel the alpha test
// lets through, and nowhere else. The intensity texture of setUpTxfTexture
// scales the colour by the distance instead: grey inside, darker at the edge.
TEST(TxfStyledText, GlyphsAreTheirColourThroughout) {
  using namespace harness::colours;
  const char* text = "Rag";
  const Mask shape = glyphShape(text);
  ASSERT_GT(count(shape), 5000);
  const struct {
    const char* name;
    Rgb colour, background;
  } cases[] = {
      {"white on black", white, black}, {"red on white", red, white}, {"teal on grey", teal, grey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TxfTextStyle style;
    style.colour = colour(c.colour);
    const harness::Image drawn = styled(text, c.background, style);
    EXPECT_EQ(
        mismatches(drawn, [&](int x, int y) { return in(shape, x, y) ? c.colour : c.background; }),
        0);
    if (c.colour == white)
      save(drawn, c.background, "ready.png");
  }

  // The same passes through the intensity texture of the examples, which then
  // makes way for the ready one again.
  TxfFont& font = distanceField();
  setUpTxfTexture(&font, 0, false);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const harness::Image grey =
      picture(black, [&] { drawTxfStyledText(&font, text, 3, TxfTextStyle{}); });
  ASSERT_NE(setUpTxfReadyTexture(&font, false), 0u);
  const int notWhite = count(maskOf(grey, [](Rgb p) { return p != black && p != white; }));
  EXPECT_GT(notWhite, count(shape) / 2);
  save(grey, black, "intensity.png");
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// An outline of width w texels is a ring w x magnification pixels wide on
// either side of a straight stem, and leaves the glyph's own pixels alone.
TEST(TxfStyledText, OutlineRingsTheGlyphByItsWidth) {
  using namespace harness::colours;
  const Mask shape = glyphShape("l");
  const int row = stemRow();
  for (const float width : {1.0f, 2.0f, 4.0f}) {
    SCOPED_TRACE(width);
    TxfTextStyle style;
    style.outlineWidth = width;
    style.outlineColour = colour(red);
    const harness::Image drawn = styled("l", blue, style);
    const auto found = runs(drawn, row);
    ASSERT_EQ(found.size(), 5u) << "background, outline, stem, outline, background";
    const int ring = static_cast<int>(width) * magnification;
    EXPECT_EQ(found[1].first, red);
    EXPECT_NEAR(found[1].second, ring, 1);
    EXPECT_EQ(found[2].first, white);
    EXPECT_EQ(found[3].first, red);
    EXPECT_NEAR(found[3].second, ring, 1);
    EXPECT_EQ(maskOf(drawn, [](Rgb p) { return p == white; }), shape);
  }
}

// The shadow is the text's shape, outline included, moved by the offset and
// under everything else; with softness it fades out over that many texels.
TEST(TxfStyledText, ShadowIsTheShapeMovedUnderTheText) {
  using namespace harness::colours;
  const char* text = "Rag";
  const Mask shape = glyphShape(text);
  const int dx = 3, dy = -2; // texels
  const struct {
    const char* name;
    float outlineWidth;
  } cases[] = {{"plain", 0}, {"outlined", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TxfTextStyle style;
    style.outlineWidth = c.outlineWidth;
    style.outlineColour = colour(red);
    const Mask outlined = maskOf(styled(text, blue, style), [](Rgb p) { return p != blue; });
    style.shadowOffset[0] = dx;
    style.shadowOffset[1] = dy;
    style.shadowColour = colour(green);
    const harness::Image drawn = styled(text, blue, style);
    EXPECT_EQ(mismatches(drawn,
                         [&](int x, int y) {
                           if (in(shape, x, y))
                             return white;
                           if (in(outlined, x, y))
                             return red;
                           const bool shadowed =
                               in(outlined, x - dx * magnification, y - dy * magnification);
                           return shadowed ? green : blue;
                         }),
              0);
  }

  // Soft, translucent, under an outline: the picture in the guide.
  TxfTextStyle style;
  style.outlineWidth = 1.5f;
  style.outlineColour = colour(black);
  const Mask outlined = maskOf(styled(text, teal, style), [&](Rgb p) { return p != teal; });
  style.shadowOffset[0] = dx;
  style.shadowOffset[1] = dy;
  style.shadowSoftness = 3;
  style.shadowColour = colour(black, 0.6f);
  const harness::Image drawn = styled(text, teal, style);
  int shadowed = 0, wrong = 0;
  for (int y = 0; y < canvasSize; ++y)
    for (int x = 0; x < canvasSize; ++x) {
      const Rgb p = drawn.atGl(x, y);
      if (in(shape, x, y)) {
        wrong += p != white;
      } else if (in(outlined, x, y)) {
        wrong += p != black;
      } else if (p != teal) {
        // Teal darkened by the shadow: one factor for all three channels,
        // down to 1 - 0.6, or its square where the shadows of two glyphs
        // overlap and are mixed in twice.
        const double kept = p.b / double(teal.b);
        wrong +=
            kept < 0.15 || std::abs(p.g - teal.g * kept) > 2 || std::abs(p.r - teal.r * kept) > 2;
        ++shadowed;
      }
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(shadowed, count(shape) / 4);
  save(drawn, teal, "outline-and-shadow.png");
}

// A soft shadow with no offset is a glow: going out from the stem, it fades
// from nearly its colour to nothing, and is gone past the softness.
TEST(TxfStyledText, SoftShadowFadesOverItsSoftness) {
  using namespace harness::colours;
  const float softness = 4;
  TxfTextStyle style;
  style.shadowSoftness = softness;
  style.shadowColour = colour(green);
  const auto found = runs(styled("l", black, style), stemRow());
  // The stem, then the glow on its right.
  std::size_t stem = 0;
  while (stem < found.size() && found[stem].first != white)
    ++stem;
  ASSERT_LT(stem, found.size());
  std::vector<int> fade;
  for (std::size_t i = stem + 1; i < found.size() && found[i].first != black; ++i)
    for (int k = 0; k < found[i].second; ++k)
      fade.push_back(found[i].first.g);
  SCOPED_TRACE(::testing::PrintToString(fade));
  const int reach = static_cast<int>(softness) * magnification;
  EXPECT_NEAR(static_cast<int>(fade.size()), reach, magnification);
  ASSERT_FALSE(fade.empty());
  EXPECT_GE(fade.front(), 200);
  EXPECT_LE(fade.back(), 64);
  EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend()));
}

// Translucent colours are mixed with what is under them by their alpha.
TEST(TxfStyledText, TranslucentColoursMixWithWhatIsUnder) {
  using namespace harness::colours;
  const char* text = "Rag";
  const Mask shape = glyphShape(text);
  const struct {
    const char* name;
    TxfColour glyphs;
    Rgb background, expected;
  } cases[] = {
      {"half red on white", {1, 0, 0, 0.5f}, white, {255, 128, 128}},
      {"quarter green on black", {0, 1, 0, 0.25f}, black, {0, 64, 0}},
      {"three quarters white on teal", {1, 1, 1, 0.75f}, teal, {201, 231, 246}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TxfTextStyle style;
    style.colour = c.glyphs;
    const harness::Image drawn = styled(text, c.background, style);
    EXPECT_EQ(
        mismatches(
            drawn, [&](int x, int y) { return in(shape, x, y) ? c.expected : c.background; }, 2),
        0);
  }
}

// A layout is drawn in the style too, with its glyphs where drawTxfLayout
// puts them (on exact texels, a line height apart), and the matrix left alone.
TEST(TxfStyledText, LayoutTakesTheStyleWhereItsMatrixPutsIt) {
  using namespace harness::colours;
  const char* text = "Rag\nag";
  const TxfLayout layout = layOutTxfText(&distanceField(), text, 6);
  ASSERT_EQ(layout.lines().size(), 2u);
  // Half the usual magnification, the first baseline a line higher: both
  // lines in the window.
  auto place = [&] {
    glScalef(0.5f, 0.5f, 1);
    glTranslatef(0, layout.lineHeight(), 0);
  };
  const Mask shape = glyphShape([&] {
    place();
    drawTxfLayout(layout);
  });
  TxfTextStyle style;
  style.outlineWidth = 2;
  style.outlineColour = colour(red);
  GLfloat before[16] = {}, after[16] = {};
  const harness::Image drawn = picture(blue, [&] {
    place();
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    drawTxfStyledText(layout, style);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
  });
  EXPECT_TRUE(std::equal(before, before + 16, after));
  EXPECT_EQ(maskOf(drawn, [](Rgb p) { return p == white; }), shape);
  // Ink on both lines: above the first baseline, and below half a line
  // height over the second one, which the first line's descenders do not reach.
  const int firstBaseline = originY + static_cast<int>(2 * layout.lineHeight());
  const int secondLine = originY + static_cast<int>(layout.lineHeight());
  int first = 0, second = 0;
  for (int y = 0; y < canvasSize; ++y)
    for (int x = 0; x < canvasSize; ++x)
      if (in(shape, x, y)) {
        first += y > firstBaseline;
        second += y < secondLine;
      }
  EXPECT_GT(first, 1000);
  EXPECT_GT(second, 1000);
  EXPECT_GT(count(maskOf(drawn, [](Rgb p) { return p == red; })), count(shape) / 4);
  EXPECT_EQ(count(maskOf(drawn, [](Rgb p) { return p != red && p != white && p != blue; })), 0);

  const harness::Image empty = picture(blue, [&] { drawTxfStyledText(TxfLayout{}, style); });
  EXPECT_EQ(empty.count(blue, 0), canvasSize * canvasSize);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A style's values out of range draw exactly as the sound style txf_style.h
// takes them for. A soft shadow of any softness is at most 8 bands: with a
// huge spread nothing cuts a huge softness, whose band count once overflowed
// and had the call run on without end.
TEST(TxfStyledText, ValuesOutOfRangeDrawAsTheNearestSoundStyle) {
  const char* text = "Rag";
  for (const txf_style_cases::Case& c : txf_style_cases::outOfRange()) {
    SCOPED_TRACE(c.name);
    const harness::Image expected = styled(text, teal, c.drawnAs);
    EXPECT_EQ(
        mismatches(
            styled(text, teal, c.given), [&](int x, int y) { return expected.atGl(x, y); }, 0),
        0);
  }

  for (const float huge : {1.08e9f, 3e38f}) {
    SCOPED_TRACE(huge);
    TxfTextStyle style = txf_style_cases::everyPart();
    style.spread = huge;
    style.shadowSoftness = huge;
    useGlWindow(canvasSize, canvasSize);
    usePixelView(canvasSize, canvasSize);
    glTranslatef(originX, originY, 0);
    const auto quads = txf_drawing::drawnQuads([&] {
      drawTxfStyledText(&distanceField(), text, static_cast<int>(std::strlen(text)), style);
    });
    // The translucent shadow's 8 bands and its inside, two passes each; one
    // for the outline, one for the glyphs: 20 passes over 3 glyphs.
    EXPECT_EQ(quads.size(), 20u * 3);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Everything the call sets is as it was afterwards, but the matrix, which is
// moved by the text's advance as drawTxfUtf8Text moves it.
TEST(TxfStyledText, RestoresTheStateItSets) {
  TxfFont& font = distanceField();
  useGlWindow(canvasSize, canvasSize);
  usePixelView(canvasSize, canvasSize);
  GLuint other = 0;
  glGenTextures(1, &other);
  glBindTexture(GL_TEXTURE_2D, other);
  glDisable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glDisable(GL_ALPHA_TEST);
  glAlphaFunc(GL_LESS, 0.25f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_DST_COLOR);
  glDepthFunc(GL_GREATER);
  glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
  auto state = [] {
    std::vector<GLfloat> values;
    for (const GLenum name :
         {GL_TEXTURE_BINDING_2D, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_ALPHA_TEST_FUNC,
          GL_ALPHA_TEST_REF, GL_BLEND, GL_BLEND_SRC, GL_BLEND_DST, GL_DEPTH_FUNC}) {
      GLfloat value = 0;
      glGetFloatv(name, &value);
      values.push_back(value);
    }
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    values.insert(values.end(), colour, colour + 4);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    values.push_back(static_cast<GLfloat>(mode));
    return values;
  };
  const std::vector<GLfloat> before = state();
  TxfTextStyle style;
  style.colour = {1, 0, 0, 0.5f};
  style.outlineWidth = 2;
  style.shadowOffset[0] = 2;
  style.shadowSoftness = 2;
  style.shadowColour = {0, 0, 0, 0.5f};
  const char* text = "caf\xC3\xA9"; // the font has no é: drawn as its '?'
  const int length = static_cast<int>(std::strlen(text));
  drawTxfStyledText(&font, text, length, style);
  EXPECT_EQ(state(), before);
  int width = 0, ascent = 0, descent = 0;
  measureTxfUtf8Text(&font, text, length, &width, &ascent, &descent);
  GLfloat matrix[16] = {};
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  EXPECT_EQ(matrix[12], static_cast<GLfloat>(width));
  EXPECT_EQ(matrix[13], 0.0f);
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 0);
  glDeleteTextures(1, &other);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A font that records its kind and spread is drawn as what it is: a style's
// spread that disagrees is reported and not used, one not given takes the
// font's; a coverage font is blended in its colour; a font without the record
// is drawn with the spread the style gives, as before.
TEST(TxfStyledText, AFontThatSaysWhatItIsIsDrawnAsItSays) {
  using namespace harness::colours;
  useGlWindow(canvasSize, canvasSize);
  auto ready = [](const std::string& options, const std::string& name) {
    FontPtr font = make(options + " " + fontPath, name);
    if (font) {
      EXPECT_NE(setUpTxfReadyTexture(font.get(), false), 0u);
    }
    return font;
  };
  const FontPtr field = ready("--distance-field --spread 6 --size 32", "six.txf");
  const FontPtr plain = ready("--distance-field --spread 6 --size 32 --plain", "plain-six.txf");
  const FontPtr coverage = ready("--size 32", "coverage.txf");
  ASSERT_TRUE(field && plain && coverage);
  const char* text = "Rag";
  TxfTextStyle style;
  style.outlineWidth = 3;
  style.outlineColour = colour(red);
  auto draw = [&](const TxfFont& font, float spread, const char** said = nullptr) {
    TxfTextStyle look = style;
    look.spread = spread;
    return picture(black, [&] {
      const char* report = drawTxfStyledText(&font, text, 3, look);
      if (said)
        *said = report;
    });
  };
  const char* said = "unset";
  const harness::Image right = draw(*field, 0, &said);
  EXPECT_EQ(said, nullptr);
  EXPECT_EQ(mismatches(draw(*field, 8, &said), [&](int x, int y) { return right.atGl(x, y); }), 0);
  EXPECT_STREQ(said, "the style's spread is not the one the font records: drawn with the font's");
  EXPECT_EQ(mismatches(draw(*plain, 6, &said), [&](int x, int y) { return right.atGl(x, y); }), 0);
  EXPECT_EQ(said, nullptr);
  EXPECT_GT(mismatches(draw(*plain, 0), [&](int x, int y) { return right.atGl(x, y); }), 100);

  // Coverage: the glyphs blended in the style's colour, as the layout's own
  // drawing with blending puts them, and no outline.
  const TxfLayout layout = layOutTxfText(coverage.get(), text, 3);
  const harness::Image blended = picture(black, [&] { drawBlended(layout, 0, 0); });
  const harness::Image styledCoverage =
      picture(black, [&] { EXPECT_EQ(drawTxfStyledText(layout, style), nullptr); });
  EXPECT_EQ(mismatches(styledCoverage, [&](int x, int y) { return blended.atGl(x, y); }), 0);
  EXPECT_EQ(count(maskOf(styledCoverage, [](Rgb p) { return p.r > p.g; })), 0); // no red ring
  EXPECT_GT(count(maskOf(styledCoverage, [](Rgb p) { return p == white; })), 500);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

#endif
