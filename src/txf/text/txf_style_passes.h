// The passes that draw a style on the fixed-function pipeline, each the whole
// text once with the alpha test at its own cut (txf_text.cpp draws them).
// Private to the library; worked out without GL.
#pragma once

#include "txf/text/txf_drawn_style.h"

#include <array>

namespace txf_detail {

// How a pass's colour meets what is in the frame buffer.
enum class Mix {
  replace,  // opaque: blending off
  multiply, // the frame buffer times the colour
  add,      // the frame buffer plus the colour
  cover,    // a coverage font: the colour mixed in by its alpha times the texel
};

struct StylePass {
  float cut;       // alpha-test reference, within 0.5 / 255 and 127.5 / 255 (0 for cover)
  float colour[3]; // drawn with alpha 1 (the alpha the test sees is the texel's)
  Mix mix;
  bool shadow;     // moved by the shadow offset
  float alpha = 1; // the colour's, for Mix::cover
};

// Bands of a soft shadow, each a pass (two when translucent): two a texel of
// softness, up to this many.
constexpr int maxShadowBands = 8;

// A style's passes, bottom first: the shadow's bands outermost first and its
// inside, the outline, the glyphs; each layer one pass when opaque, two when
// translucent (multiply, then add), none when invisible. For a coverage font:
// the shadow, then the glyphs, each one blended pass.
struct StylePasses {
  std::array<StylePass, 2 * (maxShadowBands + 1) + 2 + 2> passes;
  int count = 0;
};

StylePasses stylePasses(const DrawnStyle& style);

} // namespace txf_detail
