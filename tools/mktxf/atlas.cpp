/*
 * Packs rendered glyphs into one texture atlas and encodes the result as the bytes of a font file
 * in either of two formats. packGlyphs settles the positions, storing them in the caller's glyphs,
 * and returns the drawn atlas. The encoders read the positions back from those same glyphs, so
 * packing must come first and the atlas must be the one it returned. For the F0 format, f0Cell
 * widens a glyph to a full line-height cell, which has to happen before packing because it changes
 * the sizes.
 */
#include "atlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// Shelf packing of the glyphs taken in `order`; false when they do not fit.
bool tryPack(std::vector<RenderedGlyph>& glyphs, const std::vector<std::size_t>& order, int gap,
             int width, int height) {
  // The pen starts one gap in from the corner, and each fit test below adds a trailing gap, so
  // glyphs stay apart from each other and from all four borders.
  int x = gap, y = gap, shelf = 0;
  for (std::size_t i : order) {
    RenderedGlyph& glyph = glyphs[i];
    if (glyph.width == 0 || glyph.height == 0) {
      glyph.x = glyph.y = 0; // nothing to sample
      continue;
    }
    // With gap 1 and width 16, glyphs 6 wide land at x = 1 and 8; a third would need 15 + 6 + 1 =
    // 22, so it opens a new shelf.
    if (x + glyph.width + gap > width) {
      x = gap;
      y += shelf + gap;
      shelf = 0;
    }
    // The width is tested again because a glyph can be too wide even for an empty shelf. Failure
    // leaves some positions already written; a later successful attempt overwrites them all.
    if (x + glyph.width + gap > width || y + glyph.height + gap > height)
      return false;
    glyph.x = x;
    glyph.y = y;
    x += glyph.width + gap;
    shelf = std::max(shelf, glyph.height);
  }
  return true;
}

Atlas draw(const std::vector<RenderedGlyph>& glyphs, int width, int height) {
  Atlas atlas;
  atlas.width = width;
  atlas.height = height;
  atlas.texels.assign(static_cast<std::size_t>(width) * height, 0);
  for (const RenderedGlyph& glyph : glyphs) {
    // FreeType's rows run from the top; the atlas keeps each glyph's bottom
    // row first, as texture coordinate t grows upwards.
    for (int r = 0; r < glyph.height; ++r) {
      // A glyph at y = 5 with 3 rows puts its top row (r = 0) in atlas row 7 and its bottom row in
      // row 5.
      const int row = glyph.y + glyph.height - 1 - r;
      std::copy_n(&glyph.coverage[static_cast<std::size_t>(r) * glyph.width], glyph.width,
                  &atlas.texels[static_cast<std::size_t>(row) * width + glyph.x]);
    }
    atlas.usedTexels += static_cast<long>(glyph.width) * glyph.height;
  }
  return atlas;
}

// Collects the bytes of a font file.
class Writer {
public:
  explicit Writer(bool bigEndian) : bigEndian_(bigEndian) {}
  // Keeps the low eight bits, so a negative offset is stored in two's complement: -3 becomes 0xFD.
  void byte(int value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
  void bytes(const std::vector<std::uint8_t>& values) {
    bytes_.insert(bytes_.end(), values.begin(), values.end());
  }
  void number16(std::uint32_t value) { number(value, 2); }
  void number32(std::uint32_t value) { number(value, 4); }
  // Moves the buffer out, so this has to be the last call on a writer.
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
  void number(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      // For 0x1234 in two bytes, big-endian shifts by 8 then 0 and gives 12 34; little-endian
      // shifts by 0 then 8 and gives 34 12.
      const int shift = 8 * (bigEndian_ ? size - 1 - i : i);
      byte(static_cast<int>((value >> shift) & 0xFF));
    }
  }
  bool bigEndian_;
  std::vector<std::uint8_t> bytes_;
};

