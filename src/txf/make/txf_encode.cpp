// A font as the bytes of a TXF file, and its extension block.
#include "txf/txf_make.h"

#include "txf/read/txf_storage.h"

#include <cstring>
#include <new>

namespace {

// Collects the bytes of a file, numbers in either byte order.
class Writer {
public:
  explicit Writer(bool bigEndian) : bigEndian_(bigEndian) {}
  void byte(int value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
  void bytes(const void* values, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(values);
    bytes_.insert(bytes_.end(), from, from + size);
  }
  void number16(std::uint32_t value) { number(value, 2); }
  void number32(std::uint32_t value) { number(value, 4); }
  void tag(const char* name) { bytes(name, 4); }
  std::size_t size() const { return bytes_.size(); }
  // Overwrites the 32-bit number at `at`, written before as a placeholder.
  void patch32(std::size_t at, std::uint32_t value) {
    Writer number(bigEndian_);
    number.number32(value);
    std::memcpy(&bytes_[at], number.bytes_.data(), 4);
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
  void number(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      const int shift = 8 * (bigEndian_ ? size - 1 - i : i);
      byte(static_cast<int>((value >> shift) & 0xFF));
    }
  }
  bool bigEndian_;
  std::vector<std::uint8_t> bytes_;
};

bool littleEndianMachine() {
  const std::uint16_t one = 1;
  std::uint8_t first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// The texel at index i of the image, whichever bytes a texel it holds.
std::uint8_t texel(const TxfFont& font, std::size_t i) {
  return font.image[i * static_cast<std::size_t>(font.imageTexelBytes)];
}

void writeImage(Writer& out, const TxfFont& font, const TxfFileOptions& options) {
  const std::size_t width = static_cast<std::size_t>(font.imageWidth);
  const std::size_t height = static_cast<std::size_t>(font.imageHeight);
  if (!options.bitmap) {
    if (font.imageTexelBytes == 1)
      out.bytes(font.image, width * height);
    else
      for (std::size_t i = 0; i < width * height; ++i)
        out.byte(texel(font, i));
    return;
  }
  const std::size_t stride = (width + 7) / 8;
  std::vector<std::uint8_t> row(stride);
  for (std::size_t r = 0; r < height; ++r) {
    std::fill(row.begin(), row.end(), 0);
    for (std::size_t c = 0; c < width; ++c)
      if (texel(font, r * width + c) >= options.threshold)
        row[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
    out.bytes(row.data(), stride);
  }
}

// The extension block (docs/fonts.md): a magic, the version, flags, the
// length of the records, and the records, each a tag, a length and its bytes.
void writeExtension(Writer& out, const TxfFont& font) {
  const TxfFontStorage& store = *font.storage;
  const txf_detail::FontRecord& record = store.record;
  const std::vector<txf_detail::KerningTable::Pair> pairs = store.kerning.pairs();
  const bool face = !record.family.empty() || !record.style.empty();
  if (!record.kindRecorded && record.pixelSize == 0 && !face && pairs.empty())
    return; // nothing to say
  for (int b : {0xFF, int{'x'}, int{'t'}, int{'f'}})
    out.byte(b);
  out.number16(1); // version
  out.number16(0); // flags
  const std::size_t length = out.size();
  out.number32(0);
  const std::size_t start = out.size();
  if (record.kindRecorded) {
    out.tag("kind");
    out.number32(8);
    out.number32(record.kind == TxfFontKind::distanceField ? 1 : 0);
    out.number32(static_cast<std::uint32_t>(record.spread));
  }
  if (record.pixelSize > 0) {
    out.tag("size");
    out.number32(4);
    out.number32(static_cast<std::uint32_t>(record.pixelSize));
  }
  if (face) {
    // Names are cut to the 255 bytes a reader takes.
    const std::string family = record.family.substr(0, 255), style = record.style.substr(0, 255);
    out.tag("face");
    out.number32(static_cast<std::uint32_t>(4 + family.size() + style.size()));
    out.number16(static_cast<std::uint32_t>(family.size()));
    out.bytes(family.data(), family.size());
    out.number16(static_cast<std::uint32_t>(style.size()));
    out.bytes(style.data(), style.size());
  }
  if (!pairs.empty()) {
    out.tag("kern");
    out.number32(static_cast<std::uint32_t>(4 + 6 * pairs.size()));
    out.number32(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& pair : pairs) {
      out.number16(pair.first);
      out.number16(pair.second);
      out.number16(static_cast<std::uint16_t>(pair.value64));
    }
  }
  out.patch32(length, static_cast<std::uint32_t>(out.size() - start));
}

} // namespace

std::vector<std::uint8_t> encodeTxfFont(const TxfFont* font, const TxfFileOptions& options) {
  if (!font || !font->image || font->imageTexelBytes < 1 || !font->storage)
    return {};
  try {
    // Big-endian is this machine's order on a big-endian machine, and the
    // swapped order on a little-endian one.
    Writer out(options.swapped == littleEndianMachine());
    for (int b : {0xFF, int{'t'}, int{'x'}, int{'f'}})
      out.byte(b);
    out.number32(0x12345678u);
    for (int field : {options.bitmap ? 1 : 0, font->imageWidth, font->imageHeight, font->ascent,
                      font->descent, font->glyphCount})
      out.number32(static_cast<std::uint32_t>(field));
    for (int i = 0; i < font->glyphCount; ++i) {
      const TxfGlyph& glyph = font->glyphs[i];
      out.number16(glyph.code);
      out.byte(glyph.width);
      out.byte(glyph.height);
      out.byte(glyph.xOffset);
      out.byte(glyph.yOffset);
      out.byte(glyph.advance);
      out.byte(0);
      out.number16(static_cast<std::uint16_t>(glyph.x));
      out.number16(static_cast<std::uint16_t>(glyph.y));
    }
    writeImage(out, *font, options);
    if (options.extensionBlock)
      writeExtension(out, *font);
    return out.take();
  } catch (const std::bad_alloc&) {
    return {};
  }
}
