// The texture-font examples (37 to 40) open their fonts by name in the
// working directory and nowhere else: a default font missing there ends the
// example with its own message even when the build's fonts exist, and a name
// with a '/' is a path, relative or absolute.
#include "fonts_support.h"
#include "txf/txf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace harness;
using namespace fonts_test;

namespace {

namespace fs = std::filesystem;

// A working directory with every font the build makes except `missing`; where
// `asDirectory`, a directory takes that font's name.
std::string directoryWithout(const std::string& test, const std::string& missing,
                             bool asDirectory) {
  const std::string directory = makeTestDirectory("fonts/working-directory/" + test);
  for (const auto& entry : fs::directory_iterator(GLTOUR_FONT_DIR))
    if (entry.path().extension() == ".txf" && entry.path().filename() != missing)
      fs::copy_file(entry.path(), fs::path(directory) / entry.path().filename());
  if (asDirectory)
    fs::create_directory(directory + "/" + missing);
  return directory;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(FontsFromTheWorkingDirectory, ADefaultFontThatIsNotThereEndsTheExample) {
  const struct {
    const char* example;
    const char* font;
    bool asDirectory; // a directory of the font's name instead of no entry
    const char* outputEnd;
    const char* errors;
  } cases[] = {
      {"37", "arialfont.txf", false,
       "Loading font file [arialfont.txf]\nERROR: FAILED! [Font file NOT available!]!\n", ""},
      // A directory opens, but no byte can be read from it: not F0, so TXF.
      {"37", "arialfont.txf", true,
       "Loading font file [arialfont.txf]\n"
       "ERROR: FAILED! [NOT valid Font file (NOT 'FO', nor '0xFFtxf')!]!\n",
       ""},
      {"38", "Times-Roman.txf", false, "Loading font file [Times-Roman.txf]\n",
       "Problem loading Times-Roman.txf\n"},
      {"38", "Times-Roman.txf", true, "Loading font file [Times-Roman.txf]\n",
       "Problem loading Times-Roman.txf\n"},
      {"39", "Times-Roman.txf", false, "", "Problem loading Times-Roman.txf, file open failed.\n"},
      {"39", "Times-Roman.txf", true, "",
       "Problem loading Times-Roman.txf, not a texture font file.\n"},
      {"40", "default.txf", false, "", "Problem loading default.txf\n"},
      {"40", "default.txf", true, "", "Problem loading default.txf\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.example) + (c.asDirectory ? ", a directory " : ", no ") + c.font);
    const std::string directory = directoryWithout(
        std::string(c.example) + (c.asDirectory ? "-directory" : "-absent"), c.font, c.asDirectory);
    auto app = App::start({c.example}, {directory, true, {}});
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 1) << describe(status);
    EXPECT_TRUE(endsWith(app->output(), c.outputEnd)) << app->output();
    EXPECT_EQ(app->errors(), c.errors);
  }
}

TEST(FontsFromTheWorkingDirectory, AFontNameWithASlashIsAPath) {
  // Run where there is no font at all; the names lead to the build's fonts.
  const std::string directory = makeTestDirectory("fonts/working-directory/paths");
  const std::string relative = fs::relative(GLTOUR_FONT_DIR, directory).string();
  ASSERT_FALSE(relative.empty());

  {
    SCOPED_TRACE("38, an absolute path");
    const std::string path = GLTOUR_FONT_DIR "/Courier.txf";
    TxfFont* font = readTxfFile(path.c_str());
    ASSERT_TRUE(font) << txfLoadFailure;
    const std::string loaded = "Loading font file [" + path + "]\nGot text width " +
                               std::to_string(font->imageWidth) + ", height " +
                               std::to_string(font->imageHeight) + "\n";
    releaseTxfFont(font);
    auto [app, window] = startIn(directory, {"38", path});
    EXPECT_TRUE(app->waitForOutput(loaded)) << app->output();
    EXPECT_EQ(window.title(), path);
    EXPECT_EQ(app->errors(), "");
  }
  {
    SCOPED_TRACE("39, a relative path");
    auto [app, window] = startIn(directory, {"39", relative + "/Times-Roman.txf"});
    EXPECT_TRUE(showsTextOnFaces(window.waitForPicture(showsTextOnFaces)));
    EXPECT_EQ(app->errors(), "");
  }
  {
    SCOPED_TRACE("40, a relative path through ./");
    const auto blueText = [](const Image& image) { return image.countIf(bluish) > 200; };
    auto [app, window] = startIn(directory, {"40", "./" + relative + "/default.txf"});
    EXPECT_TRUE(blueText(window.waitForPicture(blueText)));
    EXPECT_EQ(app->errors(), "");
  }
}

} // namespace
