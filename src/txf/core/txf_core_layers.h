// The layers the core-profile renderer draws a style in, as its shaders take
// them (core/txf_core.cpp). Private to the library; worked out without GL.
#pragma once

#include "txf/text/txf_drawn_style.h"

#include <algorithm>

namespace txf_detail {

// At most three layers a text: shadow, outline, glyphs.
constexpr int maxCoreLayers = 3;

// The layers a style draws, bottom first: per layer its offset in texels, its
// colour, and for a distance field the edges of its coverage ramp (from, to),
// in the field's own units: the texel value less 128, positive inside, so
// that the shaders' numbers stay within a few hundred whatever the spread.
struct CoreLayers {
  int count = 0;
  float offsets[2 * maxCoreLayers] = {};
  float colours[4 * maxCoreLayers] = {};
  float edges[2 * maxCoreLayers] = {};

  void add(const float offset[2], const TxfColour& colour, float from, float to) {
    offsets[2 * count] = offset[0];
    offsets[2 * count + 1] = offset[1];
    const float rgba[] = {colour.red, colour.green, colour.blue, colour.alpha};
    std::copy(rgba, rgba + 4, colours + 4 * count);
    edges[2 * count] = from;
    edges[2 * count + 1] = to;
    ++count;
  }
};

// Texels from the outline (at most the spread) in the field's units: 128 /
// spread a texel, divided first so that no huge spread overflows, and at most
// 128, which a sum of widths that did overflow comes to.
inline float fieldUnits(float texels, float spread) {
  return std::min(texels / spread, 1.0f) * 128;
}

inline CoreLayers coreLayersOf(const DrawnStyle& style, bool distanceField) {
  constexpr float still[2] = {0, 0};
  CoreLayers layers;
  if (!distanceField) {
    if (style.shadowed)
      layers.add(style.shadowOffset, style.shadowColour, 0, 0);
    layers.add(still, style.colour, 0, 0);
    return layers;
  }
  const float outline = fieldUnits(style.outline, style.spread);
  if (style.shadowed)
    layers.add(style.shadowOffset, style.shadowColour,
               -fieldUnits(style.outline + style.softness, style.spread), -outline);
  if (style.outlined)
    layers.add(still, style.outlineColour, -outline, -outline);
  layers.add(still, style.colour, 0, 0);
  return layers;
}

} // namespace txf_detail
