#include "f0_font.h"

#include <climits>
#include <iterator>

namespace {

constexpr std::size_t headerBytes = 16; // four numbers after the magic
constexpr std::size_t recordBytes = 6;
constexpr int defaultCode = 255;

std::uint32_t number16(const std::uint8_t* p) {
  return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t number32(const std::uint8_t* p) {
  return number16(p) | number16(p + 2) << 16;
}

} // namespace

F0Font readF0Font(std::istream& in) {
  // The rest of the file, read as it is and parsed like bytes in memory.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return readF0Font(bytes.data(), bytes.size());
}

F0Font readF0Font(const std::uint8_t* data, std::size_t size) {
  // Every size below is checked against the bytes there are, so nothing is
  // read or allocated beyond them.
  if (size < headerBytes)
    throw FontFileError("Font file ends inside its header");
  F0Font font;
  font.imageWidth = number32(data);
  font.imageHeight = number32(data + 4);
  font.lineHeight = number32(data + 8);
  const std::uint32_t glyphCount = number32(data + 12);
  // The sizes go to glTexImage2D as GLsizei, and W and H divide texel
  // positions into texture coordinates.
  if (font.imageWidth == 0 || font.imageHeight == 0 || font.imageWidth > INT_MAX ||
      font.imageHeight > INT_MAX)
    throw FontFileError("Font file image size out of range");

  std::size_t offset = headerBytes;
  // 64-bit products: neither 6 x N nor W x H can wrap around.
  if (std::uint64_t{glyphCount} * recordBytes > size - offset)
    throw FontFileError("Font file ends inside its glyph records");
  const float width = static_cast<float>(font.imageWidth);
  const float height = static_cast<float>(font.imageHeight);
  std::array<bool, 256> found{};
  font.glyphTable.reserve(glyphCount);
  for (std::uint32_t i = 0; i < glyphCount; ++i, offset += recordBytes) {
    const std::uint8_t* record = data + offset;
    const std::uint8_t code = record[0];
    const std::uint32_t cellWidth = record[1];
    const std::uint32_t x = number16(record + 2);
    const std::uint32_t y = number16(record + 4);
    font.glyphTable.push_back({static_cast<float>(x) / width, static_cast<float>(y) / height,
                               static_cast<float>(x + cellWidth) / width, cellWidth});
    font.glyphForChar[code] = i;
    found[code] = true;
  }

  const std::uint64_t texelCount = std::uint64_t{font.imageWidth} * font.imageHeight;
  if (texelCount > size - offset)
    throw FontFileError("Font file ends inside its texels");
  font.texels.assign(data + offset, data + offset + texelCount);

  if (!found[defaultCode])
    throw FontFileError("Font file contains no default glyph");
  for (int code = 0; code < 256; ++code)
    if (!found[code])
      font.glyphForChar[code] = font.glyphForChar[defaultCode];
  return font;
}
