// Reading a TXF font into a TxfFont, from a file or from bytes in memory. A
// file is read whole and then parsed like bytes in memory, so both ways share
// one parser and one set of failure messages.
#include "txf/txf.h"

#include "txf/read/txf_storage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using txf_detail::allocate;

thread_local const char* txfLoadFailure = nullptr;
bool txfLuminanceAlpha = false;

// The storage is taken without throwing; readTxfFile reports a null one as
// "out of memory.".
TxfFont::TxfFont() : storage(new (std::nothrow) TxfFontStorage) {}
TxfFont::~TxfFont() = default;

namespace {

const char* const openFailed = "file open failed.";
const char* const outOfMemory = "out of memory.";
const char* const notTextureFont = "not a texture font file.";
const char* const prematureEnd = "premature end of file.";
const char* const badGlyphCount = "glyph count out of range.";
const char* const badImageSize = "image size out of range.";

constexpr std::uint32_t byteOrderWord = 0x12345678u;
constexpr std::uint32_t swappedByteOrderWord = 0x78563412u;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint16_t swapped16(std::uint16_t value) {
  return static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

std::int32_t swapped32(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) |
                                   (u << 24));
}

// The bytes still to be parsed. Every read checks what is left first, so no
// size from the header ever reaches past the end.
class Bytes {
public:
  Bytes(const void* bytes, std::size_t size)
      : next_(static_cast<const unsigned char*>(bytes)), left_(bytes ? size : 0) {}
  bool has(std::size_t size) const { return size <= left_; }
  std::size_t left() const { return left_; }
  const unsigned char* next() const { return next_; }
  // The next `size` bytes, or null (taking nothing) when fewer are left.
  const unsigned char* take(std::size_t size) {
    if (!has(size))
      return nullptr;
    const unsigned char* taken = next_;
    next_ += size;
    left_ -= size;
    return taken;
  }
  bool copy(void* into, std::size_t size) {
    if (!has(size))
      return false;
    std::memcpy(into, take(size), size);
    return true;
  }

private:
  const unsigned char* next_;
  std::size_t left_;
};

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

// The quad of one glyph. Texture coordinates point half a texel into the
// rectangle's corner texels.
void fillQuad(TxfGlyphQuad& quad, const TxfGlyph& glyph, const txf_detail::TexelScale& s,
              const txf_detail::TexelScale& t) {
  const float left = s(glyph.x);
  const float right = s(glyph.x + glyph.width);
  const float bottom = t(glyph.y);
  const float top = t(glyph.y + glyph.height);
  const auto x0 = static_cast<GLshort>(glyph.xOffset);
  const auto x1 = static_cast<GLshort>(glyph.xOffset + glyph.width);
  const auto y0 = static_cast<GLshort>(glyph.yOffset);
  const auto y1 = static_cast<GLshort>(glyph.yOffset + glyph.height);
  quad.corners[0] = {{left, bottom}, {x0, y0}};
  quad.corners[1] = {{right, bottom}, {x1, y0}};
  quad.corners[2] = {{right, top}, {x1, y1}};
  quad.corners[3] = {{left, top}, {x0, y1}};
  quad.advance = static_cast<float>(glyph.advance);
}

// Header sizes the loader accepts; see txf.h for the limits.
const char* checkSizes(const Header& header) {
  if (header.glyphCount < 1 || header.glyphCount > txfMaxGlyphCount)
    return badGlyphCount;
  if (header.width < 1 || header.height < 1 || header.width > txfMaxImageSide ||
      header.height > txfMaxImageSide ||
      std::int64_t{header.width} * header.height > txfMaxImageTexels)
    return badImageSize;
  return nullptr;
}

const char* readHeader(Bytes& in, Header& header, bool& swap) {
  unsigned char magic[4];
  if (!in.copy(magic, 4) || std::memcmp(magic, "\xFFtxf", 4) != 0)
    return notTextureFont;
  std::uint32_t order = 0;
  if (!in.copy(&order, 4) || (order != byteOrderWord && order != swappedByteOrderWord))
    return notTextureFont;
  swap = order == swappedByteOrderWord;
  std::int32_t* const fields[] = {&header.format, &header.width,   &header.height,
                                  &header.ascent, &header.descent, &header.glyphCount};
  for (std::int32_t* field : fields) {
    if (!in.copy(field, 4))
      return prematureEnd;
    if (swap)
      *field = swapped32(*field);
  }
  return nullptr;
}

