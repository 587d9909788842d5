// The checkerboard images of the pixel and texture examples (22, 23, 24, 26).
//
// Each square image is stored row after row from row 0, each texel as its
// colour bytes. A texel is "lit" when a chosen bit of its row number differs
// from the same bit of its column number: bit 3 gives 8 x 8 squares, bit 4
// 16 x 16, bit 2 4 x 4, always with an unlit square at row 0, column 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int checkerSize = 64; // the checkerboards are 64 x 64
constexpr int patchSize = 16;   // the sub-image patch is 16 x 16

using CheckerRgbImage = std::array<std::uint8_t, checkerSize * checkerSize * 3>;
using CheckerRgbaImage = std::array<std::uint8_t, checkerSize * checkerSize * 4>;
using PatchRgbaImage = std::array<std::uint8_t, patchSize * patchSize * 4>;

// 255 when bit `bit` of `row` differs from bit `bit` of `column`, else 0.
constexpr std::uint8_t checkerValue(int row, int column, int bit) {
  return (((row >> bit) ^ (column >> bit)) & 1) ? 255 : 0;
}

// Black and white 8 x 8 squares as RGB pixels, for glDrawPixels (example 22).
CheckerRgbImage makeCheckerPixels();

// Black and white 8 x 8 squares as opaque RGBA texels (examples 23, 24, 26).
CheckerRgbaImage makeGreyCheckerImage();

// Red and black 16 x 16 squares as opaque RGBA texels (example 26).
CheckerRgbaImage makeRedCheckerImage();

// Red and black 4 x 4 squares, 16 x 16 texels, the sub-image of example 24.
PatchRgbaImage makePatchImage();

// Offset of the texel at (row, column) in an image `size` texels wide with
// `channels` bytes per texel.
constexpr std::size_t texelOffset(int row, int column, int size, int channels) {
  return (static_cast<std::size_t>(row) * size + column) * channels;
}
