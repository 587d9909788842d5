// The font texture and text drawing in a real GL context on the tests' Xvfb.
#include "txf/txf_layout.h"
#include "txf/txf_text.h"
#include "txf_fixture.h"
#include "txf_no_context.h"

#include <algorithm>
#include <cmath>

using namespace txf_fixture;

namespace {

constexpr int windowSize = 128;

// Two 32 x 32 glyphs, 'H' and 'i', 40 apart, in an image that is white
// everywhere, so every texel the quads sample is full coverage and the
// drawn colour is the vertex colour alone.
FontPtr blockFont() {
  FontFile file = fontWith({{'H', 32, 32, 0, 0, 40, 0, 0}, {'i', 32, 32, 0, 0, 40, 32, 0}});
  file.image.assign(64 * 64, 255);
  return load(file);
}

// A 2D view of the window in pixels, a cleared back buffer, and the font's
// texture bound with nearest filtering.
void prepareDrawing(TxfFont& font) {
  drawInPixels(font, windowSize, harness::colours::black, GL_NEAREST);
  glShadeModel(GL_SMOOTH);
}

harness::Rgb pixel(int x, int y) {
  GLubyte rgb[3] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

// Texels of the bound texture's level 0 in `format`.
std::vector<int> textureTexels(GLenum format, int count) {
  std::vector<GLubyte> texels(static_cast<std::size_t>(count) + 16, 0xAB);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
  return std::vector<int>(texels.begin(), texels.begin() + count);
}

GLint levelParameter(GLenum name) {
  GLint value = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
  return value;
}

} // namespace

TEST(TxfDrawing, ColourEscapesColourTheCorners) {
  const FontPtr font = blockFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  using namespace harness::colours;
  const harness::Rgb yellow{255, 255, 0};
  const struct {
    const char* name;
    std::string escape;
    harness::Rgb lowerLeft, lowerRight, upperRight, upperLeft;
  } cases[] = {
      {"T", std::string("\x1bT\xff\0\0\0\0\xff", 8), red, red, blue, blue},
      {"L", std::string("\x1bL\xff\0\0\0\0\xff", 8), red, blue, blue, red},
      {"F",
       std::string("\x1b"
                   "F\xff\0\0\0\xff\0\0\0\xff\xff\xff\0",
                   14),
       red, green, blue, yellow},
      {"M", std::string("\x1bM\0\xff\0", 5), green, green, green, green},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prepareDrawing(*font);
    glColor3f(1, 1, 1);
    glTranslatef(8, 8, 0);
    const std::string text = c.escape + "Hi";
    drawTxfColouredText(font.get(), text.data(), static_cast<int>(text.size()));
    glFinish();
    // One pixel inside each corner of both glyphs (at 8 and 48 from the left).
    for (int left : {8, 48}) {
      SCOPED_TRACE(left);
      EXPECT_TRUE(harness::near(pixel(left + 1, 9), c.lowerLeft, 40))
          << describe(pixel(left + 1, 9));
      EXPECT_TRUE(harness::near(pixel(left + 30, 9), c.lowerRight, 40))
          << describe(pixel(left + 30, 9));
      EXPECT_TRUE(harness::near(pixel(left + 30, 38), c.upperRight, 40))
          << describe(pixel(left + 30, 38));
      EXPECT_TRUE(harness::near(pixel(left + 1, 38), c.upperLeft, 40))
          << describe(pixel(left + 1, 38));
    }
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    const harness::Rgb last = c.escape[1] == 'M' ? c.lowerLeft : c.upperLeft;
    EXPECT_EQ((harness::Rgb{int(colour[0] * 255), int(colour[1] * 255), int(colour[2] * 255)}),
              last);
  }
  // A later call starts plain again: the glyphs take the colour in force.
  prepareDrawing(*font);
  glColor3ub(0, 255, 255);
  glTranslatef(8, 8, 0);
  drawTxfColouredText(font.get(), "Hi", 2);
  EXPECT_TRUE(harness::near(pixel(9, 9), harness::colours::cyan, 8)) << describe(pixel(9, 9));
  EXPECT_TRUE(harness::near(pixel(78, 38), harness::colours::cyan, 8)) << describe(pixel(78, 38));
}

TEST(TxfDrawing, TextLeavesTheMatrixMovedByTheAdvances) {
  const FontPtr font = load(fontWith(
      {{'A', 4, 4, 0, 0, 9, 0, 0}, {'B', 4, 4, 0, 0, 7, 8, 0}, {'C', 4, 4, 0, 0, 5, 16, 0}}));
  ASSERT_TRUE(font) << txfLoadFailure;
  prepareDrawing(*font);
  drawTxfText(font.get(), "ABC", 3);
  GLfloat matrix[16] = {};
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  EXPECT_EQ(matrix[12], 21.0f);
  EXPECT_EQ(matrix[13], 0.0f);
  // Escapes are ordinary characters here: ESC must have a glyph.
  EXPECT_DEATH(drawTxfText(font.get(), "\x1bM", 2), "unavailable font character \" \" \\(27\\)");
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfTexture, NameIsTheRequestedOneOrAGeneratedOne) {
  useGlWindow(windowSize, windowSize);
  const FontPtr requested = blockFont();
  const FontPtr generated = blockFont();
  ASSERT_TRUE(requested && generated) << txfLoadFailure;
  EXPECT_EQ(setUpTxfTexture(requested.get(), 7, false), 7u);
  EXPECT_EQ(requested->textureName, 7u);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 7);
  // Asking for 0 makes a new name.
  const GLuint made = setUpTxfTexture(generated.get(), 0, true);
  EXPECT_NE(made, 0u);
  EXPECT_NE(made, 7u);
  EXPECT_TRUE(glIsTexture(made));
  // A font with a name keeps it, whatever is asked for later.
  EXPECT_EQ(setUpTxfTexture(generated.get(), 3, false), made);
  EXPECT_EQ(setUpTxfTexture(requested.get(), 0, true), 7u);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 7);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfTexture, UploadsOneBytePerTexelAsIntensity) {
  useGlWindow(windowSize, windowSize);
  // Rows of 10 bytes, not a multiple of the default unpack alignment of 4.
  FontFile file = fontWith({{'A', 2, 2, 0, 0, 3, 0, 0}}, 10, 3);
  for (int i = 0; i < 30; ++i)
    file.image.push_back(static_cast<std::uint8_t>(i * 8));
  const FontPtr font = load(file);
  ASSERT_TRUE(font) << txfLoadFailure;
  for (const GLint alignment : {4, 8}) {
    SCOPED_TRACE(alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    setUpTxfTexture(font.get(), 0, false);
    GLint after = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &after);
    EXPECT_EQ(after, alignment);
    EXPECT_EQ(levelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_INTENSITY4);
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), 10);
    // Intensity4 keeps the top four bits of each byte.
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i)
      expected.push_back((i * 8) & 0xF0);
    std::vector<int> texels = textureTexels(GL_LUMINANCE, 30);
    for (int& texel : texels)
      texel &= 0xF0;
    EXPECT_EQ(texels, expected);
  }
  EXPECT_FALSE(txfLuminanceAlpha);
  EXPECT_EQ(font->imageTexelBytes, 1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfTexture, FontReadBeforeTheSwitchIsWidenedForLuminanceAlpha) {
  useGlWindow(windowSize, windowSize);
  const LuminanceAlphaGuard guard;
  FontFile file = fontWith({{'A', 2, 2, 0, 0, 3, 0, 0}}, 3, 2);
  file.image = {0, 0x40, 0x7F, 0x80, 0xC0, 0xFF};
  const FontPtr font = load(file);
  ASSERT_TRUE(font) << txfLoadFailure;
  ASSERT_EQ(font->imageTexelBytes, 1);
  txfLuminanceAlpha = true; // as another font's set-up on a matching renderer leaves it
  setUpTxfTexture(font.get(), 0, false);
  EXPECT_EQ(font->imageTexelBytes, 2);
  EXPECT_EQ(levelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_LUMINANCE_ALPHA);
  EXPECT_EQ(textureTexels(GL_LUMINANCE_ALPHA, 12),
            (std::vector<int>{0, 0, 0x40, 0x40, 0x7F, 0x7F, 0x80, 0x80, 0xC0, 0xC0, 0xFF, 0xFF}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfTexture, FontWithoutAnImageUploadsNothing) {
  useGlWindow(windowSize, windowSize);
  FontFile file = fontWith({{'A', 2, 2, 0, 0, 3, 0, 0}});
  file.format = 2;
  const FontPtr font = load(file);
  ASSERT_TRUE(font) << txfLoadFailure;
  for (const bool mipmaps : {false, true}) {
    const GLuint name = setUpTxfTexture(font.get(), 0, mipmaps);
    EXPECT_NE(name, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), name);
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), 0);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A 16 x 4 image whose texels count up from 0 in steps of 4.
FontFile rampFile() {
  FontFile file = fontWith({{'A', 16, 4, 0, 0, 17, 0, 0}}, 16, 4);
  for (int i = 0; i < 64; ++i)
    file.image.push_back(static_cast<std::uint8_t>(4 * i));
  return file;
}

TEST(TxfReadyTexture, UploadsAlphaWithFiltersAndEdgeClamp) {
  useGlWindow(windowSize, windowSize);
  const LuminanceAlphaGuard guard;
  std::vector<int> ramp;
  for (int i = 0; i < 64; ++i)
    ramp.push_back(4 * i);
  const struct {
    const char* name;
    bool pairs; // the font read while txfLuminanceAlpha was on
    bool mipmaps;
    GLint minFilter, level1Width;
  } cases[] = {
      {"bytes", false, false, GL_LINEAR, 0},
      {"bytes with mipmaps", false, true, GL_LINEAR_MIPMAP_LINEAR, 8},
      {"pairs", true, false, GL_LINEAR, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    txfLuminanceAlpha = c.pairs;
    FontPtr font = load(rampFile());
    ASSERT_TRUE(font) << txfLoadFailure;
    ASSERT_EQ(font->imageTexelBytes, c.pairs ? 2 : 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    const GLuint name = setUpTxfReadyTexture(font.get(), c.mipmaps);
    EXPECT_NE(name, 0u);
    EXPECT_EQ(name, font->textureName);
    GLint value = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), name);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(levelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_ALPHA8);
    EXPECT_EQ(textureTexels(GL_ALPHA, 64), ramp);
    const std::pair<GLenum, GLint> parameters[] = {{GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                                   {GL_TEXTURE_MIN_FILTER, c.minFilter},
                                                   {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                                                   {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}};
    for (const auto& [parameter, expected] : parameters) {
      glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
      EXPECT_EQ(value, expected) << std::hex << parameter;
    }
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, c.level1Width);
    EXPECT_FALSE(c.pairs != txfLuminanceAlpha) << "the set-up switched txfLuminanceAlpha";

    releaseTxfFontAndTexture(font.release());
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  releaseTxfFontAndTexture(nullptr);
}

TEST(TxfReadyTexture, NothingToDrawWithGivesNoTexture) {
  useGlWindow(windowSize, windowSize);
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  FontFile imageless = fontWith({{'A', 2, 2, 0, 0, 3, 0, 0}});
  imageless.format = 2;
  // One row wider than any texture the renderer takes.
  const FontFile tooWide = fontWith({{'A', 2, 1, 0, 0, 3, 0, 0}}, largest + 1, 1);
  const struct {
    const char* name;
    const FontFile& file;
    GLenum error;
  } cases[] = {{"no image", imageless, GL_NO_ERROR}, {"too wide", tooWide, GL_INVALID_VALUE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file.width > txfMaxImageSide)
      continue; // the renderer takes every image the loader reads
    const FontPtr font = load(c.file);
    ASSERT_TRUE(font) << txfLoadFailure;
    EXPECT_EQ(setUpTxfReadyTexture(font.get(), false), 0u);
    EXPECT_EQ(font->textureName, 0u);
    EXPECT_EQ(glGetError(), c.error);
  }
  for (const bool mipmaps : {false, true})
    EXPECT_EQ(setUpTxfReadyTexture(nullptr, mipmaps), 0u);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// With no context current, as before a program makes its window, the ready
// texture is none and the font is left as it was, with mipmaps too (GLU once
// made them from sizes GL never gave, and crashed), and the calls that draw
// draw nothing. Back in the context, nothing is drawn, no error is left, and
// the same font then sets up.
TEST(TxfReadyTexture, NoContextGivesNoTextureAndDrawsNothing) {
  useGlWindow(windowSize, windowSize);
  FontPtr font = blockFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  usePixelView(windowSize, windowSize);
  const TxfLayout layout = layOutTxfText(font.get(), "Hi", 2);
  TxfTextStyle outlined;
  outlined.outlineWidth = 2;
  {
    const NoCurrentContext none;
    for (const bool mipmaps : {false, true})
      EXPECT_EQ(setUpTxfReadyTexture(font.get(), mipmaps), 0u);
    EXPECT_EQ(font->textureName, 0u);
    drawTxfUtf8Text(font.get(), "Hi", 2);
    drawTxfTextBatch(font.get(), "Hi", 2);
    drawTxfStyledText(font.get(), "Hi", 2, outlined);
    drawTxfStyledText(layout, outlined);
    drawTxfLayout(layout);
  }
  glFinish();
  std::vector<GLubyte> rgb(3 * windowSize * windowSize, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, windowSize, windowSize, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  EXPECT_EQ(std::count(rgb.begin(), rgb.end(), GLubyte(0)), std::ptrdiff_t(rgb.size()));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_NE(setUpTxfReadyTexture(font.get(), true), 0u);
  releaseTxfFontAndTexture(font.release());
}

// Coverage drawn through the ready texture with blending is an exact mix of
// the text's colour and the background: every pixel is colour x c +
// background x (1 - c) with one c for all three channels. The intensity
// texture of setUpTxfTexture weighs the colour by the coverage twice and
// fails this at every partly covered pixel.
TEST(TxfReadyTexture, CoverageMixesTheWholeColourWithTheBackground) {
  using namespace harness::colours;
  const struct {
    const char* name;
    bool ready;
    harness::Rgb colour, background;
    bool mixes;
  } cases[] = {
      {"white on white", true, white, white, true},
      {"red on white", true, red, white, true},
      {"red on black", true, red, black, true},
      {"intensity, red on white", false, red, white, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FontPtr font = load(rampFile());
    ASSERT_TRUE(font) << txfLoadFailure;
    useGlWindow(windowSize, windowSize);
    usePixelView(windowSize, windowSize, c.background);
    if (c.ready) {
      ASSERT_NE(setUpTxfReadyTexture(font.get(), false), 0u);
    } else {
      setUpTxfTexture(font.get(), 0, false);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3ub(static_cast<GLubyte>(c.colour.r), static_cast<GLubyte>(c.colour.g),
               static_cast<GLubyte>(c.colour.b));
    glTranslatef(8, 8, 0);
    glScalef(6, 6, 1);
    drawTxfGlyph(font.get(), 'A');
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    int partlyCovered = 0, unmixed = 0;
    for (int y = 8; y < 8 + 6 * 4; ++y)
      for (int x = 8; x < 8 + 6 * 16; ++x) {
        const harness::Rgb p = pixel(x, y);
        const int want[] = {c.colour.r, c.colour.g, c.colour.b};
        const int under[] = {c.background.r, c.background.g, c.background.b};
        const int got[] = {p.r, p.g, p.b};
        // The coverage the first channel that tells colour from background shows.
        double coverage = 0.5;
        for (int channel = 2; channel >= 0; --channel)
          if (want[channel] != under[channel])
            coverage = double(got[channel] - under[channel]) / (want[channel] - under[channel]);
        partlyCovered += coverage > 0.1 && coverage < 0.9;
        bool mixed = true;
        for (int channel = 0; channel < 3; ++channel)
          mixed = mixed &&
                  std::abs(got[channel] -
                           (under[channel] + coverage * (want[channel] - under[channel]))) <= 2;
        unmixed += !mixed;
      }
    if (c.colour != c.background) {
      EXPECT_GT(partlyCovered, 100);
    }
    if (c.mixes) {
      EXPECT_EQ(unmixed, 0);
    } else {
      EXPECT_GT(unmixed, 100);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}
