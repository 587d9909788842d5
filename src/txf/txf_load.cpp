// Reading a TXF file into a TxfFont.
#include "txf.h"
#include "txf_storage.h"

#include <cstdio>
#include <cstring>

using txf_detail::allocate;

// Loads a TXF file in one forward pass: readTxfFile opens it, and load takes the header, glyph
// records and image in file order. The header's sizes are checked before anything is allocated
// from them, and its byte-order word decides whether later numbers are swapped. Quads and the code
// table are built between glyphs and image, needing only the records and image dimensions. Each
// step returns null on success or a message, which readTxfFile puts in txfLoadFailure. Arrays
// belong to the font's storage, while the font's own pointers merely refer to them.
const char* txfLoadFailure = nullptr;
// Read while an image is being loaded, so changing it later does not alter a font already in
// memory.
bool txfLuminanceAlpha = false;

// The storage is taken without throwing; readTxfFile reports a null one as
// "out of memory.".
TxfFont::TxfFont() : storage(new (std::nothrow) TxfFontStorage) {}
// Defined here because destroying an owning pointer to TxfFontStorage needs the complete type,
// which txf_storage.h supplies.
TxfFont::~TxfFont() = default;

namespace {

// These are string literals, so a pointer left in txfLoadFailure stays valid after the failed font
// is destroyed.
const char* const openFailed = "file open failed.";
const char* const outOfMemory = "out of memory.";
const char* const notTextureFont = "not a texture font file.";
const char* const prematureEnd = "premature end of file.";
const char* const badGlyphCount = "glyph count out of range.";
const char* const badImageSize = "image size out of range.";

constexpr std::uint32_t byteOrderWord = 0x12345678u;
constexpr std::uint32_t swappedByteOrderWord = 0x78563412u;

struct FileCloser {
  // unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The parameter is unsigned so that the right shift brings in zeros: a coordinate of -2 arrives as
// 0xFFFE and leaves as 0xFEFF.
std::uint16_t swapped16(std::uint16_t value) {
  return static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

std::int32_t swapped32(std::int32_t value) {
  // Shifting is done on the unsigned value, since a right shift of a negative number would smear
  // its sign bit into the other bytes.
  const auto u = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) |
                                   (u << 24));
}

// With an element size of 1, fread returns a byte count, so a short read at the end of the file
// counts as failure.
bool readBytes(std::FILE* file, void* into, std::size_t size) {
  return std::fread(into, 1, size, file) == size;
}

// The header fields after the byte-order word, in file order.
struct Header {
  std::int32_t format, width, height, ascent, descent, glyphCount;
};

// Swaps the two-byte fields of a glyph record read in the other byte order.
void swapGlyph(TxfGlyph& glyph) {
  glyph.code = swapped16(glyph.code);
  glyph.x = static_cast<std::int16_t>(swapped16(static_cast<std::uint16_t>(glyph.x)));
  glyph.y = static_cast<std::int16_t>(swapped16(static_cast<std::uint16_t>(glyph.y)));
}

// Texel position to texture coordinate, v / size + 0.5 / size in 32-bit
// floats. For a power-of-two size the reciprocal is exact, so multiplying by it
// gives the same bits as dividing, at a fraction of the cost.
class TexelScale {
public:
  // A power of two shares no bit with the number below it: 256 & 255 is 0, so the reciprocal is
  // used, while 96 & 95 is 64, so 96 divides. The size must be at least 1, which checkSizes
  // ensures.
  explicit TexelScale(int size)
      : size_(static_cast<float>(size)), inverse_(1.0f / size_), half_(0.5f / size_),
        exact_((size & (size - 1)) == 0) {}
  float operator()(int v) const {
    const auto value = static_cast<float>(v);
    return (exact_ ? value * inverse_ : value / size_) + half_;
  }

private:
  // Members are initialised in declaration order, so size_ must stay ahead of inverse_ and half_,
  // which are computed from it.
  float size_, inverse_, half_;
  bool exact_;
};

// The quad of one glyph. Texture coordinates point half a texel into the
// rectangle's corner texels.
void fillQuad(TxfGlyphQuad& quad, const TxfGlyph& glyph, const TexelScale& s, const TexelScale& t) {
  // At x = 3 in an image 256 wide, this gives 3 / 256 + 0.5 / 256, the centre of texel 3.
  const float left = s(glyph.x);
  const float right = s(glyph.x + glyph.width);
  const float bottom = t(glyph.y);
  const float top = t(glyph.y + glyph.height);
  const auto x0 = static_cast<GLshort>(glyph.xOffset);
  const auto x1 = static_cast<GLshort>(glyph.xOffset + glyph.width);
  const auto y0 = static_cast<GLshort>(glyph.yOffset);
  const auto y1 = static_cast<GLshort>(glyph.yOffset + glyph.height);
  // Corners run counter-clockwise from the bottom left, each a texture coordinate followed by a
  // position relative to the glyph's origin.
  quad.corners[0] = {{left, bottom}, {x0, y0}};
  quad.corners[1] = {{right, bottom}, {x1, y0}};
  quad.corners[2] = {{right, top}, {x1, y1}};
  quad.corners[3] = {{left, top}, {x0, y1}};
  quad.advance = static_cast<float>(glyph.advance);
}

// Header sizes the loader accepts; see txf.h for the limits.
const char* checkSizes(const Header& header) {
  // At least one glyph is required because buildQuads starts its search from glyphs[0].
  if (header.glyphCount < 1 || header.glyphCount > txfMaxGlyphCount)
    return badGlyphCount;
  // The product is taken in 64 bits, so the comparison itself cannot overflow.
  if (header.width < 1 || header.height < 1 || header.width > txfMaxImageSide ||
      header.height > txfMaxImageSide ||
      std::int64_t{header.width} * header.height > txfMaxImageTexels)
    return badImageSize;
  return nullptr;
}

const char* readHeader(std::FILE* file, Header& header, bool& swap) {
  unsigned char magic[4];
  if (!readBytes(file, magic, 4) || std::memcmp(magic, "\xFFtxf", 4) != 0)
    return notTextureFont;
  std::uint32_t order = 0;
  // The word is read in this machine's byte order, so matching the reversed constant means the
  // file was written in the other one. A file ending before this point is reported as not a font,
  // a later end as premature.
  if (!readBytes(file, &order, 4) || (order != byteOrderWord && order != swappedByteOrderWord))
    return notTextureFont;
  swap = order == swappedByteOrderWord;
  std::int32_t* const fields[] = {&header.format, &header.width,   &header.height,
                                  &header.ascent, &header.descent, &header.glyphCount};
  for (std::int32_t* field : fields) {
    if (!readBytes(file, field, 4))
      return prematureEnd;
    if (swap)
      *field = swapped32(*field);
  }
  return nullptr;
}

const char* readGlyphs(std::FILE* file, TxfFont& font, bool swap) {
  TxfFontStorage& store = *font.storage;
  store.glyphs = allocate<TxfGlyph>(static_cast<std::size_t>(font.glyphCount));
  if (!store.glyphs)
    return outOfMemory;
  font.glyphs = store.glyphs.get();
  // Records are read straight into the array, so TxfGlyph's size and field layout must match the
  // file's record exactly.
  if (!readBytes(file, font.glyphs, sizeof(TxfGlyph) * static_cast<std::size_t>(font.glyphCount)))
    return prematureEnd;
  // Swapping must precede buildQuads, which uses the codes and positions as numbers.
  if (swap) {
    for (int i = 0; i < font.glyphCount; ++i)
      swapGlyph(font.glyphs[i]);
  }
  return nullptr;
}

const char* buildQuads(TxfFont& font) {
  TxfFontStorage& store = *font.storage;
  store.quads = allocate<TxfGlyphQuad>(static_cast<std::size_t>(font.glyphCount));
  if (!store.quads)
    return outOfMemory;
  font.quads = store.quads.get();
  int lowest = font.glyphs[0].code;
  int highest = lowest;
  for (int i = 1; i < font.glyphCount; ++i) {
    lowest = font.glyphs[i].code < lowest ? font.glyphs[i].code : lowest;
    highest = font.glyphs[i].code > highest ? font.glyphs[i].code : highest;
  }
  font.lowestCode = lowest;
  // Both ends count: codes 32 to 126 give 95 entries. Codes are 16-bit, so the table never exceeds
  // 65536 entries.
  font.codeSpan = highest - lowest + 1;
  // Zero-filled so that codes inside the range without a glyph read as null.
  store.quadByCode = allocate<TxfGlyphQuad*>(static_cast<std::size_t>(font.codeSpan), true);
  if (!store.quadByCode)
    return outOfMemory;
  font.quadByCode = store.quadByCode.get();
  const TexelScale s(font.imageWidth), t(font.imageHeight);
  // In file order, so that of two records with one code the later one stays.
  for (int i = 0; i < font.glyphCount; ++i) {
    fillQuad(font.quads[i], font.glyphs[i], s, t);
    // The table points into the quads array, so that array must stay in place as long as the table
    // is used.
    font.quadByCode[font.glyphs[i].code - lowest] = &font.quads[i];
  }
  return nullptr;
}

// The bytes of a byte image, one per texel.
const char* readByteImage(std::FILE* file, std::unique_ptr<GLubyte[]>& texels, std::size_t count) {
  texels = allocate<GLubyte>(count);
  if (!texels)
    return outOfMemory;
  return readBytes(file, texels.get(), count) ? nullptr : prematureEnd;
}

// A bitmap image expanded to one byte per texel: 255 where the bit is set.
const char* readBitmapImage(std::FILE* file, std::unique_ptr<GLubyte[]>& texels, int width,
                            int height) {
  // Rows start on a byte boundary: a width of 10 takes (10 + 7) / 8 = 2 bytes, the last 6 bits
  // being padding.
  const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
  auto bits = allocate<GLubyte>(stride * static_cast<std::size_t>(height));
  if (!bits)
    return outOfMemory;
  if (!readBytes(file, bits.get(), stride * static_cast<std::size_t>(height)))
    return prematureEnd;
  texels = allocate<GLubyte>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!texels)
    return outOfMemory;
  GLubyte* out = texels.get();
  for (int r = 0; r < height; ++r) {
    const GLubyte* row = bits.get() + static_cast<std::size_t>(r) * stride;
    // The lowest bit of a byte is its leftmost texel: column 10 is bit 2 of byte 1.
    for (int c = 0; c < width; ++c)
      *out++ = (row[c / 8] >> (c % 8)) & 1 ? 255 : 0;
  }
  return nullptr;
}

