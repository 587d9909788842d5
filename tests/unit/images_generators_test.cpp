// The images the pixel and texture examples generate: checkerboards, the
// sub-image patch, the mipmap levels and the stripe texture.
#include "common/checker_images.h"
#include "examples/images_textures/mipmap_levels.h"
#include "examples/images_textures/stripe_texels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Texel = std::vector<int>;

// Copies one texel into a vector of ints, so that one helper serves three- and four-channel images
// and a failed comparison prints numbers.
template <typename Image>
Texel texelAt(const Image& image, int row, int column, int size, int channels) {
  // The offset counts array elements, not texels, and nothing checks it against the image: `size`
  // and `channels` must be those the image was built with, or the copy starts at the wrong place.
  const std::size_t at = texelOffset(row, column, size, channels);
  return Texel(image.begin() + at, image.begin() + at + channels);
}

// These have four channels. A three-channel texel never equals one of them, because vectors of
// different lengths are unequal.
const Texel opaqueBlack = {0, 0, 0, 255};
const Texel opaqueWhite = {255, 255, 255, 255};
const Texel opaqueRed = {255, 0, 0, 255};
const Texel opaqueGreen = {0, 255, 0, 255};

struct TexelCase {
  int row, column;
  Texel expected;
};

// A texel is white where row / 8 + column / 8 is odd: (56, 7) gives 7 + 0, white, and (8, 15)
// gives 1 + 1, black. The cases sit on both sides of the square edges, where a shift by one would
// show.
TEST(CheckerImages, GreyCheckerboardHasEightTexelSquaresStartingBlack) {
  const CheckerRgbaImage image = makeGreyCheckerImage();
  const TexelCase cases[] = {{0, 0, opaqueBlack},   {0, 7, opaqueBlack},  {0, 8, opaqueWhite},
                             {7, 0, opaqueBlack},   {8, 0, opaqueWhite},  {8, 8, opaqueBlack},
                             {8, 15, opaqueBlack},  {16, 8, opaqueWhite}, {63, 0, opaqueWhite},
                             {63, 63, opaqueBlack}, {56, 7, opaqueWhite}};
  for (const auto& c : cases)
    EXPECT_EQ(texelAt(image, c.row, c.column, checkerSize, 4), c.expected)
        << "row " << c.row << " column " << c.column;
  // Half the texels of a board with an even number of squares per side are white.
  int white = 0;
  // The comparison adds 0 or 1. The count covers the whole board, where the cases above only
  // sample it, and a texel of any other colour or alpha would lower it.
  for (int row = 0; row < checkerSize; ++row)
    for (int column = 0; column < checkerSize; ++column)
      white += texelAt(image, row, column, checkerSize, 4) == opaqueWhite;
  EXPECT_EQ(white, checkerSize * checkerSize / 2);
}

TEST(CheckerImages, PixelCheckerboardIsTheGreyBoardWithoutAlpha) {
  const CheckerRgbImage pixels = makeCheckerPixels();
  const CheckerRgbaImage texels = makeGreyCheckerImage();
  for (int row = 0; row < checkerSize; ++row)
    for (int column = 0; column < checkerSize; ++column) {
      // The grey board is the reference: its texel without the alpha must equal the pixel. ASSERT
      // ends the test at the first difference instead of reporting one for each texel.
      Texel rgb = texelAt(texels, row, column, checkerSize, 4);
      rgb.pop_back();
      ASSERT_EQ(texelAt(pixels, row, column, checkerSize, 3), rgb)
          << "row " << row << " column " << column;
    }
  // The loop only compares the two generators with each other; this fixes one texel to a known
  // colour.
  EXPECT_EQ(texelAt(pixels, 0, 8, checkerSize, 3), (Texel{255, 255, 255}));
}

TEST(CheckerImages, RedCheckerboardHasSixteenTexelSquares) {
  const CheckerRgbaImage image = makeRedCheckerImage();
  // Red where row / 16 + column / 16 is odd: (48, 47) gives 3 + 2, red. (0, 15) tells this board
  // from one of eight-texel squares, which would have changed colour at column 8.
  const TexelCase cases[] = {{0, 0, opaqueBlack}, {0, 15, opaqueBlack},  {0, 16, opaqueRed},
                             {15, 16, opaqueRed}, {16, 0, opaqueRed},    {16, 16, opaqueBlack},
                             {8, 8, opaqueBlack}, {63, 63, opaqueBlack}, {48, 47, opaqueRed}};
  for (const auto& c : cases)
    EXPECT_EQ(texelAt(image, c.row, c.column, checkerSize, 4), c.expected)
        << "row " << c.row << " column " << c.column;
}

TEST(CheckerImages, PatchHasFourTexelRedAndBlackSquares) {
  const PatchRgbaImage image = makePatchImage();
  // Red where row / 4 + column / 4 is odd: (15, 11) gives 3 + 2. Rows are found with patchSize,
  // since the patch has its own row length.
  const TexelCase cases[] = {{0, 0, opaqueBlack},   {0, 3, opaqueBlack}, {0, 4, opaqueRed},
                             {4, 0, opaqueRed},     {4, 4, opaqueBlack}, {3, 4, opaqueRed},
                             {15, 15, opaqueBlack}, {15, 11, opaqueRed}};
  for (const auto& c : cases)
    EXPECT_EQ(texelAt(image, c.row, c.column, patchSize, 4), c.expected)
        << "row " << c.row << " column " << c.column;
}

TEST(MipmapLevels, HalveFromThirtyTwoToOneInSixColours) {
  // Each level halves the one before, 32 >> level, down to the single texel that ends a full
  // mipmap chain; each colour differs so that a drawn level can be recognised.
  const std::vector<std::pair<int, Rgba>> expected = {
      {32, {255, 255, 0, 255}}, {16, {255, 0, 255, 255}}, {8, {255, 0, 0, 255}},
      {4, {0, 255, 0, 255}},    {2, {0, 0, 255, 255}},    {1, {255, 255, 255, 255}}};
  // An assertion, because the loop indexes mipmapLevels by the length of `expected`.
  ASSERT_EQ(mipmapLevels.size(), expected.size());
  for (std::size_t level = 0; level < expected.size(); ++level) {
    const auto& [size, colour] = expected[level];
    EXPECT_EQ(mipmapLevels[level].size, size) << "level " << level;
    EXPECT_EQ(mipmapLevels[level].colour, colour) << "level " << level;

    const std::vector<std::uint8_t> texels = makeMipmapLevelImage(mipmapLevels[level]);
    // Four bytes a texel: 4096 for level 0, 4 for level 5. The size must hold before the loop
    // below, which reads four bytes at every step.
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(size * size * 4)) << "level " << level;
    for (std::size_t at = 0; at < texels.size(); at += 4)
      ASSERT_TRUE(std::equal(colour.begin(), colour.end(), texels.begin() + at))
          << "level " << level << " texel " << at / 4;
  }
}

TEST(StripeTexels, FiveRedThenTwentySevenGreen) {
  const StripeTexels texels = makeStripeTexels();
  ASSERT_EQ(texels.size(), 32u * 4u);
  // The texture is a single row, so the row is 0 throughout. Indices 0 to 4 are the five red
  // texels, 5 to 31 the twenty-seven green ones.
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(texelAt(texels, 0, i, 32, 4), i <= 4 ? opaqueRed : opaqueGreen) << "texel " << i;
}

} // namespace
