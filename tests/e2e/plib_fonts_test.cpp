// Example 32 (texture fonts through PLIB, and the raster font view) in a real
// window, with the fonts the build generates.
#include "lists_support.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace harness;
using lists::startExample;

namespace {

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Bands of the 600 x 600 window, from the top-left. The lines stand 30
// pixels apart with their baselines at 570, 540, ... GL pixels up: "Hello"
// and "World" (rows 29 and 59 from the top), the Courier title and table
// (rows 119 to 239), the Times-Roman title and table (rows 299 to 419), and
// the fps line on the bottom edge from x = 440 on. Each band holds its lines'
// ascenders and descenders.
constexpr Rect helloWorld{0, 0, 600, 70};
constexpr Rect courierTable{0, 88, 600, 262 - 88};
constexpr Rect timesTable{0, 262, 600, 440 - 262};
constexpr Rect fpsLine{440, 560, 160, 40};

int colourCount(const Image& picture, Rgb colour, Rect where) {
  return picture.count(colour, 60, where);
}

bool isFontView(const Image& p) {
  return colourCount(p, colours::white, helloWorld) > 100 &&
         colourCount(p, colours::green, courierTable) > 1000 &&
         colourCount(p, colours::yellow, timesTable) > 1000 &&
         colourCount(p, colours::red, fpsLine) > 50;
}

class PlibFonts : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"Courier.txf", "Times-Roman.txf"})
      ASSERT_TRUE(exists(std::string(GLTOUR_FONT_DIR) + "/" + name))
          << name << " was not generated in " << GLTOUR_FONT_DIR;
  }
  static lists::Started start() {
    LaunchOptions options;
    options.workingDirectory = GLTOUR_FONT_DIR;
    return startExample({"32"}, options);
  }
};

} // namespace

TEST_F(PlibFonts, ShowsTheHelpTheTwoFontsAndTheFpsLine) {
  auto [app, window] = start();
  EXPECT_EQ(window.title(), "gltour");
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 100);
  EXPECT_EQ(g.y, 100);
  EXPECT_EQ(g.width, 600);
  EXPECT_EQ(g.height, 600);
  ASSERT_TRUE(app->waitForOutput(" ESC   - exit.\n"));
  EXPECT_NE(app->output().find(" h (?) - output this help.\n"
                               " t     - show font 1, 2, 3\n"
                               " T     - toggle toggle show raster font.\n"
                               " ESC   - exit.\n"),
            std::string::npos)
      << app->output();

  const Image picture = window.waitForPicture(isFontView);
  ASSERT_TRUE(isFontView(picture));
  // Each colour in its own band only.
  EXPECT_EQ(colourCount(picture, colours::white, picture.area()),
            colourCount(picture, colours::white, helloWorld));
  EXPECT_EQ(colourCount(picture, colours::green, picture.area()),
            colourCount(picture, colours::green, courierTable));
  EXPECT_EQ(colourCount(picture, colours::yellow, picture.area()),
            colourCount(picture, colours::yellow, timesTable));
  EXPECT_EQ(colourCount(picture, colours::red, picture.area()),
            colourCount(picture, colours::red, fpsLine));
  // "Hello" and "World" start at x = 50; the tables at x = 5; "fps: 0" at 440.
  const auto hello = picture.bounds(colours::white, 60, helloWorld);
  ASSERT_TRUE(hello);
  EXPECT_NEAR(hello->x, 50, 4) << describe(*hello);
  const auto table = picture.bounds(colours::green, 60, courierTable);
  ASSERT_TRUE(table);
  EXPECT_NEAR(table->x, 5, 4) << describe(*table);
  const auto fps = picture.bounds(colours::red, 60, fpsLine);
  ASSERT_TRUE(fps);
  EXPECT_NEAR(fps->x, 440, 4) << describe(*fps);
  EXPECT_LT(fps->width, 100) << describe(*fps); // "fps: " and one digit
}

