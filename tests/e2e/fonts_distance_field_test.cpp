// The distance-field fonts the build makes, taken by name by the examples
// that magnify their text: the cube (39) and the rotating text (40).
#include "fonts_support.h"

#include <gtest/gtest.h>

using namespace harness;
using namespace fonts_test;

namespace {

// The blue pixels of the first picture that shows more than `least` of them.
int bluePixels(const std::vector<std::string>& arguments, int least) {
  auto [app, window] = startWithBuiltFonts(arguments);
  const Image picture =
      window.waitForPicture([&](const Image& image) { return image.countIf(bluish) > least; });
  EXPECT_EQ(app->errors(), "");
  return picture.countIf(bluish);
}

} // namespace

TEST(DistanceFieldFonts, ExamplesDrawTheirTextWithThem) {
  // The cube's faces turn, so only the presence of its text is compared.
  EXPECT_GT(bluePixels({"39", "Times-Roman-sdf.txf"}, 300), 300);
  // The rotating text turns in its own plane: its blue line keeps its ink, and
  // the distance field draws it as heavy as the coverage font does.
  const int coverage = bluePixels({"40", "default.txf"}, 200);
  const int field = bluePixels({"40", "default-sdf.txf"}, 200);
  EXPECT_GT(coverage, 200);
  EXPECT_NEAR(field, coverage, coverage / 5);
}