bool littleEndianMachine() {
  const std::uint16_t one = 1;
  std::uint8_t first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

std::vector<std::uint8_t> bitmapRows(const Atlas& atlas, int threshold) {
  // Rows are padded to whole bytes: 10 columns take 2 bytes. The leftmost pixel is the lowest bit,
  // so column 10 is bit 2 of byte 1.
  const std::size_t stride = (static_cast<std::size_t>(atlas.width) + 7) / 8;
  std::vector<std::uint8_t> bits(stride * atlas.height, 0);
  for (int r = 0; r < atlas.height; ++r)
    for (int c = 0; c < atlas.width; ++c)
      if (atlas.texels[static_cast<std::size_t>(r) * atlas.width + c] >= threshold)
        bits[r * stride + c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
  return bits;
}

} // namespace

Atlas packGlyphs(std::vector<RenderedGlyph>& glyphs, int gap, int width, int height, int maxSide) {
  // Sorting indices rather than glyphs keeps the caller's order, in which the encoders write the
  // records. Tallest first wastes little height on a shelf, and the stable sort makes the layout
  // repeatable.
  std::vector<std::size_t> order(glyphs.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return glyphs[a].height > glyphs[b].height;
  });
  if (width > 0 && height > 0) {
    if (!tryPack(glyphs, order, gap, width, height))
      throw MktxfError("the glyphs do not fit in a " + std::to_string(width) + "x" +
                       std::to_string(height) + " atlas");
    return draw(glyphs, width, height);
  }
  // Sizes in order of area, never taller than wide: 16x16, 32x16, 32x32, ...
  for (int w = 16, h = 16; w <= maxSide; h < w ? h *= 2 : w *= 2) {
    if (tryPack(glyphs, order, gap, w, h))
      return draw(glyphs, w, h);
  }
  throw MktxfError("the glyphs do not fit in a " + std::to_string(maxSide) + "x" +
                   std::to_string(maxSide) + " atlas; choose a smaller size or fewer characters");
}

std::vector<std::uint8_t> encodeTxf(const std::vector<RenderedGlyph>& glyphs, const Atlas& atlas,
                                    int ascent, int descent, const TxfOutput& output) {
  // Big-endian is this machine's order on a big-endian machine, and the
  // swapped order on a little-endian one.
  Writer out(output.swapped == littleEndianMachine());
  for (int b : {0xFF, int{'t'}, int{'x'}, int{'f'}})
    out.byte(b);
  // Goes through number32 like the fields after it, so its bytes show which order they are in.
  out.number32(0x12345678u);
  for (int field : {output.bitmap ? 1 : 0, atlas.width, atlas.height, ascent, descent,
                    static_cast<int>(glyphs.size())})
    out.number32(static_cast<std::uint32_t>(field));
  for (const RenderedGlyph& glyph : glyphs) {
    out.number16(static_cast<std::uint32_t>(glyph.code));
    out.byte(glyph.width);
    out.byte(glyph.height);
    out.byte(glyph.xOffset);
    out.byte(glyph.yOffset);
    out.byte(glyph.advance);
    // Pads the record so that the two 16-bit positions start at byte 8 of its 12.
    out.byte(0);
    out.number16(static_cast<std::uint32_t>(glyph.x));
    out.number16(static_cast<std::uint32_t>(glyph.y));
  }
  out.bytes(output.bitmap ? bitmapRows(atlas, output.threshold) : atlas.texels);
  return out.take();
}

std::vector<std::uint8_t> encodeF0(const std::vector<RenderedGlyph>& cells, const Atlas& atlas,
                                   int lineHeight) {
  // This format is little-endian on every machine.
  Writer out(false);
  out.byte('F');
  out.byte('0');
  for (int field : {atlas.width, atlas.height, lineHeight, static_cast<int>(cells.size())})
    out.number32(static_cast<std::uint32_t>(field));
  // No height is stored per cell: the one line height in the header serves them all, as f0Cell
  // makes every cell ascent + descent tall.
  for (const RenderedGlyph& cell : cells) {
    out.byte(cell.code);
    out.byte(cell.width);
    out.number16(static_cast<std::uint32_t>(cell.x));
    out.number16(static_cast<std::uint32_t>(cell.y));
  }
  out.bytes(atlas.texels);
  return out.take();
}

// Pastes the glyph at its offsets into a blank cell as wide as its advance; pixels that overhang
// the cell are dropped.
RenderedGlyph f0Cell(const RenderedGlyph& glyph, int ascent, int descent) {
  RenderedGlyph cell;
  cell.code = glyph.code;
  cell.width = std::max(glyph.advance, 0);
  cell.height = ascent + descent;
  cell.yOffset = -descent;
  cell.advance = cell.width;
  cell.coverage.assign(static_cast<std::size_t>(cell.width) * cell.height, 0);
  // With ascent 10, yOffset -2 and height 7, the top is 10 - 5 = row 5, and the last row, 11, lies
  // below the baseline.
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
