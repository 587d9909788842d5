// mktxf's view of a font: found by fontconfig name or path, opened with
// FreeType at a pixel size, and rendered one glyph at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A failure that ends mktxf with its message.
struct MktxfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A glyph as FreeType renders it, placed on the baseline.
struct RenderedGlyph {
  int code = 0;
  int width = 0, height = 0;          // coverage bitmap size in texels
  int xOffset = 0;                    // pen position to the bitmap's left edge
  int yOffset = 0;                    // baseline to the bitmap's lower edge
  int advance = 0;                    // pen movement, whole texels
  std::vector<std::uint8_t> coverage; // rows from the top, `width` bytes each
  int x = 0, y = 0;                   // where the atlas holds it (lower-left texel)
};

class FontSource {
public:
  // `font` is the path of a font file when one exists there, else a fontconfig
  // pattern. With `strict`, a pattern that fontconfig can only answer with
  // another family is an error; otherwise it is a warning on standard error.
  FontSource(const std::string& font, int pixelSize, bool strict);
  ~FontSource();
  FontSource(const FontSource&) = delete;
  FontSource& operator=(const FontSource&) = delete;

  const std::string& description() const { return description_; } // family, style, file
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }

  // The glyph of a character code, or false when the font lacks it.
  bool render(int code, RenderedGlyph& glyph) const;
  // The font's missing-character symbol (glyph index 0), given `code`.
  RenderedGlyph renderMissingSymbol(int code) const;

  // From here on, glyphs are rendered unhinted by FreeType's distance-field
  // renderer: each texel holds the signed distance from its centre to the
  // outline, 128 on it, higher inside, reaching 0 and 255 `spread` texels out
  // and in. The bitmap grows by `spread` on every side, its offsets with it.
  void renderDistanceFields(int spread);

private:
  void renderIndex(unsigned index, int code, RenderedGlyph& glyph) const;

  struct FreeType;
  std::unique_ptr<FreeType> freeType_;
  std::string description_;
  int ascent_ = 0, descent_ = 0;
  int spread_ = 0; // 0: coverage
};
