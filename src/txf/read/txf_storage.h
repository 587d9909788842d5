// What a TxfFont owns, kept out of the public header: the font's pointers lead
// into these arrays, and destroying the storage frees them all.
#pragma once

#include "txf/read/txf_kerning.h"
#include "txf/txf.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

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

namespace txf_detail {

// What a font says it is: read from the extension block after a file's image,
// or set by the maker of a run-time font. Empty for a font that says nothing.
struct FontRecord {
  bool kindRecorded = false;
  TxfFontKind kind = TxfFontKind::coverage;
  int spread = 0;    // texels; 0 for coverage
  int pixelSize = 0; // 0: not recorded
  std::string family, style;
};

// The hook through which a run-time font grows (txf_make.h): the maker keeps
// its faces, its atlas and what it could not add behind it, so that this
// library, which links no FreeType, can ask for glyphs.
class FontGrowth {
public:
  virtual ~FontGrowth() = default;
  // Adds to `font` glyphs for those of the `count` codes it has no glyph of
  // its own for (case fallbacks aside). Never throws; a code that cannot be
  // added is remembered and not tried again.
  virtual void grow(TxfFont& font, const int* codes, std::size_t count) noexcept = 0;
  // Whether layouts still grow the font.
  bool growing = true;
};

// Rows [begin, end) of the image that a growth wrote glyphs into. Textures made
// from the image before then are brought up to date with these rows.
struct RowBand {
  int begin, end;
};

// How the font's own texture (its textureName) was last uploaded, so that the
// rows a growth changed can be uploaded again the same way.
struct TextureUpload {
  bool made = false;
  GLint internalFormat = 0;
  GLenum byteFormat = 0; // GL_LUMINANCE or GL_ALPHA for one-byte texels
  bool mipmaps = false;
  std::size_t bands = 0; // RowBands already in the texture
};

} // namespace txf_detail

struct TxfFontStorage {
  std::unique_ptr<GLubyte[]> image;
  std::unique_ptr<TxfGlyph[]> glyphs;
  std::unique_ptr<TxfGlyphQuad[]> quads;
  // codeSpan entries; for a font that grows, one entry for each of the 65536
  // codes, and the font's quadByCode points at its lowestCode's.
  txf_detail::ZeroedArray<TxfGlyphQuad*> quadByCode;

  txf_detail::FontRecord record;
  txf_detail::KerningTable kerning;
  // Per glyph record, a bit for each second code of its pairs, by the code's
  // low six bits: a layout asks the table only for pairs whose bit is set
  // (kerningIndexed, below). Empty while the font kerns nothing.
  std::vector<std::uint64_t> kernSeconds;
  std::unique_ptr<txf_detail::FontGrowth> growth; // run-time fonts only
  std::vector<txf_detail::RowBand> imageChanges;  // appended by every growth
  txf_detail::TextureUpload texture;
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

// Tables that can grow to a glyph for every 16-bit code without moving: the
// font's glyphs, quads and code table (an entry for each of the 65536 codes).
// The font starts with no glyph. The arrays are reserved, not written, so that
// pages no glyph reaches are never touched. False when the memory cannot be
// had.
bool makeGrowableTables(TxfFont& font);

// Appends `glyph` to a font made by makeGrowableTables, with its quad made as
// the loader makes one, and enters it in the code table (the font's
// lowestCode, codeSpan and quadByCode follow). The font must lack the code.
void appendGlyph(TxfFont& font, const TxfGlyph& glyph);

// The largest extension block the loader reads; a longer one is ignored.
constexpr std::size_t maxExtensionBytes = std::size_t{8} << 20;

// Reads an extension block (docs/fonts.md) from the `size` bytes after a
// font's image into its record and kerning; a block that is missing, of
// another version or malformed anywhere is ignored as a whole. Never fails.
void readExtension(const unsigned char* bytes, std::size_t size, bool swap, TxfFont& font);

// Makes the font's kernSeconds anew from its kerning pairs and glyphs: after
// reading a font, and whenever its glyphs or pairs change. May throw
// std::bad_alloc, leaving kernSeconds empty (the font then kerns nothing in
// layouts).
void indexKerning(TxfFont& font);

// Uploads the rows that growth changed since the font's texture was made to
// that texture, as it was made (txf_draw.cpp). Nothing for a font that never
// grew, and nothing without a texture. Needs the texture's context current.
void refreshTexture(const TxfFont& font);

// The distinct codes of `length` bytes of UTF-8 text that the font has no
// glyph of its own for (its case fallbacks aside; codes above 0xFFFF, which no
// record holds, among them), ascending. May throw std::bad_alloc.
std::vector<int> missingCodes(const TxfFont& font, const char* text, int length);

// Grows a run-time font (one with a FontGrowth still growing) by the codes of
// `length` bytes of UTF-8 text it lacks; nothing for any other font.
void growForText(const TxfFont* font, const char* text, int length);

// While one lives on a thread, lookUpQuad on that thread grows `font` (when
// it is a font that grows) by a code it has no glyph of its own for before
// looking it up: the layout's shaping asks for codes the text does not hold
// (composed, joining and mirrored forms). Nothing for any other font.
class GrowingLookups {
public:
  explicit GrowingLookups(const TxfFont* font);
  ~GrowingLookups();
  GrowingLookups(const GrowingLookups&) = delete;
  GrowingLookups& operator=(const GrowingLookups&) = delete;

private:
  const TxfFont* saved_;
};

// For lookUpQuad: grows `font` by `code` when a GrowingLookups of this
// thread names the font; nothing otherwise.
void growForLookup(const TxfFont* font, int code);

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
