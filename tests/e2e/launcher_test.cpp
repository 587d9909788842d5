// The launcher as a user meets it: exact console output and exit statuses for
// help switches, bad example numbers and dispatch.
#include "launcher.h"
#include "test_directory.h"
#include "xharness/harness.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace harness;

namespace {

// The banner as this build prints it, for the program name "gltour".
std::string banner() {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  printBanner(out, "gltour");
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

struct Finished {
  std::string output, errors;
  ExitStatus status;
};

Finished run(const std::vector<std::string>& arguments) {
  auto app = App::start(arguments);
  Finished result;
  result.status = app->waitForExit();
  result.output = app->output();
  result.errors = app->errors();
  return result;
}

} // namespace

TEST(Launcher, HelpSwitchAnywherePrintsTheBannerAndEndsWithZero) {
  const std::vector<std::vector<std::string>> cases = {
      {"-h"},      {"?"}, {"/h"}, {"-?"}, {"/?"}, {"--help"}, {"2", "-h"}, {"2", "foo", "/?"},
      {"99", "?"},
  };
  for (const auto& arguments : cases) {
    const Finished r = run(arguments);
    EXPECT_TRUE(r.status.exited && r.status.code == 0)
        << arguments[0] << ": " << describe(r.status);
    EXPECT_EQ(r.output, banner()) << arguments[0];
    EXPECT_EQ(r.errors, "");
  }
}

TEST(Launcher, NumbersOutsideTheCatalogueReportAndPrintTheBanner) {
  const struct {
    std::vector<std::string> arguments;
    std::string expectedStart;
  } cases[] = {
      {{}, "  0ERROR: Item 0 OUT OF RANGE!\nERROR: Unknown argument [NONE GIVEN]\n"},
      {{"41"}, " 41ERROR: Item 41 OUT OF RANGE!\nERROR: Unknown argument [41]\n"},
      {{"-3"}, " -3ERROR: Item -3 OUT OF RANGE!\nERROR: Unknown argument [-3]\n"},
      {{"abc"}, "  0ERROR: Item 0 OUT OF RANGE!\nERROR: Unknown argument [abc]\n"},
      {{"0", "x"}, "  0ERROR: Item 0 OUT OF RANGE!\nERROR: Unknown argument [0]\n"},
      {{""}, "  0ERROR: Item 0 OUT OF RANGE!\nERROR: Unknown argument []\n"},
      // Near misses of the help switches are just arguments.
      {{"-help"}, "  0ERROR: Item 0 OUT OF RANGE!\nERROR: Unknown argument [-help]\n"},
      {{"--HELP"}, "  0ERROR: Item 0 OUT OF RANGE!\nERROR: Unknown argument [--HELP]\n"},
      {{"h"}, "  0ERROR: Item 0 OUT OF RANGE!\nERROR: Unknown argument [h]\n"},
  };
  for (const auto& c : cases) {
    const std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
    const Finished r = run(c.arguments);
    EXPECT_TRUE(r.status.exited && r.status.code == 1) << label << ": " << describe(r.status);
    EXPECT_EQ(r.output, c.expectedStart + banner()) << label;
  }
}

TEST(Launcher, NumberIsReadLikeAtoiAndDispatched) {
  const struct {
    std::string argument;
    std::string line;
  } cases[] = {
      {"5x", "  5: main_dbl_tris(argc, argv); // rotating triangle - slowed to 55ms\n"},
      {" 7", "  7: main38(argc,argv);  // just show MOUSE position on left click\n"},
      {"+2", "  2: main3(argc,argv);   // simple projected cube\n"},
  };
  for (const auto& c : cases) {
    auto app = App::start({c.argument});
    ASSERT_TRUE(app->waitForOutput(c.line)) << app->output();
    // The catalogue line is the first thing printed.
    EXPECT_EQ(app->output().rfind(c.line, 0), 0u) << app->output();
  }
}

TEST(Launcher, WithoutADisplayTheExampleFailsThroughFreeglut) {
  LaunchOptions noDisplay;
  noDisplay.withDisplay = false;
  auto app = App::start({"2"}, noDisplay);
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code != 0) << describe(status);
  EXPECT_NE(app->errors().find("failed to open display"), std::string::npos) << app->errors();
  EXPECT_EQ(app->output(), "  2: main3(argc,argv);   // simple projected cube\n");
}

TEST(Launcher, ExampleGetsTheBaseNameAndTheArgumentsAfterTheNumber) {
  // Run through a link with another name: the window is titled with it.
  const std::string directory = makeTestDirectory("launcher-link");
  const std::string link = directory + "/prog.exe";
  std::filesystem::create_symlink(GLTOUR_BINARY, link);
  {
    auto app = App::startProgram({link, "3"});
    auto window = app->waitForFirstFrame();
    ASSERT_TRUE(window) << app->output() << app->errors();
    EXPECT_EQ(window->title(), "prog.exe");
  }
  // GLUT sees the base name as the program and the arguments after the number
  // as its own: here a display to open instead of DISPLAY's.
  auto app = App::startProgram({link, "3", "-display", "nowhere:7"});
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code != 0) << describe(status);
  EXPECT_NE(app->errors().find("freeglut (prog.exe): failed to open display 'nowhere:7'"),
            std::string::npos)
      << app->errors();
}
