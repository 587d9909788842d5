// Edge fidelity of magnified texture fonts. The glyphs of a 15 px font are
// drawn 8 times enlarged through the TXF library's texture, with the linear
// magnification and the alpha test at 0.5 of the cube and the rotating text,
// and compared as sets of pixels with the same glyphs as FreeType renders them
// at 120 px. A distance-field font must follow the outline far more closely
// than a coverage font of the same size.
#include "txf_fixture.h"

#include <GL/glu.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

using namespace txf_fixture;

#ifdef GLTOUR_MKTXF

namespace {

constexpr int fontSize = 15;
constexpr int magnification = 8;
constexpr int canvasSize = 320;
// Where every glyph's pen position lies, in window pixels from the lower left:
// room for a spread of 8 texels below and left of the largest glyph.
constexpr int originX = 96, originY = 112;
const char* const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pixels of the canvas, counted from the lower left as GL counts them.
struct PixelSet {
  std::vector<bool> in = std::vector<bool>(canvasSize * canvasSize, false);
  void add(int x, int y) {
    if (x >= 0 && x < canvasSize && y >= 0 && y < canvasSize)
      in[static_cast<std::size_t>(y) * canvasSize + x] = true;
  }
  int size() const { return static_cast<int>(std::count(in.begin(), in.end(), true)); }
};

double intersectionOverUnion(const PixelSet& a, const PixelSet& b) {
  int both = 0, either = 0;
  for (std::size_t i = 0; i < a.in.size(); ++i) {
    both += a.in[i] && b.in[i];
    either += a.in[i] || b.in[i];
  }
  return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

// The glyphs as FreeType renders their unhinted outlines at the magnified
// size: the shapes the magnified small glyphs should have.
class LargeGlyphs {
public:
  LargeGlyphs() {
    ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, fontPath, 0, &face_) == 0 &&
          FT_Set_Pixel_Sizes(face_, 0, fontSize * magnification) == 0;
  }
  ~LargeGlyphs() {
    if (face_)
      FT_Done_Face(face_);
    if (library_)
      FT_Done_FreeType(library_);
  }
  LargeGlyphs(const LargeGlyphs&) = delete;
  LargeGlyphs& operator=(const LargeGlyphs&) = delete;
  bool ok() const { return ok_; }

  // Pixels of at least half coverage, the pen at (originX, originY).
  PixelSet glyph(int code) const {
    PixelSet set;
    if (FT_Load_Char(face_, static_cast<FT_ULong>(code), FT_LOAD_NO_HINTING | FT_LOAD_RENDER))
      return set;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned r = 0; r < bitmap.rows; ++r)
      for (unsigned c = 0; c < bitmap.width; ++c)
        if (bitmap.buffer[static_cast<int>(r) * bitmap.pitch + static_cast<int>(c)] >= 128)
          set.add(originX + slot->bitmap_left + static_cast<int>(c),
                  originY + slot->bitmap_top - 1 - static_cast<int>(r));
    return set;
  }

private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

// A 15 px DejaVu Sans font made by mktxf with `options`, read back.
FontPtr makeFont(const std::string& options, const std::string& name) {
  const std::string path = writeFile(name, {});
  const std::string command = std::string(GLTOUR_MKTXF) + " --size " + std::to_string(fontSize) +
                              " " + options + " " + fontPath + " " + path + " >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  FontPtr font(readTxfFile(path.c_str()));
  EXPECT_TRUE(font) << name << ": " << txfLoadFailure;
  return font;
}

// The font's texture, magnified linearly, and a view of the window in pixels
// with the pen at the origin and the glyph edges cut by the alpha test.
void prepareMagnified(TxfFont& font, harness::Rgb background) {
  useGlWindow(canvasSize, canvasSize);
  glViewport(0, 0, canvasSize, canvasSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0, canvasSize, 0, canvasSize);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  setUpTxfTexture(&font, 0, false);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  glTranslatef(originX, originY, 0);
  glScalef(magnification, magnification, 1);
  // The library maps a quad's corners to the centres of its corner texels,
  // which draws the glyph half a texel left of and below where FreeType put
  // its pixels; this moves it back.
  glTranslatef(0.5f, 0.5f, 0);
}

// The glyph of `code`, magnified, as the set of pixels the alpha test lets through.
PixelSet drawMagnified(TxfFont& font, int code) {
  prepareMagnified(font, harness::colours::black);
  glColor3f(1, 1, 1);
  drawTxfGlyph(&font, code);
  std::vector<GLubyte> red(canvasSize * canvasSize);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, canvasSize, canvasSize, GL_RED, GL_UNSIGNED_BYTE, red.data());
  PixelSet set;
  for (int y = 0; y < canvasSize; ++y)
    for (int x = 0; x < canvasSize; ++x)
      if (red[static_cast<std::size_t>(y) * canvasSize + x] >= 64)
        set.add(x, y);
  return set;
}

// Mean intersection over union of the magnified glyphs and the large ones,
// over the printable ASCII characters with ink.
double meanFidelity(TxfFont& font, const LargeGlyphs& large) {
  double sum = 0;
  int glyphs = 0;
  for (int code = 33; code <= 126; ++code) {
    const PixelSet reference = large.glyph(code);
    if (reference.size() == 0)
      continue;
    sum += intersectionOverUnion(drawMagnified(font, code), reference);
    ++glyphs;
  }
  EXPECT_EQ(glyphs, 94);
  return glyphs == 0 ? 0 : sum / glyphs;
}

// `text` magnified in black on white, saved as a PNG at `path`.
void savePicture(TxfFont& font, const char* text, const std::string& path) {
  prepareMagnified(font, harness::colours::white);
  glColor3f(0, 0, 0);
  int width = 0, ascent = 0, descent = 0;
  const int length = static_cast<int>(std::strlen(text));
  measureTxfText(&font, text, length, &width, &ascent, &descent);
  drawTxfText(&font, text, length);
  const int left = originX - magnification, bottom = originY - descent * magnification;
  const int pictureWidth = (width + 2) * magnification, height = (ascent + descent) * magnification;
  std::vector<GLubyte> rgb(static_cast<std::size_t>(pictureWidth) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(left, bottom, pictureWidth, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::vector<harness::Rgb> pixels;
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < pictureWidth; ++x) {
      const GLubyte* p = &rgb[(static_cast<std::size_t>(y) * pictureWidth + x) * 3];
      pixels.push_back({p[0], p[1], p[2]});
    }
  EXPECT_TRUE(harness::Image(pictureWidth, height, pixels).savePng(path)) << path;
}

} // namespace

TEST(TxfDistanceField, MagnifiedEdgesFollowTheOutline) {
  const LargeGlyphs large;
  ASSERT_TRUE(large.ok()) << fontPath;
  const FontPtr coverage = makeFont("", "coverage.txf");
  const FontPtr field = makeFont("--distance-field", "distance-field.txf");
  ASSERT_TRUE(coverage && field);
  const double coverageFidelity = meanFidelity(*coverage, large);
  const double fieldFidelity = meanFidelity(*field, large);
  std::printf("mean intersection over union at %dx: coverage %.3f, distance field %.3f\n",
              magnification, coverageFidelity, fieldFidelity);
  EXPECT_GE(fieldFidelity, 0.90);
  EXPECT_GE(fieldFidelity - coverageFidelity, 0.10);

  // What was measured, to look at: left in the test's directory.
  savePicture(*coverage, "Rag", writeFile("coverage.png", {}));
  savePicture(*field, "Rag", writeFile("distance-field.png", {}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

#endif
