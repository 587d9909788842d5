// Animations saved by the harness read back as the pictures they were made of,
// GIFs written by other means are composed as their disposal says, and what
// cannot be written or read is refused.
#include "test_directory.h"
#include "xharness/harness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {

using harness::AnimationFrame;
using harness::Image;
using harness::loadGif;
using harness::Rgb;
using harness::saveGif;

constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};

// A picture of `background` with a `width` x `height` block of `colour` at (x, y).
Image withBlock(int w, int h, Rgb background, Rgb colour, int x, int y, int width, int height) {
  std::vector<Rgb> pixels(static_cast<std::size_t>(w) * h, background);
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column)
      pixels[static_cast<std::size_t>(row) * w + column] = colour;
  return Image(w, h, pixels);
}

std::vector<int> delays(const std::vector<AnimationFrame>& frames) {
  std::vector<int> result;
  for (const AnimationFrame& frame : frames)
    result.push_back(frame.delay);
  return result;
}

TEST(HarnessGif, FramesOfFewColoursReadBackExactlyWithRepeatsJoined) {
  // Exactly four colours: a table of four has no room left for the transparent
  // index the later frames need, so the file's table must be larger. The block
  // moves over part of where it was, so the second frame leaves some of its
  // red to show through; the third frame repeats the second and is joined to
  // it.
  const Image first = withBlock(9, 7, blue, red, 1, 1, 4, 3);
  const Image moved = withBlock(9, 7, blue, red, 3, 2, 4, 3);
  const Image recoloured = withBlock(9, 7, green, white, 4, 3, 3, 2);
  const std::vector<AnimationFrame> frames{{first, 4}, {moved, 5}, {moved, 6}, {recoloured, 7}};
  const std::string path = harness::makeTestDirectory("xharness/gif-few") + "/few.gif";
  ASSERT_TRUE(saveGif(frames, path));

  const auto loaded = loadGif(path);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 3u);
  EXPECT_TRUE((*loaded)[0].picture == first);
  EXPECT_TRUE((*loaded)[1].picture == moved);
  EXPECT_TRUE((*loaded)[2].picture == recoloured);
  EXPECT_EQ(delays(*loaded), (std::vector<int>{4, 11, 7}));
}

int largestChannelError(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(HarnessGif, ManyColoursShareOneCloseTableAndPureOnesStayPure) {
  // 4096 colours in a red-green ramp beside a white block; the second frame
  // shows the same ramp shifted, so each colour lies elsewhere in it.
  const int w = 80, h = 64, ramp = 64;
  const auto picture = [&](int shift) {
    std::vector<Rgb> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels.push_back(x >= ramp ? white : Rgb{((x + shift) % ramp) * 3, y * 3, 40});
    return Image(w, h, pixels);
  };
  const int shift = 5;
  const std::vector<AnimationFrame> frames{{picture(0), 10}, {picture(shift), 10}};
  const std::string path = harness::makeTestDirectory("xharness/gif-many") + "/many.gif";
  ASSERT_TRUE(saveGif(frames, path));

  const auto loaded = loadGif(path);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 2u);
  const Image& first = (*loaded)[0].picture;
  const Image& second = (*loaded)[1].picture;
  ASSERT_TRUE(first.width() == w && first.height() == h && second.width() == w &&
              second.height() == h);

  // As close as giflib's median cut gets to a ramp, which it cuts into boxes
  // some 30 levels wide: a channel swapped or a table entry missed is far
  // worse.
  int largest = 0;
  long total = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < ramp; ++x) {
      const int error = largestChannelError(first.at(x, y), frames[0].picture.at(x, y));
      largest = std::max(largest, error);
      total += error;
    }
  EXPECT_LE(largest, 40);
  EXPECT_LE(static_cast<double>(total) / (ramp * h), 10.0);

  // One table for both frames: a colour comes out the same in each.
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x + shift < ramp; ++x)
      if (second.at(x, y) != first.at(x + shift, y))
        ++differing;
  EXPECT_EQ(differing, 0);

  for (const Image* back : {&first, &second})
    EXPECT_EQ(back->count(white, 0, {ramp, 0, w - ramp, h}), (w - ramp) * h);
}

