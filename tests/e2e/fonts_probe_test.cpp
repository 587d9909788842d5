// Example 37: "Hello World" in yellow from a TXF or an F0 "arialfont.txf",
// and the thrown messages of the files it cannot use.
#include "fonts_support.h"
#include "txf/txf.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

using namespace harness;
using namespace fonts_test;

namespace {

constexpr const char* helloWorld = "Hello World";

bool yellowish(Rgb c) {
  return c.r > 100 && c.g > 100 && c.b < 60 && std::abs(c.r - c.g) < 40;
}

// The on-screen part of the picture: the top row and left column of a window
// without a position lie off the screen.
Rect onScreen(const Image& picture) {
  return {1, 1, picture.width() - 1, picture.height() - 1};
}

std::string fontDirectory(const std::string& test) {
  return makeTestDirectory("fonts/probe-" + test);
}

TEST(FontProbe, TxfFontDrawsYellowGlyphsOnTheBaselineFromTwentyTwenty) {
  // The font the build makes for this example.
  auto [app, window] = startWithBuiltFonts({"37"});
  EXPECT_TRUE(app->waitForOutput("Loading font file [arialfont.txf]\n"));
  EXPECT_EQ(app->output(), std::string(" 37: glut_main37(argc,argv); // loading and using TXF "
                                       "files.\nLoading font file [arialfont.txf]\n"));
  EXPECT_EQ(window.title(), "font example - FAILS?");
  EXPECT_EQ(window.width(), 600);
  EXPECT_EQ(window.height(), 400);

  // Where the glyph rectangles of the text fall, pen from (20, 20).
  TxfFont* font = readTxfFile(GLTOUR_FONT_DIR "/arialfont.txf");
  ASSERT_TRUE(font) << txfLoadFailure;
  float pen = 20.0f;
  int left = 1000, right = 0, bottom = 1000, top = 0, rectangles = 0;
  for (const char* c = helloWorld; *c; ++c) {
    const TxfGlyphQuad* quad = findTxfQuad(font, *c);
    if (*c != ' ') {
      left = std::min(left, static_cast<int>(pen) + quad->corners[0].position[0]);
      right = std::max(right, static_cast<int>(pen) + quad->corners[2].position[0]);
      bottom = std::min(bottom, 20 + quad->corners[0].position[1]);
      top = std::max(top, 20 + quad->corners[2].position[1]);
      rectangles += (quad->corners[2].position[0] - quad->corners[0].position[0]) *
                    (quad->corners[2].position[1] - quad->corners[0].position[1]);
    }
    pen += quad->advance;
  }
  releaseTxfFont(font);

  const Image picture = window.stillPicture();
  const auto box = picture.boundsIf(yellowish, onScreen(picture));
  ASSERT_TRUE(box) << "no yellow text";
  // X rows run downwards: GL row r is X row 399 - r.
  EXPECT_NEAR(box->x, left, 1) << describe(*box);
  EXPECT_NEAR(box->right(), right, 1) << describe(*box);
  EXPECT_NEAR(box->bottom(), 400 - bottom, 1) << describe(*box);
  EXPECT_NEAR(box->y, 400 - top, 1) << describe(*box);
  // Glyphs, not solid rectangles: much of each glyph's rectangle stays black.
  EXPECT_LT(picture.countIf(yellowish), rectangles * 2 / 3) << rectangles;
  EXPECT_GT(picture.countIf(yellowish), 300);

  for (int i = 0; i < 3; ++i) {
    const int seen = window.frames();
    window.expose();
    ASSERT_TRUE(window.waitForFrames(seen));
    EXPECT_TRUE(window.stillPicture() == picture) << "redraw " << i;
  }
  window.type("xh ");
  window.key('\x1b');
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status);
}

// Cell widths of an F0 file by code, the default glyph's for codes without one.
std::array<int, 256> cellWidths(const std::vector<unsigned char>& f0) {
  std::array<int, 256> widths{};
  widths.fill(-1);
  const std::size_t count = f0[14] | f0[15] << 8 | f0[16] << 16 | f0[17] << 24;
  for (std::size_t i = 0; i < count; ++i)
    widths[f0[18 + 6 * i]] = f0[18 + 6 * i + 1];
  for (int& w : widths)
    if (w < 0)
      w = widths[255];
  return widths;
}

// The F0 cells have no alpha test or blending to cut them: the text is one
// solid yellow strip of the line height, as wide as its cells.
TEST(FontProbe, F0FontDrawsItsCellsWithTheDefaultGlyphForMissingCodes) {
  const struct {
    const char* what;
    const char* chars;
  } cases[] = {{"printable ASCII", "32-126"}, {"H, e, l and o only", "72,101,108,111"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string directory = fontDirectory("f0");
    const std::string path =
        makeFont(directory, "arialfont.txf", {"-f", "f0", "-c", c.chars, "Liberation Sans"});
    const std::vector<unsigned char> f0 = readBytes(path);
    ASSERT_GT(f0.size(), 18u);
    const int lineHeight = f0[10];
    const std::array<int, 256> widths = cellWidths(f0);
    const int width = std::accumulate(helloWorld, helloWorld + 11, 0, [&](int sum, char ch) {
      return sum + widths[static_cast<unsigned char>(ch)];
    });

    auto [app, window] = startIn(directory, {"37"});
    const Image picture = window.stillPicture();
    const auto box = picture.boundsIf(yellowish, onScreen(picture));
    ASSERT_TRUE(box);
    EXPECT_EQ(describe(*box), describe(Rect{20, 400 - 20 - lineHeight, width, lineHeight}));
    EXPECT_EQ(picture.countIf(yellowish), width * lineHeight);
  }
}

TEST(FontProbe, FilesItCannotUseEndWithTheThrownMessage) {
  const struct {
    const char* what;
    std::function<void(const std::string& directory)> make;
    const char* message;
  } cases[] = {
      {"neither format",
       [](const std::string& d) {
         writeBytes(d + "/arialfont.txf", {'F', '1', 0, 0});
       },
       "NOT valid Font file (NOT 'FO', nor '0xFFtxf')!"},
      {"F0 without glyph 255",
       [](const std::string& d) {
         // mktxf always adds the default glyph: make it another 'l'.
         const std::string path =
             makeFont(d, "arialfont.txf", {"-f", "f0", "-c", "72,101,108,111", "DejaVu Sans"});
         std::vector<unsigned char> bytes = readBytes(path);
         for (std::size_t record = 18; record + 6 <= 18 + 6 * 5; record += 6)
           if (bytes[record] == 255)
             bytes[record] = 'l';
         writeBytes(path, bytes);
       },
       "Font file contains no default glyph"},
      {"F0 cut inside its texels",
       [](const std::string& d) {
         const std::string path = makeFont(d, "arialfont.txf", {"-f", "f0", "DejaVu Sans"});
         std::vector<unsigned char> bytes = readBytes(path);
         bytes.resize(bytes.size() - 1);
         writeBytes(path, bytes);
       },
       "Font file ends inside its texels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string directory = fontDirectory("unusable");
    c.make(directory);
    auto app = App::start({"37"}, {directory, true, {}});
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 1) << describe(status);
    const std::string output = app->output();
    const std::string expected =
        std::string("Loading font file [arialfont.txf]\nERROR: FAILED! [") + c.message + "]!\n";
    ASSERT_GE(output.size(), expected.size()) << output;
    EXPECT_EQ(output.substr(output.size() - expected.size()), expected);
    EXPECT_EQ(app->errors(), "");
  }
}

} // namespace
