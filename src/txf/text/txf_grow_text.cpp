// A font that grows, grown by the codes of a text: those it has no glyph of
// its own for, decoded as every UTF-8 call decodes them, asked of the font's
// maker in one growth.
#include "txf/read/txf_storage.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <unicode/utf8.h>

std::vector<int> txf_detail::missingCodes(const TxfFont& font, const char* text, int length) {
  std::vector<int> missing;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  for (std::int32_t i = 0; text && i < length;) {
    UChar32 code;
    U8_NEXT_OR_FFFD(bytes, i, length, code);
    // The case fallback does not count: the face may have the code itself.
    const int index = code - font.lowestCode;
    if (code <= 0xFFFF && index >= 0 && index < font.codeSpan && font.quadByCode[index])
      continue;
    missing.push_back(code);
  }
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  return missing;
}

void txf_detail::growForText(const TxfFont* font, const char* text, int length) {
  if (!font || !font->storage || !text || length <= 0)
    return;
  FontGrowth* growth = font->storage->growth.get();
  if (!growth || !growth->growing)
    return;
  try {
    const std::vector<int> missing = missingCodes(*font, text, length);
    if (missing.empty())
      return;
    // Growing is what the font is for: its tables belong to the maker, which
    // a const font does not make read-only (see "Fonts that grow", txf.h).
    growth->grow(const_cast<TxfFont&>(*font), missing.data(), missing.size());
  } catch (const std::bad_alloc&) {
    // Without memory for the list the text is laid out with what the font has.
  }
}
