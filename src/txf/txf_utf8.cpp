// UTF-8 text: decoded with ICU's validating macro, each code drawn with its
// glyph or the font's replacement glyph, in one batch per call.
#include "txf.h"
#include "txf_batch.h"
#include "txf_storage.h"

#include <cstdint>
#include <unicode/utf8.h>

namespace {

constexpr int replacementCharacter = 0xFFFD;

// Calls `visit` with the quad of every code of `length` bytes of UTF-8, in
// order; codes with no quad and no replacement glyph are left out.
template <typename Visit>
void walkUtf8(const TxfFont* font, const char* text, int length, Visit visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  // What a code the font lacks is drawn with: U+FFFD's glyph, else '?''s,
  // else nothing.
  const TxfGlyphQuad* replacement = txf_detail::lookUpQuad(font, replacementCharacter);
  if (!replacement)
    replacement = txf_detail::lookUpQuad(font, '?');
  for (std::int32_t i = 0; i < length;) {
    UChar32 code;
    U8_NEXT_OR_FFFD(bytes, i, length, code);
    // A code above U+FFFF lies beyond every font's range (the records hold
    // 16 bits) and so takes the replacement glyph below.
    const TxfGlyphQuad* quad = txf_detail::lookUpQuad(font, code);
    if (!quad)
      quad = replacement;
    if (quad)
      visit(*quad);
  }
}

} // namespace

void measureTxfUtf8Text(const TxfFont* font, const char* text, int length, int* width, int* ascent,
                        int* descent) {
  if (width) {
    int total = 0;
    walkUtf8(font, text, length,
             [&](const TxfGlyphQuad& quad) { total = txf_detail::widthAfter(total, quad); });
    *width = total;
  }
  txf_detail::storeVerticalMetrics(*font, ascent, descent);
}

void drawTxfUtf8Text(const TxfFont* font, const char* text, int length) {
  if (length <= 0)
    return;
  txf_detail::QuadBatch batch(length); // a code takes at least one byte
  walkUtf8(font, text, length, [&](const TxfGlyphQuad& quad) { batch.add(quad); });
}