// Any other format value succeeds with the font's image left unset, so callers must allow for a
// font with glyphs but no image. Texels stay in a local until complete, so the font never refers
// to a partial image.
const char* readImage(std::FILE* file, TxfFont& font, std::int32_t format) {
  std::unique_ptr<GLubyte[]> texels;
  const std::size_t count =
      static_cast<std::size_t>(font.imageWidth) * static_cast<std::size_t>(font.imageHeight);
  const char* failure = nullptr;
  if (format == static_cast<std::int32_t>(TxfImageFormat::byteImage))
    failure = readByteImage(file, texels, count);
  else if (format == static_cast<std::int32_t>(TxfImageFormat::bitmapImage))
    failure = readBitmapImage(file, texels, font.imageWidth, font.imageHeight);
  else
    return nullptr; // no image in this format
  if (failure)
    return failure;
  font.imageTexelBytes = 1;
  if (txfLuminanceAlpha) {
    // The single bytes are read in full before the assignment frees them.
    texels = txf_detail::widenToPairs(texels.get(), count);
    if (!texels)
      return outOfMemory;
    font.imageTexelBytes = 2;
  }
  font.storage->image = std::move(texels);
  font.image = font.storage->image.get();
  return nullptr;
}

const char* load(std::FILE* file, TxfFont& font) {
  Header header{};
  bool swap = false;
  const char* failure = readHeader(file, header, swap);
  if (failure || (failure = checkSizes(header)))
    return failure;
  font.imageWidth = header.width;
  font.imageHeight = header.height;
  font.ascent = header.ascent;
  font.descent = header.descent;
  font.glyphCount = header.glyphCount;
  // The order matters: the glyph count must be set before readGlyphs, and the records and image
  // size before buildQuads.
  if ((failure = readGlyphs(file, font, swap)) || (failure = buildQuads(font)))
    return failure;
  return readImage(file, font, header.format);
}

} // namespace

