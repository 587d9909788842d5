// What a TxfFont owns, kept out of the public header: the font's pointers lead
// into these arrays, and destroying the storage frees them all.
#pragma once

#include "txf/txf.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace txf_detail {

struct CallocDeleter {
  void operator()(void* block) const { std::free(block); }
};
template <typename T>
using ZeroedArray = std::unique_ptr<T[], CallocDeleter>;

// An array of `count` elements, not initialised; null when the memory cannot
// be had (the library reports that instead of throwing).
template <typename T>
std::unique_ptr<T[]> allocate(std::size_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

// An array of `count` zero bytes' worth of a trivial type (a null pointer is
// all zero bits on every platform the library builds for), from calloc: a
// block as large as a wide font's code table comes straight from the kernel,
// whose pages are zero already, so nothing clears it and only the pages
// written afterwards are ever touched. Null when the memory cannot be had.
template <typename T>
ZeroedArray<T> allocateZeroed(std::size_t count) {
  static_assert(std::is_trivial_v<T>, "calloc makes objects only of trivial types");
  return ZeroedArray<T>(static_cast<T*>(std::calloc(count, sizeof(T))));
}

} // namespace txf_detail

struct TxfFontStorage {
  std::unique_ptr<GLubyte[]> image;
  std::unique_ptr<TxfGlyph[]> glyphs;
  std::unique_ptr<TxfGlyphQuad[]> quads;
  txf_detail::ZeroedArray<TxfGlyphQuad*> quadByCode;
};

namespace txf_detail {

// `texels` bytes widened to (luminance, alpha) pairs of the same value; null
// when the memory cannot be had.
std::unique_ptr<GLubyte[]> widenToPairs(const GLubyte* bytes, std::size_t texels);

// Gives the font a texture name as setUpTxfTexture does (`requested`, else a
// generated one, unless the font has one) and binds it to GL_TEXTURE_2D.
void nameAndBindTexture(TxfFont& font, GLuint requested);

// Uploads the font's image (which it must have) to the bound GL_TEXTURE_2D
// with `internalFormat`, as level 0 or as a whole mipmap chain. The data are
// bytes of `byteFormat` (GL_LUMINANCE or GL_ALPHA: which component the texel
// value becomes), or GL_LUMINANCE_ALPHA pairs when the font holds two bytes a
// texel; GL turns them into the internal format.
void uploadImage(const TxfFont& font, GLint internalFormat, GLenum byteFormat, bool withMipmaps);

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

// A text width as the measuring calls count it: the sum of the advances,
// exact, since they are whole numbers (the file's are bytes) added in 64 bits,
// which no text an int can count the bytes of overflows; handed out cut to the
// range of int (INT_MAX or INT_MIN beyond it) rather than wrapped.
class WidthSum {
public:
  void add(const TxfGlyphQuad& quad) { sum_ += static_cast<std::int64_t>(quad.advance); }
  int value() const { return static_cast<int>(std::clamp<std::int64_t>(sum_, INT_MIN, INT_MAX)); }

private:
  std::int64_t sum_ = 0;
};

// The font's ascent and descent into those of the two that are wanted (not
// null), as the measuring calls hand them out.
inline void storeVerticalMetrics(const TxfFont& font, int* ascent, int* descent) {
  if (ascent)
    *ascent = font.ascent;
  if (descent)
    *descent = font.descent;
}

} // namespace txf_detail
