/*
 * Turns rendered glyphs into the bytes of an F0 font in two steps. f0Cell copies each glyph into a
 * zeroed cell of uniform height, and encodeF0 writes the header, one record per cell and then the
 * image. Between the two, the caller packs the cells, because encodeF0 reads the positions and
 * image size that packing settles.
 */
#include "f0_font.h"

#include <algorithm>

using txf_make::RenderedGlyph;

RenderedGlyph f0Cell(const RenderedGlyph& glyph, int ascent, int descent) {
  RenderedGlyph cell;
  cell.code = glyph.code;
  cell.width = std::max(glyph.advance, 0);
  cell.height = ascent + descent;
  cell.yOffset = -descent;
  cell.advance = cell.width;
  cell.coverage.assign(static_cast<std::size_t>(cell.width) * cell.height, 0);
  // With ascent 12, descent 4 and a glyph 10 rows tall at yOffset -2, top is 12 - 8 = 4: rows 4 to
  // 13 of 16, two of them below the baseline.
  const int top = ascent - (glyph.yOffset + glyph.height); // cell row of the glyph's top row
  for (int r = 0; r < glyph.height; ++r) {
    const int row = top + r;
    if (row < 0 || row >= cell.height)
      continue;
    for (int c = 0; c < glyph.width; ++c) {
      const int column = glyph.xOffset + c;
      if (column >= 0 && column < cell.width)
        cell.coverage[static_cast<std::size_t>(row) * cell.width + column] =
            glyph.coverage[static_cast<std::size_t>(r) * glyph.width + c];
    }
  }
  return cell;
}

std::vector<std::uint8_t> encodeF0(const std::vector<RenderedGlyph>& cells,
                                   const txf_make::ShelfAtlas& atlas, int lineHeight) {
  std::vector<std::uint8_t> out;
  auto number = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
      out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  out.push_back('F');
  out.push_back('0');
  for (int field : {atlas.width(), atlas.height(), lineHeight, static_cast<int>(cells.size())})
    number(static_cast<std::uint32_t>(field), 4);
  for (const RenderedGlyph& cell : cells) {
    // Code and width get one byte each, so the caller must keep both within 0 to 255.
    out.push_back(static_cast<std::uint8_t>(cell.code));
    out.push_back(static_cast<std::uint8_t>(cell.width));
    number(static_cast<std::uint32_t>(cell.x), 2);
    number(static_cast<std::uint32_t>(cell.y), 2);
  }
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(atlas.width()) * atlas.height(), 0);
  for (const RenderedGlyph& cell : cells)
    txf_make::drawGlyph(cell, texels.data(), atlas.width(), 1, 0);
  out.insert(out.end(), texels.begin(), texels.end());
  return out;
}
