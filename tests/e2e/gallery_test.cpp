// The gallery tool, gltour-gallery, run as scripts/gallery.sh runs it: in the
// directory of the generated fonts, one example at a time, into a scratch
// directory. Each picture must be a PNG the harness reads back, at the size of
// the example's window, and show something (not one colour from edge to edge);
// each loop of an example that moves must be a GIF that giflib reads back as
// frames of the window's size that change, lasting two to four seconds. What
// they show is the examples' own tests' business.
#include "test_directory.h"
#include "txf/txf.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace harness;

namespace {

constexpr Milliseconds toolTimeout{150000};

struct WindowSize {
  int width = 0, height = 0;
};

// The window sizes the examples ask for. Example 35 takes half the screen
// (the harness's Xvfb is 1280 x 1024) less 4 pixels of width; example 38's
// window is its font's glyph image with 20 pixels all round.
WindowSize expectedSize(int example) {
  switch (example) {
  case 1: return {450, 150};
  case 5: return {320, 320};
  case 12:
  case 14:
  case 15:
  case 16:
  case 18: return {200, 200};
  case 19: return {1000, 50};
  case 20: return {440, 120};
  case 21: return {300, 100};
  case 22:
  case 23:
  case 24:
  case 29: return {250, 250};
  case 27: return {256, 256};
  case 28:
  case 30: return {400, 400};
  case 32:
  case 36: return {600, 600};
  case 33:
  case 37: return {600, 400};
  case 34: return {640, 480};
  case 35: return {1280 / 2 - 4, 1024 / 2};
  case 38: {
    TxfFont* font = readTxfFile((std::string(GLTOUR_FONT_DIR) + "/Times-Roman.txf").c_str());
    if (!font)
      return {};
    const WindowSize size{font->imageWidth + 40, font->imageHeight + 40};
    releaseTxfFont(font);
    return size;
  }
  case 39:
  case 40: return {300, 300};
  default: return {500, 500};
  }
}

// The window sizes of the examples recorded as loops. Example 1 spins its
// square in the window it shrinks to, 250 x 250.
std::optional<WindowSize> loopSize(int example) {
  switch (example) {
  case 1: return WindowSize{250, 250};
  case 4:
  case 5:
  case 9:
  case 10:
  case 13:
  case 27:
  case 31:
  case 34:
  case 35:
  case 36:
  case 39:
  case 40: return expectedSize(example);
  default: return std::nullopt;
  }
}

std::string twoDigits(int n) {
  char name[8];
  std::snprintf(name, sizeof name, "%02d", n);
  return name;
}

struct ToolRun {
  std::string directory;
  ExitStatus status;
  std::string output, errors;
};

// gltour-gallery DIRECTORY N, run to its end in the fonts directory.
ToolRun runGallery(int example) {
  ToolRun run;
  run.directory = makeTestDirectory("gallery/" + twoDigits(example));
  LaunchOptions options;
  options.workingDirectory = GLTOUR_FONT_DIR;
  options.withDisplay = false; // the tool brings its own X server
  auto tool = App::startProgram({GLTOUR_GALLERY, run.directory, std::to_string(example)}, options);
  if (!tool)
    return run;
  run.status = tool->waitForExit(toolTimeout);
  if (run.status.timedOut)
    tool->kill();
  run.output = tool->output();
  run.errors = tool->errors();
  return run;
}

bool exitedWith(const ExitStatus& status, int code) {
  return status.exited && status.code == code;
}

class GalleryPicture : public testing::TestWithParam<int> {};

TEST_P(GalleryPicture, IsAPngOfTheWholeWindowShowingSomething) {
  const int example = GetParam();
  const ToolRun run = runGallery(example);
  ASSERT_TRUE(exitedWith(run.status, 0))
      << describe(run.status) << "\nstdout: " << run.output << "\nstderr: " << run.errors;

  const std::string path = run.directory + "/" + twoDigits(example) + ".png";
  const auto picture = Image::loadPng(path);
  ASSERT_TRUE(picture) << path << " is missing or not a PNG; stdout: " << run.output;

  const WindowSize size = expectedSize(example);
  EXPECT_EQ(picture->width(), size.width);
  EXPECT_EQ(picture->height(), size.height);

  const Rgb corner = picture->at(0, 0);
  const int others = picture->countIf([corner](Rgb c) { return c != corner; });
  EXPECT_GE(others, 100) << "almost all " << describe(corner);

  // The listing names the picture with its size.
  EXPECT_NE(run.output.find(twoDigits(example) + ".png  " + std::to_string(size.width) + "x" +
                            std::to_string(size.height)),
            std::string::npos)
      << run.output;

  const std::string gif = run.directory + "/" + twoDigits(example) + ".gif";
  const auto loop = loopSize(example);
  if (!loop) {
    EXPECT_FALSE(std::filesystem::exists(gif));
    return;
  }
  const auto frames = loadGif(gif);
  ASSERT_TRUE(frames) << gif << " is missing or not a GIF; stdout: " << run.output;
  int distinct = 1, total = 0;
  for (std::size_t i = 0; i < frames->size(); ++i) {
    const AnimationFrame& frame = (*frames)[i];
    EXPECT_EQ(frame.picture.width(), loop->width) << "frame " << i;
    EXPECT_EQ(frame.picture.height(), loop->height) << "frame " << i;
    // Viewers show a delay below 2 hundredths of a second as a long one.
    EXPECT_GE(frame.delay, 2) << "frame " << i;
    total += frame.delay;
    if (i > 0 && frame.picture != (*frames)[i - 1].picture)
      ++distinct;
  }
  EXPECT_GT(distinct, 1);
  // The recording ends at the first frame past its length, at most 3.9 s:
  // every frame shown but the last began before then.
  EXPECT_GE(total, 200);
  EXPECT_LE(total - frames->back().delay, 400);
  // The listing names the loop with its size and how long it lasts.
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, " frames, %d.%02d s", total / 100, total % 100);
  const std::size_t listed =
      run.output.find(twoDigits(example) + ".gif  " + std::to_string(loop->width) + "x" +
                      std::to_string(loop->height) + "  ");
  ASSERT_NE(listed, std::string::npos) << run.output;
  EXPECT_NE(run.output.find(seconds, listed), std::string::npos) << run.output;
}

