// Text in one call: where the pixel position puts it whatever the program's
// matrices, at the size asked for, in its colour, with every piece of GL state
// it touches put back.
#include "txf/txf_layout.h"
#include "txf/txf_make.h"
#include "txf/txf_text.h"
#include "txf_fixture.h"

#include <cstring>
#include <vector>

using namespace txf_fixture;

namespace {

// The window, the view and the read-back all take this size, so byte 3 * (y * 320 + x) of a
// picture is the red of window pixel (x, y).
constexpr int windowWidth = 320, windowHeight = 160;

// EXPECT_TRUE records a failure but carries on, so the result can be null and each test asserts it
// before use. The returned pointer owns the font.
FontPtr runTimeFont(int pixelSize, TxfFontKind kind = TxfFontKind::coverage) {
  TxfMakeOptions options;
  options.pixelSize = pixelSize;
  options.kind = kind;
  const TxfMakeResult made = makeTxfFont("DejaVu Sans", options);
  EXPECT_TRUE(made.font) << made.failure;
  return FontPtr(made.font);
}

// The window's pixels, one RGB triple each, bottom row first.
std::vector<GLubyte> pixels() {
  std::vector<GLubyte> rgb(3 * windowWidth * windowHeight);
  // Rows must follow each other without padding for the index arithmetic in inkOf to hold at any
  // width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// Bounds are inclusive and start inside out, so the first inked pixel sets all four; a blank
// picture keeps right and top at -1.
struct Ink {
  int left = windowWidth, bottom = windowHeight, right = -1, top = -1, pixels = 0, partial = 0;
};

// Only red is looked at, so the text must have full red on black: 0 is background, 255 full
// coverage, and 1 to 254 counts as partial.
Ink inkOf(const std::vector<GLubyte>& rgb) {
  Ink ink;
  for (int y = 0; y < windowHeight; ++y)
    for (int x = 0; x < windowWidth; ++x) {
      const GLubyte red = rgb[3 * (std::size_t(y) * windowWidth + x)];
      if (red == 0)
        continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::min(ink.bottom, y);
      ink.top = std::max(ink.top, y);
      ++ink.pixels;
      ink.partial += red < 255;
    }
  return ink;
}

// A program's state, far from what text needs, to be found again afterwards.
void setProgramState(GLuint texture) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -3);
  glRotatef(30, 1, 1, 0);
  // The matrix mode stays at GL_TEXTURE, so a call that simply ends in modelview mode is caught by
  // stateNow().
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glScalef(2, 2, 1);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glColor4f(0.25f, 0.5f, 0.75f, 1);
}

// Flattens the state into 63 floats so that one comparison covers it. A differing index tells what
// changed: 0-47 matrices, 48-53 switches, 54-57 integers, 58 the texture environment mode, 59-62
// the colour.
std::vector<GLfloat> stateNow() {
  std::vector<GLfloat> state;
  for (const GLenum matrix : {GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX, GL_TEXTURE_MATRIX}) {
    GLfloat m[16];
    glGetFloatv(matrix, m);
    state.insert(state.end(), m, m + 16);
  }
  for (const GLenum capability :
       {GL_DEPTH_TEST, GL_LIGHTING, GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D, GL_ALPHA_TEST})
    state.push_back(glIsEnabled(capability));
  for (const GLenum value : {GL_MATRIX_MODE, GL_BLEND_SRC, GL_BLEND_DST, GL_TEXTURE_BINDING_2D}) {
    GLint v = 0;
    glGetIntegerv(value, &v);
    state.push_back(GLfloat(v));
  }
  GLint mode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  state.push_back(GLfloat(mode));
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  state.insert(state.end(), colour, colour + 4);
  return state;
}

} // namespace

