// What the text fuzz targets share: a TXF font made in memory, each code of
// the list a 1 x 1 glyph with advance fuzzAdvance(code), laid out row by row
// in a 16 x 16 byte image (so at most 256 codes); ascent 10, descent 3; and
// kerning pairs, when given, in the extension block after the image.
#pragma once

#include "txf/txf.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// What a target finds wrong: abort, which libFuzzer reports with the input.
inline void check(bool holds) {
  if (!holds)
    std::abort();
}

inline int fuzzAdvance(int code) {
  return code % 7 + 1;
}

// A kerning pair of the font: the adjustment in 1/64 texels.
struct FuzzPair {
  int first, second, value64;
};

// With `pairs` (in ascending order), the font carries them in an extension
// block after its image.
inline TxfFont* fuzzFont(const std::vector<int>& codes, const std::vector<FuzzPair>& pairs = {}) {
  std::vector<std::uint8_t> bytes{0xFF, 't', 'x', 'f'};
  auto append = [&](const void* value, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(value);
    bytes.insert(bytes.end(), from, from + size);
  };
  const std::int32_t header[] = {
      0x12345678, 0, 16, 16, 10, 3, static_cast<std::int32_t>(codes.size())};
  append(header, sizeof header);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const TxfGlyph glyph{static_cast<std::uint16_t>(codes[i]),
                         1,
                         1,
                         0,
                         0,
                         static_cast<std::int8_t>(fuzzAdvance(codes[i])),
                         0,
                         static_cast<std::int16_t>(i % 16),
                         static_cast<std::int16_t>(i / 16)};
    append(&glyph, sizeof glyph);
  }
  bytes.resize(bytes.size() + 16 * 16, 0x80);
  if (!pairs.empty()) {
    const std::uint8_t magic[] = {0xFF, 'x', 't', 'f', 1, 0, 0, 0};
    append(magic, sizeof magic);
    const auto length = static_cast<std::uint32_t>(12 + 6 * pairs.size());
    const auto count = static_cast<std::uint32_t>(pairs.size());
    append(&length, 4);
    append("kern", 4);
    const std::uint32_t payload = length - 8;
    append(&payload, 4);
    append(&count, 4);
    for (const FuzzPair& pair : pairs) {
      const std::uint16_t fields[] = {static_cast<std::uint16_t>(pair.first),
                                      static_cast<std::uint16_t>(pair.second),
                                      static_cast<std::uint16_t>(pair.value64)};
      append(fields, sizeof fields);
    }
  }
  TxfFont* font = readTxfMemory(bytes.data(), bytes.size());
  if (!font)
    std::abort();
  return font;
}

// Codes first to last, inclusive.
inline std::vector<int> codeRange(int first, int last) {
  std::vector<int> codes;
  for (int code = first; code <= last; ++code)
    codes.push_back(code);
  return codes;
}