// A 2 x 1 GIF written through giflib itself: a red frame over the white
// background, then frame 2 turns the right pixel green and is disposed of as
// `disposal` says, then frame 3 turns the left pixel blue.
bool writeGifWithDisposal(const std::string& path, int disposal) {
  GifColorType colours[4] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  struct Piece {
    int left, width;
    GifByteType pixels[2];
    int disposal;
  };
  const Piece pieces[3] = {
      {0, 2, {1, 1}, DISPOSE_DO_NOT}, {1, 1, {2, 0}, disposal}, {0, 1, {3, 0}, DISPOSE_DO_NOT}};
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif)
    return false;
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(4, colours);
  bool written = EGifPutScreenDesc(gif, 2, 1, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  for (const Piece& piece : pieces) {
    const GraphicsControlBlock control{piece.disposal, false, 3, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    GifByteType line[2] = {piece.pixels[0], piece.pixels[1]};
    written = written &&
              EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_OK &&
              EGifPutImageDesc(gif, piece.left, 0, piece.width, 1, false, nullptr) == GIF_OK &&
              EGifPutLine(gif, line, piece.width) == GIF_OK;
  }
  return EGifCloseFile(gif, &error) == GIF_OK && written;
}

TEST(HarnessGif, FramesAreComposedAsTheDisposalOfTheOneBeforeSays) {
  const struct {
    int disposal;
    Rgb right; // of the third picture
  } cases[] = {
      {DISPOSE_DO_NOT, green},     // frame 2 stays
      {DISPOSE_BACKGROUND, white}, // its rectangle goes back to the background
      {DISPOSE_PREVIOUS, red},     // the screen goes back to what it was before it
  };
  const std::string directory = harness::makeTestDirectory("xharness/gif-disposal");
  for (const auto& c : cases) {
    const std::string path = directory + "/" + std::to_string(c.disposal) + ".gif";
    ASSERT_TRUE(writeGifWithDisposal(path, c.disposal));
    const auto loaded = loadGif(path);
    ASSERT_TRUE(loaded) << c.disposal;
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_TRUE((*loaded)[0].picture == Image(2, 1, {red, red})) << c.disposal;
    EXPECT_TRUE((*loaded)[1].picture == Image(2, 1, {red, green})) << c.disposal;
    EXPECT_TRUE((*loaded)[2].picture == Image(2, 1, {blue, c.right}))
        << c.disposal << ": " << harness::describe((*loaded)[2].picture.at(1, 0));
    EXPECT_EQ(delays(*loaded), (std::vector<int>{3, 3, 3}));
  }
}

TEST(HarnessGif, RefusesWhatItCannotWriteAndFilesThatAreNoWholeGif) {
  const std::string directory = harness::makeTestDirectory("xharness/gif-bad");
  const Image small(2, 2, std::vector<Rgb>(4, red));
  const Image other(3, 2, std::vector<Rgb>(6, red));
  EXPECT_FALSE(saveGif({}, directory + "/none.gif"));
  EXPECT_FALSE(saveGif({{Image(), 1}}, directory + "/empty.gif"));
  EXPECT_FALSE(saveGif({{small, 1}, {other, 1}}, directory + "/sizes.gif"));
  EXPECT_FALSE(saveGif({{small, 1}}, directory + "/no/such/dir.gif"));
  EXPECT_TRUE(std::filesystem::is_empty(directory));

  ASSERT_TRUE(
      saveGif({{small, 1}, {Image(2, 2, {red, blue, red, blue}), 1}}, directory + "/whole.gif"));
  const std::string whole = harness::readFile(directory + "/whole.gif");
  std::ofstream(directory + "/cut.gif", std::ios::binary) << whole.substr(0, whole.size() / 2);
  ASSERT_TRUE(small.savePng(directory + "/picture.png"));
  EXPECT_FALSE(loadGif(directory + "/missing.gif"));
  EXPECT_FALSE(loadGif(directory + "/picture.png"));
  EXPECT_FALSE(loadGif(directory + "/cut.gif"));
  EXPECT_TRUE(loadGif(directory + "/whole.gif"));
}

} // namespace
