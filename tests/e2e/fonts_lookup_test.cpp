// Font files named without a directory are found wherever gltour runs: on
// GLTOUR_FONT_PATH, beside the build tree's program, in an installed program's
// prefix; a font that is nowhere fails with the name as the user gave it.
#include "fonts_support.h"
#include "gltour_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace harness;
using namespace fonts_test;

namespace {

namespace fs = std::filesystem;

TEST(FontLookup, TheTextCubeFindsItsFontFromAnyWorkingDirectory) {
  const struct {
    const char* what;
    const char* programDir; // a copy of gltour there (relative); null: build/gltour itself
    const char* fontDir;    // Times-Roman.txf copied there (relative); null: none
    const char* fontPath;   // GLTOUR_FONT_PATH, "@" for the test's directory; null: unset
  } cases[] = {
      {"the build tree's fonts beside build/gltour", nullptr, nullptr, nullptr},
      {"a directory on GLTOUR_FONT_PATH", "alone", "mine", ":@/empty:@/mine"},
      {"an installed program's share/gltour/fonts", "P/bin", "P/share/gltour/fonts", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = makeTestDirectory("fonts/lookup");
    fs::create_directories(root + "/work");
    fs::create_directories(root + "/empty");
    const std::string program =
        c.programDir ? copyOfGltour(root + "/" + c.programDir) : std::string(GLTOUR_BINARY);
    if (c.fontDir) {
      fs::create_directories(root + "/" + c.fontDir);
      fs::copy_file(GLTOUR_FONT_DIR "/Times-Roman.txf",
                    root + "/" + c.fontDir + "/Times-Roman.txf");
    }
    LaunchOptions options;
    options.workingDirectory = root + "/work";
    if (c.fontPath) {
      std::string fontPath;
      for (const char* p = c.fontPath; *p; ++p)
        fontPath += *p == '@' ? root : std::string(1, *p);
      options.environment.push_back("GLTOUR_FONT_PATH=" + fontPath);
    }
    auto app = App::startProgram({program, "39"}, options);
    const auto window = app->waitForFirstFrame();
    ASSERT_TRUE(window) << app->output() << app->errors();
    EXPECT_TRUE(showsTextOnFaces(window->waitForPicture(showsTextOnFaces)));
    EXPECT_EQ(app->errors(), "");
  }
}

TEST(FontLookup, AFontThatIsNowhereFailsWithTheNameAsGiven) {
  const struct {
    const char* example;
    const char* errors;
  } cases[] = {
      {"38", "Problem loading Times-Roman.txf\n"},
      {"39", "Problem loading Times-Roman.txf, file open failed.\n"},
      {"40", "Problem loading default.txf\n"},
  };
  const std::string root = makeTestDirectory("fonts/lookup-nowhere");
  fs::create_directories(root + "/work");
  fs::create_directories(root + "/empty");
  // A copy of gltour: the build tree's own has the fonts beside it.
  const std::string program = copyOfGltour(root + "/bin");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    auto app = App::startProgram({program, c.example},
                                 {root + "/work", true, {"GLTOUR_FONT_PATH=" + root + "/empty"}});
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 1) << describe(status);
    EXPECT_EQ(app->errors(), c.errors);
  }
}

} // namespace
