// libFuzzer target: readTxfMemory on arbitrary bytes, with the luminance-alpha
// switch off and on, so every header, record and image path is reached, and
// the extension block after the image with it.
#include "txf/txf.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Where the fuzzer's reads of the loaded tables end up, so they are not optimised away.
volatile int tableSum = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool pairs : {false, true}) {
    txfLuminanceAlpha = pairs;
    TxfFont* font = readTxfMemory(data, size);
    if (!font) {
      if (!txfLoadFailure)
        std::abort(); // a refusal must say why
      continue;
    }
    // Every glyph's code leads to a quad, and the tables' last entries and the
    // image's last texel can be read, so a wrong size shows as a bad read.
    // (Not every code-table entry: a loop over up to 65536 of them would
    // take most of each run.)
    const TxfGlyphQuad* const lastQuad = font->quads + font->glyphCount - 1;
    int sum = static_cast<int>(lastQuad->advance);
    for (int i = 0; i < font->glyphCount; ++i) {
      const TxfGlyphQuad* quad = font->quadByCode[font->glyphs[i].code - font->lowestCode];
      if (!quad || quad < font->quads || quad > lastQuad)
        std::abort();
      sum += quad->corners[3].position[1];
    }
    if (font->quadByCode[font->codeSpan - 1] == nullptr)
      std::abort(); // the highest code has a glyph
    if (font->image)
      sum += font->image[static_cast<std::size_t>(font->imageWidth) * font->imageHeight *
                             font->imageTexelBytes -
                         1];
    // What the extension block gave, whole or not at all, within its bounds.
    const TxfFontInfo info = txfFontInfo(font);
    if (info.recorded &&
        !(info.kind == TxfFontKind::coverage ? info.spread == 0
                                             : info.spread >= 1 && info.spread <= 255))
      std::abort();
    if (!info.recorded && (info.kind != TxfFontKind::coverage || info.spread != 0))
      std::abort(); // a font that does not say is taken as coverage
    if (std::strlen(info.family) > 255 || std::strlen(info.style) > 255 || info.pixelSize < 0 ||
        info.kerningPairs > size / 6)
      std::abort();
    for (int i = 0; i + 1 < font->glyphCount && i < 64; ++i)
      sum += txfKerning(font, font->glyphs[i].code, font->glyphs[i + 1].code);
    tableSum = sum;
    releaseTxfFont(font);
  }
  return 0;
}
