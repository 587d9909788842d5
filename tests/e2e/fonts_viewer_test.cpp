// Example 38: a TXF font's glyph image shown texel for texel, centred in a
// window 40 pixels larger, dragged with the left button, centred again on a
// resize.
#include "fonts_support.h"
#include "txf/txf.h"

#include <gtest/gtest.h>

using namespace harness;
using namespace fonts_test;

namespace {

constexpr Rgb clearColour{51, 51, 51}; // 0.2 grey

struct FontDeleter {
  void operator()(TxfFont* font) const { releaseTxfFont(font); }
};
using FontPtr = std::unique_ptr<TxfFont, FontDeleter>;

// A font made in the test's own directory, with its image as the loader sees it.
struct FixtureFont {
  std::string directory;
  std::string name;
  FontPtr font;
};

FixtureFont makeFixture(const std::string& test, const std::string& atlas, int size) {
  FixtureFont f{makeTestDirectory("fonts/" + test), "fixture.txf", nullptr};
  const std::string path =
      makeFont(f.directory, f.name, {"-s", std::to_string(size), "-a", atlas, "Liberation Sans"});
  f.font.reset(readTxfFile(path.c_str()));
  EXPECT_TRUE(f.font) << txfLoadFailure;
  return f;
}

// Texels that differ from the picture, with the image's lower-left corner at
// GL window position (left, bottom) and image row 0 drawn at the bottom.
int texelsOffPicture(const Image& picture, const TxfFont& font, int left, int bottom) {
  int wrong = 0;
  for (int row = 0; row < font.imageHeight; ++row)
    for (int column = 0; column < font.imageWidth; ++column) {
      const int v = font.image[row * font.imageWidth + column];
      wrong += picture.atGl(left + column, bottom + row) != Rgb{v, v, v};
    }
  return wrong;
}

// Where the picture shows the image: every pixel that is not the clear
// colour (the glyph image's border rows and columns are empty, so black).
std::optional<Rect> imageBounds(const Image& picture) {
  // The top row and left column lie off the screen, and grab black.
  return picture.boundsIf([](Rgb c) { return c != clearColour; },
                          {1, 1, picture.width() - 1, picture.height() - 1});
}

TEST(TxfViewer, LoadsTheDefaultFontWhenOnlyDashVIsGiven) {
  auto [app, window] = startWithBuiltFonts({"38", "-v"});
  EXPECT_TRUE(app->waitForOutput("Loading font file [Times-Roman.txf]\n"
                                 "Got text width 512, height 256\n"));
  EXPECT_EQ(window.title(), "Times-Roman.txf");
  EXPECT_EQ(window.width(), 552);
  EXPECT_EQ(window.height(), 296);
  window.key('q');
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status);
}

// The image's lower-left corner sits 20 pixels in from the window's, and
// every texel shows as its own grey. A width that is not a multiple of 4
// shows whether the rows are read packed.
TEST(TxfViewer, DrawsEveryTexelInPlaceInAWindowFortyPixelsLarger) {
  struct Case {
    const char* atlas;
    int size;
    std::vector<std::string> switches;
  };
  const Case cases[] = {{"256x128", 20, {}}, {"253x61", 14, {}}, {"253x61", 14, {"-sb", "-v"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.atlas) + (c.switches.empty() ? "" : " " + c.switches[0]));
    FixtureFont f = makeFixture("viewer-texels", c.atlas, c.size);
    ASSERT_TRUE(f.font);
    // Switches after the name: neither may replace it.
    std::vector<std::string> arguments{"38", f.name};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    auto [app, window] = startIn(f.directory, arguments);
    EXPECT_TRUE(app->waitForOutput("Got text width " + std::to_string(f.font->imageWidth) +
                                   ", height " + std::to_string(f.font->imageHeight) + "\n"));
    EXPECT_EQ(window.title(), f.name);
    ASSERT_EQ(window.width(), f.font->imageWidth + 40);
    ASSERT_EQ(window.height(), f.font->imageHeight + 40);
    const Image picture = window.stillPicture();
    EXPECT_EQ(texelsOffPicture(picture, *f.font, 20, 20), 0);
    const auto box = imageBounds(picture);
    ASSERT_TRUE(box);
    EXPECT_EQ(describe(*box), describe(Rect{20, 20, f.font->imageWidth, f.font->imageHeight}));
  }
}

TEST(TxfViewer, LeftDragMovesThePictureAndAResizeCentresItAgain) {
  FixtureFont f = makeFixture("viewer-drag", "256x128", 20);
  ASSERT_TRUE(f.font);
  auto [app, window] = startIn(f.directory, {"38", f.name});
  window.stillPicture();

  // 10 pixels right and 10 up; the other buttons move nothing.
  window.drag(2, 100, 100, 40, 60);
  window.drag(3, 100, 100, 40, 60);
  window.drag(1, 100, 100, 110, 90);
  Image picture = window.waitForPicture([](const Image& image) {
    const auto box = imageBounds(image);
    return box && box->x == 30;
  });
  EXPECT_EQ(texelsOffPicture(picture, *f.font, 30, 30), 0);

  struct Size {
    int width, height;
    std::optional<Rect> image;
  };
  const Size sizes[] = {
      {400, 300, Rect{72, 86, 256, 128}}, // (400 - 256) / 2, (300 - 128) / 2
      {297, 169, Rect{20, 20, 256, 128}}, // odd margins round down
      {296, 100, std::nullopt},           // lower than the image: nothing drawn
      {300, 130, Rect{22, 1, 256, 128}},  // tall enough again
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    picture = resizedPicture(window, size.width, size.height);
    const auto box = imageBounds(picture);
    if (!size.image) {
      EXPECT_FALSE(box) << describe(*box);
      continue;
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(describe(*box), describe(*size.image));
    EXPECT_EQ(texelsOffPicture(picture, *f.font, size.image->x, size.height - size.image->bottom()),
              0);
  }
}

TEST(TxfViewer, AFontWithoutAnImageShowsOnlyTheClearColour) {
  FixtureFont f = makeFixture("viewer-no-image", "256x128", 20);
  // Format code 2 (the header's third number): the loader reads no image.
  std::vector<unsigned char> bytes = readBytes(f.directory + "/" + f.name);
  ASSERT_GT(bytes.size(), 12u);
  bytes[8] = 2;
  writeBytes(f.directory + "/" + f.name, bytes);
  auto [app, window] = startIn(f.directory, {"38", f.name});
  EXPECT_EQ(window.width(), 296);
  EXPECT_FALSE(imageBounds(window.stillPicture()));
  EXPECT_TRUE(app->running());
  EXPECT_EQ(app->errors(), "");
}

TEST(TxfViewer, AFileThatCannotBeReadEndsWithStatusOne) {
  const std::string directory = makeTestDirectory("fonts/viewer-missing");
  writeBytes(directory + "/text.txf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  for (const char* name : {"missing.txf", "text.txf"}) {
    auto app = App::start({"38", name}, {directory, true, {}});
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 1) << describe(status);
    EXPECT_NE(app->output().find(std::string("Loading font file [") + name + "]\n"),
              std::string::npos)
        << app->output();
    EXPECT_EQ(app->errors(), std::string("Problem loading ") + name + "\n");
    EXPECT_TRUE(app->mappedWindows().empty());
  }
}

} // namespace