TEST(TxfDrawAt, TextLandsAtItsPixelPositionWhateverTheProgramsState) {
  useGlWindow(windowWidth, windowHeight);
  const FontPtr font = runTimeFont(24);
  ASSERT_TRUE(font);
  const char* text = "Hello, Wörld";
  const TxfLayout layout = layOutTxfText(font.get(), text, int(std::strlen(text)));

  // What the layout draws at one texel a pixel with its origin on (20, 40).
  usePixelView(windowWidth, windowHeight);
  // This comes before drawBlended, which binds whatever texture name the font holds by then.
  ASSERT_NE(setUpTxfReadyTexture(font.get(), false), 0u);
  drawBlended(layout, 20, 40);
  const std::vector<GLubyte> expected = pixels();

  GLuint theirs = 0;
  glGenTextures(1, &theirs);
  // Wipes the reference picture, so the comparison below sees only what the one call draws.
  clearBackBuffer(windowWidth, windowHeight, harness::colours::black);
  setProgramState(theirs);
  const std::vector<GLfloat> before = stateNow();
  // The position rounds to (20, 40), without which the pixels could not match exactly; size 0
  // stands for the font's own 24 pixels.
  const float width = drawTxfTextAt(font.get(), text, 20.3f, 39.8f, 0, {1, 1, 1, 1});
  EXPECT_EQ(stateNow(), before);
  EXPECT_EQ(pixels(), expected);
  EXPECT_EQ(width, layout.box().width());
  EXPECT_GT(inkOf(expected).partial, 50); // antialiased, not boxes
  // Deleting a bound texture resets the binding to 0, so this has to follow the state comparison.
  glDeleteTextures(1, &theirs);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfDrawAt, SizeScalesAndColourColours) {
  useGlWindow(windowWidth, windowHeight);
  const FontPtr font = runTimeFont(24);
  ASSERT_TRUE(font);
  // Each call clears the buffer first, so a picture holds one text only.
  auto draw = [&](float size, const TxfColour& colour, float* width = nullptr) {
    usePixelView(windowWidth, windowHeight);
    const float w = drawTxfTextAt(font.get(), "Hxg", 10, 40, size, colour);
    if (width)
      *width = w;
    return pixels();
  };
  float unit = 0, doubled = 0;
  const Ink atSize = inkOf(draw(24, {1, 1, 1, 1}, &unit));
  const Ink twice = inkOf(draw(48, {1, 1, 1, 1}, &doubled));
  EXPECT_FLOAT_EQ(doubled, 2 * unit);
  const double height = atSize.top - atSize.bottom + 1, width = atSize.right - atSize.left + 1;
  EXPECT_NEAR((twice.top - twice.bottom + 1) / height, 2, 0.1);
  EXPECT_NEAR((twice.right - twice.left + 1) / width, 2, 0.1);
  // If the g reaches down to y = 35 at size 24, five below the baseline, it should reach 40 + 2 *
  // (35 - 40) = 30 at size 48.
  EXPECT_NEAR(twice.bottom, 40 + 2 * (atSize.bottom - 40), 2); // the baseline stays at y = 40

  const std::vector<GLubyte> yellow = draw(24, {1, 1, 0, 1});
  int blue = 0, ink = 0;
  for (std::size_t i = 0; i < yellow.size(); i += 3) {
    blue += yellow[i + 2];
    // Yellow keeps red and green equal at any coverage, so this count must match the white text's
    // inked pixels.
    ink += yellow[i] > 0 && yellow[i] == yellow[i + 1];
  }
  EXPECT_EQ(blue, 0);
  EXPECT_EQ(ink, atSize.pixels);

  // A distance field is cut: every pixel it draws is the colour itself.
  const FontPtr field = runTimeFont(32, TxfFontKind::distanceField);
  ASSERT_TRUE(field);
  usePixelView(windowWidth, windowHeight);
  // Drawn at twice the 32 pixels the field was made at, so the edges stay hard even when
  // magnified.
  drawTxfTextAt(field.get(), "Hxg", 10, 40, 64, {0, 1, 0, 1});
  const std::vector<GLubyte> green = pixels();
  int cut = 0, other = 0;
  for (std::size_t i = 0; i < green.size(); i += 3) {
    const bool background = green[i] == 0 && green[i + 1] == 0 && green[i + 2] == 0;
    cut += green[i + 1] == 255 && green[i] == 0 && green[i + 2] == 0;
    other += !background && green[i + 1] != 255;
  }
  // Keeps an empty picture from passing, since it would also have no other pixels.
  EXPECT_GT(cut, 1000);
  EXPECT_EQ(other, 0);

  // Nothing to draw with draws nothing.
  EXPECT_EQ(drawTxfTextAt(nullptr, "Hxg", 10, 40, 24), 0);
  EXPECT_EQ(drawTxfTextAt(font.get(), nullptr, 10, 40, 24), 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
