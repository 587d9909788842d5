// The extension block after a TXF image: what the font is and its kerning
// pairs (docs/fonts.md gives the bytes). A block is taken whole or not at
// all: it is parsed into a record and a table of its own, which replace the
// font's only when every record of it was read.
#include "txf/read/txf_storage.h"

#include <cstring>
#include <new>

namespace {

constexpr unsigned char magic[4] = {0xFF, 'x', 't', 'f'};
constexpr std::uint16_t version = 1;
constexpr std::size_t longestName = 255;

// Numbers in the file's byte order; every read checks what is left first.
class Fields {
public:
  Fields(const unsigned char* bytes, std::size_t size, bool swap)
      : next_(bytes), left_(bytes ? size : 0), swap_(swap) {}

  bool has(std::size_t size) const { return size <= left_; }
  std::size_t left() const { return left_; }
  bool failed() const { return failed_; }

  const unsigned char* take(std::size_t size) {
    if (!has(size)) {
      failed_ = true;
      return nullptr;
    }
    const unsigned char* taken = next_;
    next_ += size;
    left_ -= size;
    return taken;
  }
  std::uint32_t number(std::size_t size) {
    const unsigned char* bytes = take(size);
    if (!bytes)
      return 0;
    // The file's order is the writer's; the reader's is this machine's.
    std::uint32_t value = 0;
    if (size == 2) {
      std::uint16_t half = 0;
      std::memcpy(&half, bytes, 2);
      value = swap_ ? static_cast<std::uint16_t>(half >> 8 | half << 8) : half;
    } else {
      std::memcpy(&value, bytes, 4);
      if (swap_)
        value = value >> 24 | (value >> 8 & 0xFF00u) | (value << 8 & 0xFF0000u) | value << 24;
    }
    return value;
  }
  // The next `size` bytes as fields of their own (none when fewer are left).
  Fields part(std::size_t size) {
    const unsigned char* bytes = take(size);
    return Fields(bytes, bytes ? size : 0, swap_);
  }
  // A record's tag: four ASCII bytes, in the order they are written.
  std::uint32_t tagName() {
    const unsigned char* bytes = take(4);
    return bytes ? std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
                       std::uint32_t(bytes[2]) << 8 | bytes[3]
                 : 0;
  }
  std::uint32_t u32() { return number(4); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(number(2)); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // A name of at most longestName bytes with no NUL in it.
  bool name(std::string& into) {
    const std::size_t size = u16();
    const unsigned char* bytes = size <= longestName ? take(size) : nullptr;
    if (!bytes || std::memchr(bytes, 0, size))
      return false;
    into.assign(reinterpret_cast<const char*>(bytes), size);
    return true;
  }

private:
  const unsigned char* next_;
  std::size_t left_;
  bool swap_;
  bool failed_ = false;
};

constexpr std::uint32_t tag(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

struct Parsed {
  txf_detail::FontRecord record;
  txf_detail::KerningTable kerning;
  bool kind = false, size = false, face = false, kern = false; // records seen
};

bool readKind(Fields& in, Parsed& out) {
  const std::int32_t kind = in.i32();
  const std::int32_t spread = in.i32();
  if (kind == 0 && spread == 0)
    out.record.kind = TxfFontKind::coverage;
  else if (kind == 1 && spread >= 1 && spread <= 255)
    out.record.kind = TxfFontKind::distanceField;
  else
    return false;
  out.record.kindRecorded = true;
  out.record.spread = spread;
  return true;
}

bool readSize(Fields& in, Parsed& out) {
  const std::int32_t size = in.i32();
  out.record.pixelSize = size;
  return size >= 1 && size <= 65535;
}

bool readFace(Fields& in, Parsed& out) {
  return in.name(out.record.family) && in.name(out.record.style);
}

bool readPairs(Fields& in, Parsed& out) {
  const std::uint32_t count = in.u32();
  if (in.left() != 6 * std::size_t{count})
    return false;
  std::uint32_t previous = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const int first = in.u16(), second = in.u16();
    const auto value = static_cast<std::int16_t>(in.u16());
    // Strictly ascending, so that no pair is given twice.
    const std::uint32_t key = std::uint32_t(first) << 16 | std::uint32_t(second);
    if (value == 0 || (i > 0 && key <= previous))
      return false;
    previous = key;
    out.kerning.set(first, second, value);
  }
  return true;
}

// One record's payload, given whole to its reader, which must use all of it.
bool readRecord(std::uint32_t name, Fields& payload, Parsed& out) {
  bool* seen = nullptr;
  bool (*read)(Fields&, Parsed&) = nullptr;
  switch (name) {
  case tag("kind"): seen = &out.kind, read = readKind; break;
  case tag("size"): seen = &out.size, read = readSize; break;
  case tag("face"): seen = &out.face, read = readFace; break;
  case tag("kern"): seen = &out.kern, read = readPairs; break;
  default: return true; // a record of a later version: skipped
  }
  if (*seen)
    return false;
  *seen = true;
  return read(payload, out) && !payload.failed() && payload.left() == 0;
}

bool parse(Fields& in, Parsed& out) {
  const unsigned char* start = in.take(sizeof magic);
  if (!start || std::memcmp(start, magic, sizeof magic) != 0)
    return false;
  if (in.u16() != version)
    return false;
  in.u16(); // flags: none are defined yet, and readers ignore them
  const std::uint32_t length = in.u32();
  if (in.failed() || length > txf_detail::maxExtensionBytes || !in.has(length))
    return false;
  Fields records = in.part(length);
  while (records.left() > 0) {
    const std::uint32_t name = records.tagName();
    const std::uint32_t size = records.u32();
    if (records.failed() || !records.has(size))
      return false;
    Fields payload = records.part(size);
    if (!readRecord(name, payload, out))
      return false;
  }
  return true;
}

} // namespace

void txf_detail::readExtension(const unsigned char* bytes, std::size_t size, bool swap,
                               TxfFont& font) {
  Fields in(bytes, size, swap);
  try {
    Parsed parsed;
    if (!parse(in, parsed))
      return;
    font.storage->record = std::move(parsed.record);
    font.storage->kerning = std::move(parsed.kerning);
    indexKerning(font);
  } catch (const std::bad_alloc&) {
    // A block whose pairs cannot be kept is ignored like a malformed one.
  }
}

void txf_detail::indexKerning(TxfFont& font) {
  std::vector<std::uint64_t>& seconds = font.storage->kernSeconds;
  seconds.clear();
  if (font.storage->kerning.empty())
    return;
  seconds.assign(static_cast<std::size_t>(font.glyphCount), 0);
  font.storage->kerning.forEachPair([&](int first, int second) {
    const int index = first - font.lowestCode;
    if (index < 0 || index >= font.codeSpan || !font.quadByCode[index])
      return; // a pair of a code the font has no glyph for
    seconds[static_cast<std::size_t>(font.quadByCode[index] - font.quads)] |= std::uint64_t{1}
                                                                              << (second & 63);
  });
}

TxfFontInfo txfFontInfo(const TxfFont* font) {
  TxfFontInfo info;
  if (!font || !font->storage)
    return info;
  const TxfFontStorage& store = *font->storage;
  const txf_detail::FontRecord& record = store.record;
  info.recorded = record.kindRecorded;
  info.kind = record.kind;
  info.spread = record.spread;
  info.pixelSize = record.pixelSize;
  info.family = record.family.c_str();
  info.style = record.style.c_str();
  info.kerningPairs = store.kerning.size();
  info.grows = store.growth && store.growth->growing;
  return info;
}

int txfKerning(const TxfFont* font, int first, int second) {
  return font && font->storage ? font->storage->kerning.texels(first, second) : 0;
}
