// F0 fonts, the simple glyph-strip format of the font probe (example 37).
//
// Every glyph is a cell of the same line height in one image of alpha bytes.
// Numbers are unsigned and little-endian:
//
//   0   2        'F' '0'
//   2   4 x 4    image width W, image height H, line height, glyph count N
//   18  6 x N    glyph records: code (1 byte), cell width (1), x of the cell's
//                left column (2), y of its first row (2)
//   ..  W x H    the texels, one alpha byte each, row after row
//
// The glyph with code 255 is the font's default glyph and must be present: it
// stands in for every byte value the font has no glyph for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <vector>

// A glyph cell ready to draw: its texture coordinates and its width in
// texels, which is also how far the pen moves after it.
struct TextGlyph {
  float s0; // x / W, the left edge
  float t0; // y / H, the cell's first row
  float s1; // (x + width) / W, the right edge
  std::uint32_t width;
};

// A font file that cannot be used; what() is the text shown to the user.
class FontFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct F0Font {
  std::uint32_t imageWidth = 0;
  std::uint32_t imageHeight = 0;
  std::uint32_t lineHeight = 0;
  std::vector<TextGlyph> glyphTable; // one per record, in file order
  // For each byte value, the index in glyphTable of its glyph: the last record
  // with that code, or the default glyph where there is none.
  std::array<std::size_t, 256> glyphForChar{};
  std::vector<std::uint8_t> texels; // W x H
};

// Reads an F0 font from `in`, which stands just after the magic bytes. Takes
// from the stream only what the file holds: a file that ends inside its
// header, glyph records or texels, or whose image size is 0 or too large for
// GL, throws FontFileError before anything is allocated from its sizes, and so
// does a font without the default glyph ("Font file contains no default
// glyph").
F0Font readF0Font(std::istream& in);

// The same from the `size` bytes at `data` (what follows the magic), with the
// same results and errors: the stream reader reads the rest of its stream into
// memory and parses it here. `data` may be null when `size` is 0; the font
// copies what it keeps.
F0Font readF0Font(const std::uint8_t* data, std::size_t size);
