// The decoding of UTF-8 text and the choice of a glyph for each code, shared
// by every call that takes UTF-8 (drawTxfUtf8Text, measureTxfUtf8Text, the
// styled text, layOutTxfText), so that they all see the same codes and the
// same glyphs: text is drawn a grapheme cluster at a time, in its canonical
// composed form (NFC), combining marks over their bases, invisible codes
// without ink or advance, Arabic in its joining forms, right-to-left runs in
// visual order (txf/layout/txf_shaping.h does all that for the layout too).
// Private to the library.
#pragma once

#include "txf/layout/txf_shaping.h"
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

// Calls visit(code, begin, end, quad) for every glyph of `length` bytes of
// UTF-8, left to right as drawn: the code looked up (U+FFFD for each maximal
// subpart of an ill-formed sequence, else the code in NFC, in its joining
// form, mirrored...), the bytes [begin, end) of its grapheme cluster, and the
// quad it is drawn with, moved by the pen's advance before it; null when
// nothing is drawn (an invisible code, a code with neither its glyph nor a
// replacement). A cluster's first code takes the replacement when the font
// lacks it, its further codes are drawn only with glyphs of their own, so a
// cluster shows at most one replacement; CR LF is one cluster, a mark is a
// quad moved over its base with no advance (valid only during the call).
// Text of codes below U+0300 alone (isPlainText) is walked code by code
// without ICU; any other text is shaped paragraph by paragraph, in the
// thread's scratch space, its mandatory breaks visited as codes.
template <typename Visit>
void walkUtf8(const TxfFont* font, const char* text, int length, Visit visit) {
  if (!font || !text || length <= 0)
    return;
  if (!isPlainText(text, length)) {
    walkShapedUtf8(
        font, text, length,
        [](void* context, int code, int begin, int end, const TxfGlyphQuad* quad) {
          (*static_cast<Visit*>(context))(code, begin, end, quad);
        },
        &visit);
    return;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  const TxfGlyphQuad* replacement = replacementQuad(font);
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t begin = i;
    UChar32 code;
    U8_NEXT_OR_FFFD(bytes, i, length, code);
    if (code == '\r' && i < length && bytes[i] == '\n')
      ++i;
    const TxfGlyphQuad* quad = lookUpQuad(font, code);
    visit(static_cast<int>(code), static_cast<int>(begin), static_cast<int>(i),
          quad ? quad : replacement);
  }
}

} // namespace txf_detail
