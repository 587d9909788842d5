// The programs of the TXF library's guide (docs/txf-library.md), taken from
// the guide itself, built against the installed package as a reader builds
// them, and run: the measuring one prints its line, the drawing ones (the
// fixed-function and the core-profile one) show antialiased glyphs in a window
// on the test's own X server and end on ESC.
#include "guide_programs.h"
#include "xharness/harness.h"

#include <functional>
#include <map>
#include <regex>

namespace {

const std::string guidePath = std::string(GLTOUR_SOURCE_DIR) + "/docs/txf-library.md";

// What a guide program must do, built against the installation.
using Check = std::function<void(const std::string& binary)>;

// Each program runs with no argument first: its font is then the one of the
// directory it was built with (the installation's font directory). The
// measuring one then measures a text with characters the font lacks, a tab
// and a byte that is no UTF-8, which the measure the examples use would end
// the program at.
void measuresText(const std::string& binary) {
  const std::string texts[] = {"", "Gr\xC3\xBC\xC3\x9F"
                                   "e\t\xE2\x82\xAC \xFF"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const guide::CommandRun run = guide::runCommand(
        guide::shellWord(binary) + (text.empty() ? "" : " " + guide::shellWord(text)));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::regex_match(
        run.output, std::regex("[1-9][0-9]* texels wide, [1-9][0-9]* above the baseline, "
                               "[0-9]+ below\n")))
        << run.output;
  }
}

// Text on a black background, as opposed to nothing, or a box for every
// glyph: a line of ink a text's height, most of it background between the
// strokes, with the partly covered pixels of antialiased edges.
struct TextLook {
  bool ok = false;
  std::string why;
};

TextLook lookAtText(const harness::Image& picture) {
  auto inked = [](harness::Rgb p) { return p.r > 8 || p.g > 8 || p.b > 8; };
  const auto ink = picture.boundsIf(inked);
  if (!ink)
    return {false, "no ink"};
  const int inkPixels = picture.countIf(inked, *ink);
  const int edgePixels = picture.countIf(
      [](harness::Rgb p) { return p.r > 40 && p.r < 215 && p.g == p.r && p.b == p.r; }, *ink);
  const double filled = static_cast<double>(inkPixels) / (ink->width * ink->height);
  std::string why = "ink " + describe(*ink) + ", " + std::to_string(inkPixels) + " pixels inked, " +
                    std::to_string(edgePixels) + " of them edges";
  const bool ok = ink->width > 200 && ink->height > 12 && ink->height < 60 && filled > 0.1 &&
                  filled < 0.6 && edgePixels > inkPixels / 10;
  return {ok, why};
}

void drawsText(const std::string& binary) {
  const auto app = harness::App::startProgram({binary});
  const auto window = app->waitForFirstFrame();
  ASSERT_TRUE(window) << app->errors();
  const harness::Image picture =
      window->waitForPicture([](const harness::Image& p) { return lookAtText(p).ok; });
  const TextLook look = lookAtText(picture);
  EXPECT_TRUE(look.ok) << look.why << "\n" << app->errors();
  window->key(27); // ESC: releases the font with its texture, and exits
  const harness::ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status) << "\n" << app->errors();
}

// Every marked program of the guide, by name.
const std::map<std::string, Check> checks = {
    {"measure-text", measuresText},
    {"draw-text", drawsText}, // a font made at run time, from an installed face
    {"core-text", drawsText}, // an installed font file, in a core-profile context
};

} // namespace

TEST(TxfGuide, EveryProgramBuildsAgainstTheInstalledPackageAndRuns) {
  const std::string markdown = harness::readFile(guidePath);
  ASSERT_FALSE(markdown.empty()) << guidePath;
  const std::vector<guide::Program> programs = guide::markedPrograms(markdown);
  std::map<std::string, int> found;
  for (const guide::Program& program : programs)
    ++found[program.name];
  for (const auto& [name, check] : checks)
    EXPECT_EQ(found[name], 1) << "the guide should show one program marked " << name;
  const guide::Installation installation("package-guide");
  ASSERT_TRUE(installation.installed());
  for (const guide::Program& program : programs) {
    SCOPED_TRACE(program.name + ", marked at line " + std::to_string(program.line));
    const auto check = checks.find(program.name);
    if (check == checks.end()) {
      ADD_FAILURE() << "no check for what " << program.name << " does";
      continue;
    }
    const std::string binary = installation.build(program);
    if (!binary.empty())
      check->second(binary);
  }
}
