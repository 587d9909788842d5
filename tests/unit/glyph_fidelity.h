// How closely magnified glyphs follow their outline: the glyphs of a 15 px
// font drawn 8 times enlarged, compared as sets of pixels with the same glyphs
// as FreeType renders their unhinted outlines at 120 px. Shared by the tests of
// each way of drawing them (the fixed-function alpha test, the core-profile
// renderer's antialiased edge).
#pragma once

#include "txf_fixture.h"

#include <algorithm>
#include <ft2build.h>
#include <functional>
#include <string>
#include <vector>
#include FT_FREETYPE_H

namespace glyph_fidelity {

constexpr int fontSize = 15;
constexpr int magnification = 8;
constexpr int canvasSize = 400;
// Where every glyph's pen position lies, in window pixels from the lower left:
// room for the default spread below and left of the largest glyph.
constexpr int originX = 96, originY = 112;
inline const char* const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pixels of the canvas, counted from the lower left as GL counts them.
struct PixelSet {
  std::vector<bool> in = std::vector<bool>(canvasSize * canvasSize, false);
  void add(int x, int y) {
    if (x >= 0 && x < canvasSize && y >= 0 && y < canvasSize)
      in[static_cast<std::size_t>(y) * canvasSize + x] = true;
  }
  bool has(int x, int y) const {
    return x >= 0 && x < canvasSize && y >= 0 && y < canvasSize &&
           in[static_cast<std::size_t>(y) * canvasSize + x];
  }
  int size() const { return static_cast<int>(std::count(in.begin(), in.end(), true)); }
};

inline double intersectionOverUnion(const PixelSet& a, const PixelSet& b) {
  int both = 0, either = 0;
  for (std::size_t i = 0; i < a.in.size(); ++i) {
    both += a.in[i] && b.in[i];
    either += a.in[i] || b.in[i];
  }
  return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

// The canvas's red channel (the back buffer's lower left canvasSize square),
// bottom row first.
inline std::vector<GLubyte> readRed() {
  std::vector<GLubyte> red(canvasSize * canvasSize);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, canvasSize, canvasSize, GL_RED, GL_UNSIGNED_BYTE, red.data());
  return red;
}

// The pixels whose red is at least `threshold`.
inline PixelSet pixelsAtLeast(const std::vector<GLubyte>& red, int threshold) {
  PixelSet set;
  for (int y = 0; y < canvasSize; ++y)
    for (int x = 0; x < canvasSize; ++x)
      if (red[static_cast<std::size_t>(y) * canvasSize + x] >= threshold)
        set.add(x, y);
  return set;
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

// Mean intersection over union of the glyphs `drawn` gives and the large
// ones, over the printable ASCII characters with ink.
inline double meanFidelity(const LargeGlyphs& large,
                           const std::function<PixelSet(int code)>& drawn) {
  double sum = 0;
  int glyphs = 0;
  for (int code = 33; code <= 126; ++code) {
    const PixelSet reference = large.glyph(code);
    if (reference.size() == 0)
      continue;
    sum += intersectionOverUnion(drawn(code), reference);
    ++glyphs;
  }
  EXPECT_EQ(glyphs, 94);
  return glyphs == 0 ? 0 : sum / glyphs;
}

#ifdef GLTOUR_MKTXF
// A 15 px DejaVu Sans font made by mktxf with `options`, read back.
inline txf_fixture::FontPtr makeFont(const std::string& options, const std::string& name) {
  return txf_fixture::make("--size " + std::to_string(fontSize) + " " + options + " " + fontPath,
                           name);
}
#endif

// The fixed-function way, in the compatibility window of txf_fixture: the
// font's texture magnified linearly, a view of the window in pixels with the
// pen at the origin, and the glyph edges cut by the alpha test at 0.5.
inline void prepareAlphaTested(TxfFont& font, harness::Rgb background) {
  txf_fixture::drawInPixels(font, canvasSize, background, GL_LINEAR);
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
inline PixelSet alphaTestedGlyph(TxfFont& font, int code) {
  prepareAlphaTested(font, harness::colours::black);
  glColor3f(1, 1, 1);
  drawTxfGlyph(&font, code);
  return pixelsAtLeast(readRed(), 64);
}

} // namespace glyph_fidelity
