/*
 * Assigns glyph rectangles to horizontal shelves in a texture and copies their coverage there.
 * packGlyphs sorts indices by height and feeds them through placeNext, starting again with a fresh
 * atlas for each size it tries; the atlas it returns keeps its shelves, so place can add glyphs
 * later. Positions are written into the glyphs themselves, so drawGlyph must run after packing.
 */
#include "txf/make/txf_atlas.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace txf_make {

bool ShelfAtlas::openShelf(int height) {
  const int y = shelves_.empty() ? gap_ : shelves_.back().y + shelves_.back().height + gap_;
  if (y + height + gap_ > height_)
    return false;
  // The shelf starts with height 0; the caller raises it once its glyph is placed.
  shelves_.push_back({y, 0, gap_});
  return true;
}

bool ShelfAtlas::placeNext(int width, int height, int& x, int& y) {
  if (width + 2 * gap_ > width_)
    return false;
  // With width 64, gap 1 and the next x at 50, a glyph 13 wide just fits (50 + 13 + 1 = 64); one
  // 14 wide opens a shelf.
  if (shelves_.empty() || shelves_.back().x + width + gap_ > width_) {
    if (!openShelf(height))
      return false;
  }
  Shelf& shelf = shelves_.back();
  if (shelf.y + height + gap_ > height_)
    return false;
  x = shelf.x;
  y = shelf.y;
  shelf.x += width + gap_;
  shelf.height = std::max(shelf.height, height);
  return true;
}

bool ShelfAtlas::place(int width, int height, int& x, int& y) {
  // Checked first, since openShelf looks only at height and would open a shelf too narrow for the
  // glyph.
  if (width + 2 * gap_ > width_)
    return false;
  Shelf* best = nullptr;
  int bestWaste = 0;
  for (Shelf& shelf : shelves_) {
    if (shelf.x + width + gap_ > width_)
      continue;
    const bool top = &shelf == &shelves_.back();
    // Only the top shelf can grow taller: nothing lies above it yet.
    if (height > shelf.height && !(top && shelf.y + height + gap_ <= height_))
      continue;
    // For the top shelf this may be growth instead of empty rows: a glyph 12 high wastes 8 on a
    // shelf of 20 but 2 on a top shelf of 10, which grows to 12. Ties keep the lower shelf.
    const int waste = std::abs(shelf.height - height);
    if (!best || waste < bestWaste) {
      best = &shelf;
      bestWaste = waste;
    }
  }
  if (!best) {
    if (!openShelf(height))
      return false;
    best = &shelves_.back();
  }
  x = best->x;
  y = best->y;
  best->x += width + gap_;
  best->height = std::max(best->height, height);
  return true;
}

namespace {

// The glyphs in order, tallest first; empty ones placed at 0, 0. False when
// they do not fit.
bool tryPack(std::vector<RenderedGlyph>& glyphs, const std::vector<std::size_t>& order,
             ShelfAtlas& atlas) {
  for (std::size_t i : order) {
    RenderedGlyph& glyph = glyphs[i];
    if (glyph.width == 0 || glyph.height == 0) {
      glyph.x = glyph.y = 0; // nothing to sample
      continue;
    }
    if (!atlas.placeNext(glyph.width, glyph.height, glyph.x, glyph.y))
      return false;
  }
  return true;
}

} // namespace

ShelfAtlas packGlyphs(std::vector<RenderedGlyph>& glyphs, int gap, int width, int height,
                      int maxSide) {
  std::vector<std::size_t> order(glyphs.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices leaves the caller's glyph order untouched.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return glyphs[a].height > glyphs[b].height;
  });
  if (width > 0 && height > 0) {
    ShelfAtlas atlas(width, height, gap);
    if (!tryPack(glyphs, order, atlas))
      throw MakeError("the glyphs do not fit in a " + std::to_string(width) + "x" +
                      std::to_string(height) + " atlas");
    return atlas;
  }
  // Sizes in order of area, never taller than wide: 16x16, 32x16, 32x32, ...
  for (int w = 16, h = 16; w <= maxSide; h < w ? h *= 2 : w *= 2) {
    ShelfAtlas atlas(w, h, gap);
    // A failed try leaves some positions set; the next one overwrites them.
    if (tryPack(glyphs, order, atlas))
      return atlas;
  }
  throw MakeError("the glyphs do not fit in a " + std::to_string(maxSide) + "x" +
                  std::to_string(maxSide) + " atlas; choose a smaller size or fewer characters");
}

void drawGlyph(const RenderedGlyph& glyph, unsigned char* image, int width, int texelBytes,
               int threshold) {
  // FreeType's rows run from the top; the image keeps each glyph's bottom
  // row first.
  for (int r = 0; r < glyph.height; ++r) {
    // With y 5 and height 3, source rows 0, 1, 2 land on image rows 7, 6, 5.
    const int row = glyph.y + glyph.height - 1 - r;
    const std::uint8_t* from = &glyph.coverage[static_cast<std::size_t>(r) * glyph.width];
    unsigned char* to = image + (static_cast<std::size_t>(row) * width + glyph.x) *
                                    static_cast<std::size_t>(texelBytes);
    for (int c = 0; c < glyph.width; ++c) {
      const std::uint8_t value = threshold <= 0 ? from[c] : from[c] >= threshold ? 255 : 0;
      for (int b = 0; b < texelBytes; ++b)
        *to++ = value;
    }
  }
}

} // namespace txf_make
