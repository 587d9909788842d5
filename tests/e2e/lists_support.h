// Helpers shared by the window tests of the display-list and font examples.
#pragma once

#include "common/raster_font.h"
#include "example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

using harness::Started;
using harness::startExample;

// Not black: the pixels a drawing lit, whatever its colour.
inline bool lit(harness::Rgb c) {
  return c.r > 40 || c.g > 40 || c.b > 40;
}

// Where two pictures differ in what is lit, colour aside, within `where`.
inline int differingLitPixels(const harness::Image& a, const harness::Image& b,
                              harness::Rect where) {
  int count = 0;
  for (int y = where.y; y < where.bottom(); ++y)
    for (int x = where.x; x < where.right(); ++x)
      if (lit(a.at(x, y)) != lit(b.at(x, y)))
        ++count;
  return count;
}

// Pixels of a window that differ from the raster font's pangram as the raster
// display draws it: white where a glyph bit is set, black everywhere else.
// Lines start at (20, 60) and (20, 40) in GL window pixels; each glyph has its
// two empty rows below that line and advances 10 pixels.
inline int rasterPangramErrors(const harness::Image& picture) {
  struct Line {
    std::string_view text;
    int x, y;
  };
  constexpr Line lines[] = {{"THE QUICK BROWN FOX JUMPS", 20, 60}, {"OVER A LAZY DOG", 20, 40}};
  std::vector<bool> set(static_cast<std::size_t>(picture.width()) * picture.height());
  for (const Line& line : lines)
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const RasterGlyph* glyph = rasterGlyphFor(static_cast<unsigned char>(line.text[i]));
      for (int row = 0; row < rasterGlyphHeight; ++row)
        for (int column = 0; column < rasterGlyphWidth; ++column) {
          const int x = line.x + 10 * static_cast<int>(i) + column;
          const int y = picture.height() - 1 - (line.y - 2 + row);
          if (glyph && ((*glyph)[row] >> (7 - column)) & 1 && x < picture.width() && y >= 0)
            set[static_cast<std::size_t>(y) * picture.width() + x] = true;
        }
    }
  int errors = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const bool white = set[static_cast<std::size_t>(y) * picture.width() + x];
      errors += picture.at(x, y) != (white ? harness::colours::white : harness::colours::black);
    }
  return errors;
}

} // namespace lists
