// How far a style's outline and soft shadow reach into a distance-field font's
// field, the same for the fixed-function passes (txf_text.cpp) and the
// core-profile renderer (core/txf_core.cpp), so that both cut a text alike.
// Private to the library.
#pragma once

#include "txf/read/txf_storage.h"
#include "txf/txf_style.h"

#include <algorithm>
#include <cmath>

namespace txf_detail {

constexpr float defaultSpread = 8; // mktxf's, without --spread

// What a style is drawn with on a font: the font's kind and spread when it
// records them (a style's spread that disagrees with the font's is reported
// in `disagreement` and not used), else a distance field of the style's
// spread, or 8 where the style gives none.
struct StyleFont {
  TxfFontKind kind = TxfFontKind::distanceField;
  float spread = defaultSpread;
  const char* disagreement = nullptr;
};

inline StyleFont styleFontOf(const TxfFont* font, const TxfTextStyle& style) {
  StyleFont out;
  const bool given = std::isfinite(style.spread) && style.spread > 0;
  if (given)
    out.spread = style.spread;
  const FontRecord* record = font && font->storage ? &font->storage->record : nullptr;
  if (!record || !record->kindRecorded)
    return out;
  out.kind = record->kind;
  if (record->kind == TxfFontKind::distanceField) {
    if (given && style.spread != static_cast<float>(record->spread))
      out.disagreement = "the style's spread is not the one the font records: drawn with the "
                         "font's";
    out.spread = static_cast<float>(record->spread);
  }
  return out;
}

struct StyleReach {
  bool outlined = false; // an outline is drawn: a width and a visible colour
  float outline = 0;     // its width in texels beyond the outline; 0 when not drawn
  float softness = 0;    // the shadow's fade beyond the outline's width
};

// The outline width and the shadow softness after it are cut so that both
// together stay within the spread less 2 texels: farther out the field holds
// no distance, and the glyph rectangles' rims would show.
inline StyleReach reachOf(const TxfTextStyle& style, float spread) {
  const float reach = std::max(spread - 2, 0.0f);
  StyleReach r;
  r.outlined = style.outlineWidth > 0 && style.outlineColour.alpha > 0;
  r.outline = r.outlined ? std::min(style.outlineWidth, reach) : 0;
  r.softness = std::clamp(style.shadowSoftness, 0.0f, reach - r.outline);
  return r;
}

} // namespace txf_detail
