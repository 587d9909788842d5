// What PLIB's texture fonts make of a TXF font, for the browser tour's own
// fnt (include/plib/fnt.h): each glyph's quad in units of the point size,
// and the font's texture.
//
// A glyph's corners are its rectangle in the atlas, moved by half a texel
// to the texel centres, and its vertices the rectangle on the baseline
// divided by the font's ascent, so that one point size is the height of the
// tallest letters above the line. The pen moves by the glyph's advance over
// the ascent plus a gap of a tenth; a space moves it half the point size; a
// code without a glyph draws nothing and leaves the pen where it is. The
// texture is the glyph image as luminance and alpha alike, with a chain of
// mipmap levels, each texel of a level the truncated mean of the 2 x 2 it
// replaces. The native tests hold these rules against PLIB itself.
#pragma once

#include "txf/txf.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace webfnt {

struct Glyph {
  bool exists = false;
  float width = 0; // the advance, in point sizes, before the gap
  float tLeft = 0, tRight = 0, tBottom = 0, tTop = 0;
  float vLeft = 0, vRight = 0, vBottom = 0, vTop = 0;
};

constexpr float gap = 0.1f;        // between two glyphs, in point sizes
constexpr float spaceWidth = 0.5f; // the advance of a space

// The glyphs of codes 0 to 255.
std::array<Glyph, 256> glyphsOf(const TxfFont& font);

// Walks `text` from the pen (x, y, z) at `pointSize`, calling `draw` with
// each glyph drawn and the pen where it is drawn, and moves the pen on; a
// newline takes the pen back to the x it started from, one point size down.
void walkText(const std::array<Glyph, 256>& glyphs, float pen[3], float pointSize, const char* text,
              const std::function<void(const Glyph&, const float* pen)>& draw);

// A corner of a glyph drawn with the pen at `pen`: x and y of the vertex.
inline float cornerX(const float* pen, float pointSize, float v) {
  return pen[0] + pointSize * v;
}
inline float cornerY(const float* pen, float pointSize, float v) {
  return pen[1] + pointSize * v;
}

// The texture's levels from 0 down to 1 x 1: (luminance, alpha) pairs.
struct Level {
  int width = 0, height = 0;
  std::vector<std::uint8_t> texels;
};
std::vector<Level> textureLevels(const TxfFont& font);

} // namespace webfnt
