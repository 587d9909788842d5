// Where glyphs go in a font's image: shelves, filled left to right, one above
// the other. A batch of glyphs taken tallest first fills each shelf before
// the next is opened, as mktxf has always packed its fonts; glyphs that come
// later, one growth at a time, take the shelf that wastes the fewest rows.
// Private to the make layer.
#pragma once

#include "txf/make/txf_face.h"

#include <vector>

namespace txf_make {

class ShelfAtlas {
public:
  ShelfAtlas() = default;
  // An atlas of `width` x `height` texels with `gap` empty texels around every
  // glyph, the atlas's border included.
  ShelfAtlas(int width, int height, int gap) : width_(width), height_(height), gap_(gap) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // Places the next glyph of a batch sorted tallest first: on the last
  // shelf, else on a new one above it. False, placing nothing, when it does
  // not fit.
  bool placeNext(int width, int height, int& x, int& y);
  // Places a glyph that comes later: on the shelf it fits with the fewest
  // empty rows above it (the top shelf may grow taller), else on a new shelf.
  bool place(int width, int height, int& x, int& y);

private:
  struct Shelf {
    int y, height, x; // x: where the next glyph would go
  };
  bool openShelf(int height);

  int width_ = 0, height_ = 0, gap_ = 0;
  std::vector<Shelf> shelves_;
};

// Packs every glyph with a non-empty rectangle (taken tallest first, in their
// order among equals; empty ones get 0, 0) into a `width` x `height` atlas,
// or, when both are 0, into the smallest of 16x16, 32x16, 32x32, ... (never
// taller than wide) up to `maxSide` a side that holds them. Throws MakeError
// when they do not fit.
ShelfAtlas packGlyphs(std::vector<RenderedGlyph>& glyphs, int gap, int width, int height,
                      int maxSide);

// Copies a glyph's coverage into an image `width` texels wide at its place,
// bottom row first, as texture coordinate t grows upwards; with a threshold of
// 1 to 255, as 255 where the coverage reaches it and 0 below. `texelBytes` 2
// writes each texel as a (luminance, alpha) pair of equal bytes.
void drawGlyph(const RenderedGlyph& glyph, unsigned char* image, int width, int texelBytes,
               int threshold);

} // namespace txf_make
