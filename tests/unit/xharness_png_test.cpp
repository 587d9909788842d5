// Pictures saved by the harness read back pixel for pixel, and files that are
// no PNG are refused.
#include "test_directory.h"
#include "xharness/harness.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using harness::Image;
using harness::Rgb;

TEST(HarnessPng, ASavedPictureReadsBackUnchanged) {
  // Distinct values in every channel, row and column, so that a swap of
  // channels, a flip or a stride error shows.
  const int width = 7, height = 3;
  std::vector<Rgb> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.push_back({x * 36, y * 120, 255 - x * 7 - y});
  const Image picture(width, height, pixels);
  const std::string path = harness::makeTestDirectory("xharness/png") + "/picture.png";
  ASSERT_TRUE(picture.savePng(path));
  const auto loaded = Image::loadPng(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width(), width);
  EXPECT_EQ(loaded->height(), height);
  EXPECT_TRUE(*loaded == picture);
}

TEST(HarnessPng, NoPictureForAMissingOrForeignFileOrAnEmptyImage) {
  const std::string directory = harness::makeTestDirectory("xharness/png-bad");
  std::ofstream(directory + "/text.png") << "not a picture";
  EXPECT_FALSE(Image::loadPng(directory + "/missing.png"));
  EXPECT_FALSE(Image::loadPng(directory + "/text.png"));
  EXPECT_FALSE(Image().savePng(directory + "/empty.png"));
  EXPECT_FALSE(Image(1, 1, {{1, 2, 3}}).savePng(directory + "/no/such/dir.png"));
}

} // namespace
