// A style as it is drawn, the same for the fixed-function passes
// (txf_text.cpp) and the core-profile renderer (core/txf_core.cpp), so that
// both take every value alike: what txf_style.h says of values out of range,
// the kind and spread a font records, and how far the outline and the soft
// shadow reach into the field. Private to the library; no GL.
#pragma once

#include "txf/read/txf_storage.h"
#include "txf/txf_style.h"

#include <algorithm>
#include <cmath>

namespace txf_detail {

constexpr float defaultSpread = 8; // mktxf's, without --spread

struct DrawnStyle {
  // The font's, when it records it; else a distance field, as the styled
  // calls have always taken a font.
  TxfFontKind kind = TxfFontKind::distanceField;
  // A style's spread that the font's record contradicts: why it was not used.
  const char* disagreement = nullptr;
  TxfColour colour, outlineColour, shadowColour; // each component within 0 to 1
  float spread = defaultSpread;                  // positive and finite
  bool outlined = false; // an outline is drawn: a width and a visible colour
  float outline = 0;     // its width in texels beyond the outline; 0 when not drawn
  bool shadowed = false; // a shadow is drawn: a visible colour and a finite offset
  float shadowOffset[2] = {0, 0};
  float softness = 0; // the shadow's fade beyond the outline's width
};

// 0 to 1; not a number is 0. (Comparisons with NaN are false.)
inline float withinUnit(float value) {
  return value > 0 ? (value < 1 ? value : 1) : 0;
}

// 0 or more; not a number is 0, infinity stays.
inline float atLeastZero(float value) {
  return value > 0 ? value : 0;
}

inline TxfColour withinUnit(const TxfColour& c) {
  return {withinUnit(c.red), withinUnit(c.green), withinUnit(c.blue), withinUnit(c.alpha)};
}

// The spread is the one `font` records (a style's that differs is reported,
// not used), else the style's, else 8. The outline width and the shadow
// softness after it are cut so that both together stay within the spread less
// 2 texels: farther out the field holds no distance, and the glyph
// rectangles' rims would show. So an infinite width or softness is the most
// the field holds.
inline DrawnStyle drawnStyleOf(const TxfTextStyle& style, const TxfFont* font = nullptr) {
  DrawnStyle d;
  d.colour = withinUnit(style.colour);
  d.outlineColour = withinUnit(style.outlineColour);
  d.shadowColour = withinUnit(style.shadowColour);
  const bool given = std::isfinite(style.spread) && style.spread > 0;
  d.spread = given ? style.spread : defaultSpread;
  const FontRecord* record = font && font->storage ? &font->storage->record : nullptr;
  if (record && record->kindRecorded) {
    d.kind = record->kind;
    if (record->kind == TxfFontKind::distanceField) {
      if (given && style.spread != static_cast<float>(record->spread))
        d.disagreement =
            "the style's spread is not the one the font records: drawn with the font's";
      d.spread = static_cast<float>(record->spread);
    }
  }
  const float reach = std::max(d.spread - 2, 0.0f);
  const float width = atLeastZero(style.outlineWidth);
  d.outlined = width > 0 && d.outlineColour.alpha > 0;
  d.outline = d.outlined ? std::min(width, reach) : 0;
  d.shadowed = d.shadowColour.alpha > 0 && std::isfinite(style.shadowOffset[0]) &&
               std::isfinite(style.shadowOffset[1]);
  if (d.shadowed) {
    d.shadowOffset[0] = style.shadowOffset[0];
    d.shadowOffset[1] = style.shadowOffset[1];
    d.softness = std::min(atLeastZero(style.shadowSoftness), reach - d.outline);
  }
  return d;
}

} // namespace txf_detail