std::vector<int> examplesWithPictures() {
  std::vector<int> examples;
  for (int n = 1; n <= 40; ++n)
    if (n != 15 && n != 26)
      examples.push_back(n);
  return examples;
}

INSTANTIATE_TEST_SUITE_P(Examples, GalleryPicture, testing::ValuesIn(examplesWithPictures()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Example" + twoDigits(info.param);
                         });

// Example 26's squares lie outside its view: its picture is the clear colour,
// black, from edge to edge, at the window's size.
TEST(GalleryPictureOfTextureObjects, IsTheWholeWindowInTheClearColour) {
  const ToolRun run = runGallery(26);
  ASSERT_TRUE(exitedWith(run.status, 0))
      << describe(run.status) << "\nstdout: " << run.output << "\nstderr: " << run.errors;
  const auto picture = Image::loadPng(run.directory + "/26.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 500);
  EXPECT_EQ(picture->height(), 500);
  EXPECT_EQ(picture->count(colours::black, 0), 500 * 500);
}

// Without a colour-index visual example 15 opens no window: the gallery keeps
// the message it ends with instead, and says so, and still succeeds. With one,
// it makes a picture like any other.
TEST(GalleryColourIndexExample, GetsItsMessageWhereItOpensNoWindow) {
  const ToolRun run = runGallery(15);
  ASSERT_TRUE(exitedWith(run.status, 0))
      << describe(run.status) << "\nstdout: " << run.output << "\nstderr: " << run.errors;

  const std::string png = run.directory + "/15.png";
  const std::string txt = run.directory + "/15.txt";
  if (std::filesystem::exists(png)) {
    const auto picture = Image::loadPng(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 200);
    EXPECT_EQ(picture->height(), 200);
    EXPECT_FALSE(std::filesystem::exists(txt));
    return;
  }

  auto example = App::start({"15"}, {GLTOUR_FONT_DIR, true, {}});
  const ExitStatus status = example->waitForExit();
  ASSERT_TRUE(exitedWith(status, 1)) << describe(status);
  ASSERT_FALSE(example->errors().empty());

  EXPECT_EQ(readFile(txt), example->errors());
  EXPECT_NE(run.output.find("15.txt"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(example->errors().substr(0, example->errors().size() - 1)),
            std::string::npos)
      << run.output;
}

TEST(GalleryCommandLine, RefusesAnExampleThatDoesNotExistAndWritesNothing) {
  const std::string directory = makeTestDirectory("gallery/refused");
  for (const std::string argument : {"41", "0", "x", "7x"}) {
    LaunchOptions options;
    options.withDisplay = false;
    auto tool = App::startProgram({GLTOUR_GALLERY, directory, "2", argument}, options);
    ASSERT_TRUE(tool);
    const ExitStatus status = tool->waitForExit(toolTimeout);
    EXPECT_TRUE(exitedWith(status, 2)) << argument << ": " << describe(status);
    EXPECT_NE(tool->errors().find("no example " + argument), std::string::npos) << tool->errors();
  }
  EXPECT_TRUE(std::filesystem::is_empty(directory));
}

} // namespace