const char* readGlyphs(Bytes& in, TxfFont& font, bool swap) {
  const std::size_t size = sizeof(TxfGlyph) * static_cast<std::size_t>(font.glyphCount);
  if (!in.has(size))
    return prematureEnd;
  TxfFontStorage& store = *font.storage;
  store.glyphs = allocate<TxfGlyph>(static_cast<std::size_t>(font.glyphCount));
  if (!store.glyphs)
    return outOfMemory;
  font.glyphs = store.glyphs.get();
  in.copy(font.glyphs, size);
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
  const txf_detail::TexelScale s(font.imageWidth, true), t(font.imageHeight, true);
  int lowest = font.glyphs[0].code;
  int highest = lowest;
  for (int i = 0; i < font.glyphCount; ++i) {
    const TxfGlyph& glyph = font.glyphs[i];
    fillQuad(font.quads[i], glyph, s, t);
    lowest = glyph.code < lowest ? glyph.code : lowest;
    highest = glyph.code > highest ? glyph.code : highest;
  }
  font.lowestCode = lowest;
  font.codeSpan = highest - lowest + 1;
  store.quadByCode =
      txf_detail::allocateZeroed<TxfGlyphQuad*>(static_cast<std::size_t>(font.codeSpan));
  if (!store.quadByCode)
    return outOfMemory;
  font.quadByCode = store.quadByCode.get();
  // In file order, so that of two records with one code the later one stays.
  for (int i = 0; i < font.glyphCount; ++i)
    font.quadByCode[font.glyphs[i].code - lowest] = &font.quads[i];
  return nullptr;
}

// A bitmap image expanded to one byte per texel: 255 where the bit is set.
const char* readBitmapImage(Bytes& in, std::unique_ptr<GLubyte[]>& texels, int width, int height) {
  const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
  const GLubyte* bits = in.take(stride * static_cast<std::size_t>(height));
  if (!bits)
    return prematureEnd;
  texels = allocate<GLubyte>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!texels)
    return outOfMemory;
  GLubyte* out = texels.get();
  for (int r = 0; r < height; ++r) {
    const GLubyte* row = bits + static_cast<std::size_t>(r) * stride;
    for (int c = 0; c < width; ++c)
      *out++ = (row[c / 8] >> (c % 8)) & 1 ? 255 : 0;
  }
  return nullptr;
}

// `whole`, when not null, owns the array `in` reads from: a byte image is then
// left where it is, and the font keeps that array as its image store, instead
// of a copy of the image being taken.
const char* readImage(Bytes& in, TxfFont& font, std::int32_t format,
                      std::unique_ptr<GLubyte[]>* whole) {
  const std::size_t count =
      static_cast<std::size_t>(font.imageWidth) * static_cast<std::size_t>(font.imageHeight);
  // Read once, so that the image and its texel size always agree.
  const bool pairs = txfLuminanceAlpha;
  std::unique_ptr<GLubyte[]> texels;
  std::size_t offset = 0; // of the image in `texels`
  if (format == static_cast<std::int32_t>(TxfImageFormat::byteImage)) {
    const GLubyte* image = in.take(count);
    if (!image)
      return prematureEnd;
    if (pairs) {
      texels = txf_detail::widenToPairs(image, count);
    } else if (whole) {
      offset = static_cast<std::size_t>(image - whole->get());
      texels = std::move(*whole);
    } else {
      texels = allocate<GLubyte>(count);
      if (texels)
        std::memcpy(texels.get(), image, count);
    }
  } else if (format == static_cast<std::int32_t>(TxfImageFormat::bitmapImage)) {
    if (const char* failure = readBitmapImage(in, texels, font.imageWidth, font.imageHeight))
      return failure;
    if (pairs)
      texels = txf_detail::widenToPairs(texels.get(), count);
  } else {
    return nullptr; // no image in this format
  }
  if (!texels)
    return outOfMemory;
  font.imageTexelBytes = pairs ? 2 : 1;
  font.storage->image = std::move(texels);
  font.image = font.storage->image.get() + offset;
  return nullptr;
}

// The code table entry of `code` and the font's range after a glyph for it
// has been entered into a table of every code.
void enterCode(TxfFont& font, int code, TxfGlyphQuad* quad) {
  TxfGlyphQuad** const table = font.storage->quadByCode.get();
  table[code] = quad;
  if (font.codeSpan == 0) {
    font.lowestCode = code;
    font.codeSpan = 1;
  } else {
    const int highest = std::max(font.lowestCode + font.codeSpan - 1, code);
    font.lowestCode = std::min(font.lowestCode, code);
    font.codeSpan = highest - font.lowestCode + 1;
  }
  font.quadByCode = table + font.lowestCode;
}

const char* load(Bytes& in, TxfFont& font, std::unique_ptr<GLubyte[]>* whole) {
  Header header{};
  bool swap = false;
  const char* failure = readHeader(in, header, swap);
  if (failure || (failure = checkSizes(header)))
    return failure;
  font.imageWidth = header.width;
  font.imageHeight = header.height;
  font.ascent = header.ascent;
  font.descent = header.descent;
  font.glyphCount = header.glyphCount;
  if ((failure = readGlyphs(in, font, swap)) || (failure = buildQuads(font)) ||
      (failure = readImage(in, font, header.format, whole)))
    return failure;
  // Only after an image whose size the format gives can a block follow it.
  if (font.image)
    txf_detail::readExtension(in.next(), in.left(), swap, font);
  return nullptr;
}