TEST_F(PlibFonts, TShowsLessThenEverythingAgain) {
  auto [app, window] = start();
  ASSERT_TRUE(isFontView(window.waitForPicture(isFontView)));

  window.key('t');
  const auto onlyFps = [](const Image& p) {
    return colourCount(p, colours::red, fpsLine) > 50 &&
           p.countIf(lists::lit) == p.countIf(lists::lit, fpsLine);
  };
  EXPECT_TRUE(onlyFps(window.waitForPicture(onlyFps)));

  // Levels 1 and 2 add "Hello"/"World" and then the Courier table.
  window.key('t');
  const Image one = window.waitForPicture(
      [](const Image& p) { return colourCount(p, colours::white, helloWorld) > 100; });
  EXPECT_EQ(colourCount(one, colours::green, courierTable), 0);
  window.key('t');
  const Image two = window.waitForPicture(
      [](const Image& p) { return colourCount(p, colours::green, courierTable) > 1000; });
  EXPECT_EQ(colourCount(two, colours::yellow, timesTable), 0);
  window.key('t');
  EXPECT_TRUE(isFontView(window.waitForPicture(isFontView)));
}

TEST_F(PlibFonts, RasterViewAndBack) {
  auto [app, window] = start();
  ASSERT_TRUE(isFontView(window.waitForPicture(isFontView)));

  // The raster font's white capitals, drawn once: no idle redraw.
  window.key('T');
  const Image raster =
      window.waitForPicture([](const Image& p) { return lists::rasterPangramErrors(p) == 0; });
  EXPECT_EQ(lists::rasterPangramErrors(raster), 0);
  EXPECT_TRUE(staysStill(window)) << "the raster view is redrawn again and again";

  // Back to the textured fonts, redrawn continuously again.
  window.key('T');
  EXPECT_TRUE(isFontView(window.waitForPicture(isFontView)));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(window.waitForFrames(window.frames()));
}

TEST(PlibFontFiles, AMissingFontEndsTheExample) {
  struct Case {
    const char* present; // the files made, or none
    const char* missing;
  };
  for (const Case& c : {Case{nullptr, "Courier.txf"}, Case{"Courier.txf", "Times-Roman.txf"}}) {
    const std::string directory = makeTestDirectory(std::string("plib-missing-") + c.missing);
    // Only whether the file opens is looked at before the failure.
    if (c.present)
      std::ofstream(directory + "/" + c.present).put('\0');
    LaunchOptions options;
    options.workingDirectory = directory;
    auto app = App::start({"32"}, options);
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited) << describe(status);
    EXPECT_EQ(status.code, 1);
    const std::string expected = "Application: gltour, running in " + directory +
                                 "\nERROR: can NOT locate font file [" + c.missing +
                                 "]! Aborting\n";
    EXPECT_NE(app->output().find(expected), std::string::npos) << app->output();
  }
}

// A directory opens as a file does, so it passes the check for missing fonts;
// PLIB then reads nothing from it, says so, and the font's text stays out.
TEST(PlibFontFiles, ADirectoryNamedLikeAFontIsReadAsAnEmptyFont) {
  const std::string directory = makeTestDirectory("plib-directory-font");
  std::filesystem::copy_file(GLTOUR_FONT_DIR "/Courier.txf", directory + "/Courier.txf");
  std::filesystem::create_directory(directory + "/Times-Roman.txf");
  LaunchOptions options;
  options.workingDirectory = directory;
  auto [app, window] = startExample({"32"}, options);
  EXPECT_TRUE(app->waitForErrors("WARNING: fntLoadTXF: 'Times-Roman.txf' an empty file!\n"))
      << app->errors();
  const Image picture = window.waitForPicture([](const Image& p) {
    return colourCount(p, colours::white, helloWorld) > 100 &&
           colourCount(p, colours::green, courierTable) > 1000;
  });
  EXPECT_GT(colourCount(picture, colours::green, courierTable), 1000);
  // The Times-Roman table and the fps line are written with the empty font.
  EXPECT_EQ(colourCount(picture, colours::yellow, picture.area()), 0);
  EXPECT_EQ(colourCount(picture, colours::red, picture.area()), 0);
  EXPECT_TRUE(app->running());
}
