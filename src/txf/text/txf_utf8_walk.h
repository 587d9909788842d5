// The decoding of UTF-8 text and the choice of a glyph for each code, shared
// by every call that takes UTF-8 (drawTxfUtf8Text, measureTxfUtf8Text,
// layOutTxfText), so that they all see the same codes and the same glyphs.
// Private to the library.
#pragma once

#include "txf/read/txf_storage.h"
#include "txf/txf.h"

#include <cstdint>
#include <unicode/utf8.h>

namespace txf_detail {

constexpr int replacementCharacter = 0xFFFD;

// What a code the font lacks is drawn with: U+FFFD's glyph, else '?''s, else
// nothing (null).
inline const TxfGlyphQuad* replacementQuad(const TxfFont* font) {
  if (const TxfGlyphQuad* quad = lookUpQuad(font, replacementCharacter))
    return quad;
  return lookUpQuad(font, '?');
}

// Calls visit(code, begin, end, quad) for every code of `length` bytes of
// UTF-8, in order: the code as decoded (U+FFFD for each maximal subpart of an
// ill-formed sequence), its bytes [begin, end), and the quad it is drawn with,
// or null when the font has neither its glyph nor a replacement.
template <typename Visit>
void walkUtf8(const TxfFont* font, const char* text, int length, Visit visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  const TxfGlyphQuad* replacement = replacementQuad(font);
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t begin = i;
    UChar32 code;
    U8_NEXT_OR_FFFD(bytes, i, length, code);
    // A code above U+FFFF lies beyond every font's range (the records hold
    // 16 bits) and so takes the replacement glyph.
    const TxfGlyphQuad* quad = lookUpQuad(font, code);
    visit(static_cast<int>(code), static_cast<int>(begin), static_cast<int>(i),
          quad ? quad : replacement);
  }
}

} // namespace txf_detail
