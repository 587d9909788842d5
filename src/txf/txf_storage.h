// What a TxfFont owns, kept out of the public header: the font's pointers lead
// into these arrays, and destroying the storage frees them all.
#pragma once

#include "txf.h"

#include <cstddef>
#include <memory>
#include <new>

struct TxfFontStorage {
  std::unique_ptr<GLubyte[]> image;
  std::unique_ptr<TxfGlyph[]> glyphs;
  std::unique_ptr<TxfGlyphQuad[]> quads;
  std::unique_ptr<TxfGlyphQuad*[]> quadByCode;
};

namespace txf_detail {

// An array of `count` elements, zero-filled when `zeroed`; null when the memory
// cannot be had (the library reports that instead of throwing).
template <typename T>
std::unique_ptr<T[]> allocate(std::size_t count, bool zeroed = false) {
  return std::unique_ptr<T[]>(zeroed ? new (std::nothrow) T[count]() : new (std::nothrow) T[count]);
}

// `texels` bytes widened to (luminance, alpha) pairs of the same value; null
// when the memory cannot be had.
std::unique_ptr<GLubyte[]> widenToPairs(const GLubyte* bytes, std::size_t texels);

// The glyph for `code`, falling back to the other case of a letter inside the
// font's code range as findTxfQuad does; null where that finds none.
const TxfGlyphQuad* lookUpQuad(const TxfFont* font, int code);

// Texel position to texture coordinate in 32-bit floats: v / size, plus half a
// texel (0.5 / size) when `toCentre`, as the glyph quads made at load time
// have it. For a power-of-two size the reciprocal is exact, so multiplying by
// it gives the same bits as dividing, at a fraction of the cost.
class TexelScale {
public:
  TexelScale(int size, bool toCentre)
      : size_(static_cast<float>(size)), inverse_(1.0f / size_),
        half_(toCentre ? 0.5f / size_ : 0.0f), exact_((size & (size - 1)) == 0) {}
  float operator()(int v) const {
    const auto value = static_cast<float>(v);
    return (exact_ ? value * inverse_ : value / size_) + half_;
  }

private:
  float size_, inverse_, half_;
  bool exact_;
};

// A text width after one more glyph: the advance added and the sum truncated
// to an integer, as the measuring calls count.
inline int widthAfter(int width, const TxfGlyphQuad& quad) {
  return static_cast<int>(width + quad.advance);
}

// The font's ascent and descent into those of the two that are wanted (not
// null), as the measuring calls hand them out.
inline void storeVerticalMetrics(const TxfFont& font, int* ascent, int* descent) {
  if (ascent)
    *ascent = font.ascent;
  if (descent)
    *descent = font.descent;
}

} // namespace txf_detail