// Each byte is written twice, so 10, 20 becomes 10, 10, 20, 20.
std::unique_ptr<GLubyte[]> txf_detail::widenToPairs(const GLubyte* bytes, std::size_t texels) {
  auto pairs = allocate<GLubyte>(2 * texels);
  if (pairs) {
    for (std::size_t i = 0; i < texels; ++i)
      pairs[2 * i] = pairs[2 * i + 1] = bytes[i];
  }
  return pairs;
}

TxfFont* readTxfFile(const char* path) {
  // Binary mode keeps platforms that translate line endings from altering the data.
  const File file(std::fopen(path, "rb"));
  if (!file) {
    txfLoadFailure = openFailed;
    return nullptr;
  }
  std::unique_ptr<TxfFont> font(new (std::nothrow) TxfFont);
  // The font and its storage are separate allocations, and load dereferences the storage without
  // checking, so both are tested here.
  if (!font || !font->storage) {
    txfLoadFailure = outOfMemory;
    return nullptr;
  }
  if (const char* failure = load(file.get(), *font)) {
    txfLoadFailure = failure;
    return nullptr; // the font and whatever it holds go with it
  }
  // Ownership passes to the caller, who gives the font back through releaseTxfFont.
  return font.release();
}

void releaseTxfFont(TxfFont* font) {
  delete font;
}
