// How far a style's outline and soft shadow reach into a distance-field font's
// field, the same for the fixed-function passes (txf_text.cpp) and the
// core-profile renderer (core/txf_core.cpp), so that both cut a text alike.
// Private to the library.
#pragma once

#include "txf/txf_style.h"

#include <algorithm>

namespace txf_detail {

struct StyleReach {
  bool outlined = false; // an outline is drawn: a width and a visible colour
  float outline = 0;     // its width in texels beyond the outline; 0 when not drawn
  float softness = 0;    // the shadow's fade beyond the outline's width
};

// The outline width and the shadow softness after it are cut so that both
// together stay within the style's spread less 2 texels: farther out the field
// holds no distance, and the glyph rectangles' rims would show.
inline StyleReach reachOf(const TxfTextStyle& style) {
  const float reach = std::max(style.spread - 2, 0.0f);
  StyleReach r;
  r.outlined = style.outlineWidth > 0 && style.outlineColour.alpha > 0;
  r.outline = r.outlined ? std::min(style.outlineWidth, reach) : 0;
  r.softness = std::clamp(style.shadowSoftness, 0.0f, reach - r.outline);
  return r;
}

} // namespace txf_detail
