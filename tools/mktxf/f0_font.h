// F0 fonts, the glyph strips example 37 reads: each glyph redrawn into a cell
// as wide as its advance and as tall as the font's line, packed by the make
// layer's atlas, in little-endian order with one byte of coverage a texel.
#pragma once

#include "txf/make/txf_atlas.h"

#include <cstdint>
#include <vector>

// A glyph redrawn into its F0 cell: as wide as its advance, `ascent` +
// `descent` tall, the baseline `descent` rows above the cell's bottom.
txf_make::RenderedGlyph f0Cell(const txf_make::RenderedGlyph& glyph, int ascent, int descent);

// The file: cells of the line height, little-endian numbers, alpha bytes.
std::vector<std::uint8_t> encodeF0(const std::vector<txf_make::RenderedGlyph>& cells,
                                   const txf_make::ShelfAtlas& atlas, int lineHeight);