// A new font from `size` bytes; see load for `whole`.
TxfFont* parse(const void* bytes, std::size_t size, std::unique_ptr<GLubyte[]>* whole) {
  std::unique_ptr<TxfFont> font(new (std::nothrow) TxfFont);
  if (!font || !font->storage) {
    txfLoadFailure = outOfMemory;
    return nullptr;
  }
  Bytes in(bytes, size);
  if (const char* failure = load(in, *font, whole)) {
    txfLoadFailure = failure;
    return nullptr; // the font and whatever it holds go with it
  }
  return font.release();
}

// No font needs more bytes than this: the largest header, glyph records and
// byte image the size limits allow. Reading stops there, so a huge file that
// is no font costs no more than the largest font.
constexpr std::size_t largestFontBytes = 32 + sizeof(TxfGlyph) * txfMaxGlyphCount +
                                         std::size_t{txfMaxImageTexels} +
                                         txf_detail::maxExtensionBytes;

// The file from where it stands, up to largestFontBytes, in one array taken
// for the purpose; null when the memory cannot be had. A regular file is read
// in one fread of its size; a pipe or device, whose size is not known, into an
// array that doubles as it fills. A read error ends the bytes like an end of
// file, so the parser reports what is missing.
std::unique_ptr<GLubyte[]> readLeadingBytes(std::FILE* file, std::size_t& size) {
  struct stat status {};
  std::size_t capacity = 64 * 1024;
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0)
    capacity = static_cast<std::size_t>(status.st_size);
  // One byte more than the size, so the first read meets the end of the file.
  capacity = capacity < largestFontBytes ? capacity + 1 : largestFontBytes;
  auto bytes = allocate<GLubyte>(capacity);
  size = 0;
  while (bytes) {
    const std::size_t got = std::fread(bytes.get() + size, 1, capacity - size, file);
    size += got;
    if (got == 0 || size < capacity || capacity == largestFontBytes)
      break;
    const std::size_t larger = capacity * 2 < largestFontBytes ? capacity * 2 : largestFontBytes;
    auto grown = allocate<GLubyte>(larger);
    if (grown)
      std::memcpy(grown.get(), bytes.get(), size);
    bytes = std::move(grown);
    capacity = larger;
  }
  return bytes;
}

} // namespace

std::unique_ptr<GLubyte[]> txf_detail::widenToPairs(const GLubyte* bytes, std::size_t texels) {
  auto pairs = allocate<GLubyte>(2 * texels);
  if (pairs) {
    for (std::size_t i = 0; i < texels; ++i)
      pairs[2 * i] = pairs[2 * i + 1] = bytes[i];
  }
  return pairs;
}

bool txf_detail::makeGrowableTables(TxfFont& font) {
  constexpr std::size_t codes = 65536;
  TxfFontStorage& store = *font.storage;
  store.glyphs = allocate<TxfGlyph>(codes);
  store.quads = allocate<TxfGlyphQuad>(codes);
  store.quadByCode = allocateZeroed<TxfGlyphQuad*>(codes);
  if (!store.glyphs || !store.quads || !store.quadByCode)
    return false;
  font.glyphs = store.glyphs.get();
  font.quads = store.quads.get();
  font.quadByCode = store.quadByCode.get();
  font.glyphCount = font.lowestCode = font.codeSpan = 0;
  return true;
}

void txf_detail::appendGlyph(TxfFont& font, const TxfGlyph& glyph) {
  const int i = font.glyphCount;
  font.glyphs[i] = glyph;
  fillQuad(font.quads[i], glyph, TexelScale(font.imageWidth, true),
           TexelScale(font.imageHeight, true));
  enterCode(font, glyph.code, &font.quads[i]);
  font.glyphCount = i + 1;
}

TxfFont* readTxfMemory(const void* bytes, std::size_t size) {
  return parse(bytes, size, nullptr);
}

TxfFont* readTxfFile(const char* path) {
  const File file(std::fopen(path, "rb"));
  if (!file) {
    txfLoadFailure = openFailed;
    return nullptr;
  }
  std::size_t size = 0;
  std::unique_ptr<GLubyte[]> bytes = readLeadingBytes(file.get(), size);
  if (!bytes) {
    txfLoadFailure = outOfMemory;
    return nullptr;
  }
  return parse(bytes.get(), size, &bytes);
}

void releaseTxfFont(TxfFont* font) {
  delete font;
}
