// Packing rendered glyphs into one glyph image, and the bytes of the result as
// a TXF or an F0 font file.
#pragma once

#include "font_source.h"

#include <string>
#include <vector>

struct Atlas {
  int width = 0, height = 0;
  std::vector<std::uint8_t> texels; // row 0 first, and row 0 is the bottom of every glyph
  long usedTexels = 0;              // texels inside glyph rectangles
};

// Places every glyph with `gap` empty texels around it (the atlas border
// included), on shelves filled from the tallest glyph down. With a fixed size
// (width and height non-zero) only that size is tried; otherwise the smallest
// power-of-two size up to `maxSide` a side that holds them all. Throws when the
// glyphs do not fit.
Atlas packGlyphs(std::vector<RenderedGlyph>& glyphs, int gap, int width, int height, int maxSide);

// TXF output, with every multi-byte number in this machine's byte order or the
// other one, and the image as bytes of coverage or as bits set where the
// coverage reaches `threshold`.
struct TxfOutput {
  bool bitmap = false;
  int threshold = 128;
  bool swapped = false;
};

std::vector<std::uint8_t> encodeTxf(const std::vector<RenderedGlyph>& glyphs, const Atlas& atlas,
                                    int ascent, int descent, const TxfOutput& output);

// F0 output: cells of the line height, little-endian numbers, alpha bytes.
std::vector<std::uint8_t> encodeF0(const std::vector<RenderedGlyph>& cells, const Atlas& atlas,
                                   int lineHeight);

// A glyph redrawn into its F0 cell: as wide as its advance, `ascent` +
// `descent` tall, the baseline `descent` rows above the cell's bottom.
RenderedGlyph f0Cell(const RenderedGlyph& glyph, int ascent, int descent);
