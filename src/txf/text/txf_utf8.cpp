// UTF-8 text: each code drawn with its glyph or the font's replacement glyph,
// in one batch per call.
#include "txf/txf.h"

#include "txf/draw/txf_batch.h"
#include "txf/read/txf_storage.h"
#include "txf/text/txf_utf8_walk.h"

void measureTxfUtf8Text(const TxfFont* font, const char* text, int length, int* width, int* ascent,
                        int* descent) {
  if (!font) {
    for (int* wanted : {width, ascent, descent})
      if (wanted)
        *wanted = 0;
    return;
  }
  if (width) {
    txf_detail::WidthSum total;
    if (text)
      txf_detail::walkUtf8(font, text, length, [&](int, int, int, const TxfGlyphQuad* quad) {
        if (quad)
          total.add(*quad);
      });
    *width = total.value();
  }
  txf_detail::storeVerticalMetrics(*font, ascent, descent);
}

void drawTxfUtf8Text(const TxfFont* font, const char* text, int length) {
  if (!font || !text || length <= 0)
    return;
  txf_detail::refreshTexture(*font);   // a font that grew since its texture was made
  txf_detail::QuadBatch batch(length); // a code takes at least one byte
  txf_detail::walkUtf8(font, text, length, [&](int, int, int, const TxfGlyphQuad* quad) {
    if (quad)
      batch.add(*quad);
  });
}
