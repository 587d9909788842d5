// Examples 25 (hand-made mipmap levels on a receding strip) and 26 (two
// texture objects on squares that the view leaves out).
#include "images_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace harness;
using images_test::startExample;

namespace {

// The colours met along a row from left to right, each run of equal colours
// once; pixels of none of `palette` are left out.
std::vector<Rgb> colourRuns(const Image& picture, int row, const std::vector<Rgb>& palette) {
  std::vector<Rgb> runs;
  for (int x = 0; x < picture.width(); ++x) {
    for (const Rgb& colour : palette) {
      if (near(picture.at(x, row), colour)) {
        if (runs.empty() || runs.back() != colour)
          runs.push_back(colour);
        break;
      }
    }
  }
  return runs;
}

std::string describe(const std::vector<Rgb>& colours) {
  std::string text;
  for (const Rgb& colour : colours)
    text += harness::describe(colour) + " ";
  return text;
}

TEST(Mipmaps, StripRunsThroughTheSixLevelColoursFromNearToFar) {
  auto [app, window] = startExample("25");
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 50);
  EXPECT_EQ(g.y, 50);
  EXPECT_EQ(g.width, 500);
  EXPECT_EQ(g.height, 500);
  const Image picture = window.stillPicture();

  const std::vector<Rgb> levels = {colours::yellow, colours::magenta, colours::red,
                                   colours::green,  colours::blue,    colours::white};
  // The strip's middle line lies on the horizon row; the near end is at the
  // left edge and the strip vanishes right of the centre.
  const std::vector<Rgb> runs = colourRuns(picture, picture.height() / 2, levels);
  EXPECT_EQ(runs, levels) << describe(runs);
  EXPECT_TRUE(near(picture.at(0, picture.height() / 2), colours::yellow));
  const auto strip = picture.boundsIf([](Rgb c) { return c != colours::black; });
  ASSERT_TRUE(strip.has_value());
  EXPECT_EQ(strip->x, 0) << describe(*strip);
  EXPECT_GT(strip->right(), picture.width() / 2) << describe(*strip);
  EXPECT_LT(strip->right(), picture.width() * 4 / 5) << describe(*strip);
  // Every pixel is the clear colour or one of the six levels: no filtering blends.
  int known = picture.count(colours::black, 0);
  for (const Rgb& colour : levels)
    known += picture.count(colour, 0);
  EXPECT_EQ(known, picture.width() * picture.height());
}

TEST(Mipmaps, AWiderWindowShowsMoreOfTheNearEnd) {
  auto [app, window] = startExample("25");
  const Image square = window.stillPicture();
  const Image wide = resizedPicture(window, 800, 500);
  // The vertical field of view is fixed: the near end, cut by the left edge,
  // now reaches further up and down.
  const auto nearEnd = [](const Image& image) {
    const auto box = image.bounds(colours::yellow, 8, {0, 0, 1, image.height()});
    return box ? box->height : 0;
  };
  EXPECT_GT(nearEnd(wide), nearEnd(square) + 50);
  EXPECT_EQ(colourRuns(wide, wide.height() / 2, {colours::yellow, colours::white}),
            (std::vector<Rgb>{colours::yellow, colours::white}));
}

bool allBlack(const Image& image) {
  return image.countIf([](Rgb c) { return c != colours::black; }) == 0;
}

TEST(TextureObjects, WindowStaysBlackAtAnySize) {
  auto [app, window] = startExample("26");
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 50);
  EXPECT_EQ(g.y, 50);
  EXPECT_EQ(g.width, 500);
  EXPECT_EQ(g.height, 500);
  EXPECT_TRUE(allBlack(window.stillPicture()));
  const std::pair<int, int> sizes[] = {{800, 300}, {200, 600}, {60, 40}, {1100, 400}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const Image picture = resizedPicture(window, width, height);
    EXPECT_EQ(picture.width(), width);
    EXPECT_TRUE(allBlack(picture));
  }
}

// The turned square is drawn, only out of view: in a window wider than about
// 2.96 times its height, the part of it beyond the near plane comes into view
// right of the centre, with the red texture's texels.
TEST(TextureObjects, AVeryWideWindowShowsTheRedCheckerboard) {
  auto [app, window] = startExample("26");
  window.stillPicture();
  constexpr int width = 1200, height = 300;
  const Image picture = resizedPicture(window, width, height);

  // x / -z runs from 1.7071 at the far edge (x = 2.41421, z = -1.41421) to 2
  // where the near plane z = -1 cuts the square.
  const double f = 1.0 / std::tan(M_PI / 6.0);
  const double aspect = double(width) / height;
  const auto column = [&](double slope) { return (f * slope / aspect + 1.0) * width / 2.0; };
  const auto red = picture.bounds(colours::red);
  ASSERT_TRUE(red.has_value());
  EXPECT_NEAR(red->x, column(2.41421 / 1.41421), 2) << describe(*red);
  EXPECT_NEAR(red->right(), column(2.0), 2) << describe(*red);
  EXPECT_EQ(red->y, 0) << describe(*red);
  EXPECT_EQ(red->bottom(), height) << describe(*red);
  EXPECT_GT(picture.count(colours::black, 8, *red), 0) << "no black squares between the red";
  EXPECT_EQ(picture.count(colours::red) + picture.count(colours::black), width * height)
      << "not only the red texture";
}

} // namespace
