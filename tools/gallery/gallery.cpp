// gltour-gallery: a picture of every example, made without a display.
//
//   gltour-gallery OUTDIR [N...]
//
// Runs `gltour N` in the current directory (where the font examples find their
// fonts) on a private X server for each example N (all forty when none is
// given), drives it with the few inputs that show what it is for, and writes
// its window as OUTDIR/NN.png at the window's own size. An example that opens
// no window (15, where the display has no colour-index visual) gets its
// message, written to OUTDIR/NN.txt, instead of a picture.
//
// The exit status is 0 when every example got its picture or its message, 1
// otherwise; 2 for a bad command line.
#include "snapshot.h"

#include <X11/keysym.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

using namespace harness;

namespace {

// ---------------------------------------------------------------------------
// Scripts

enum class Action { none, click, drag, key, keysym };

// One input, given `times` times in a row. Coordinates are window pixels from
// the top-left. After each input the gallery waits for the example's answer:
// `printed` in its console output when the example prints something for it,
// and a new frame unless `redraws` is false (inputs that change nothing on
// the screen).
struct Step {
  Action action = Action::none;
  int button = 1;
  int x = 0, y = 0, toX = 0, toY = 0;
  char byte = 0;
  unsigned long sym = 0;
  int times = 1;
  int moves = 8; // pointer moves of a drag
  std::string_view printed;
  bool redraws = true;
};

constexpr Step click(int button, int x, int y, int times = 1, std::string_view printed = {}) {
  return {Action::click, button, x, y, x, y, 0, 0, times, 0, printed, true};
}

// A click that only stops something, with nothing new to draw.
constexpr Step quietClick(int button, int x, int y) {
  return {Action::click, button, x, y, x, y, 0, 0, 1, 0, {}, false};
}

constexpr Step drag(int button, int fromX, int fromY, int toX, int toY, int moves = 8) {
  return {Action::drag, button, fromX, fromY, toX, toY, 0, 0, 1, moves, {}, true};
}

constexpr Step key(char byte, int times = 1, std::string_view printed = {}) {
  return {Action::key, 0, 0, 0, 0, 0, byte, 0, times, 0, printed, true};
}

constexpr Step special(unsigned long sym) {
  return {Action::keysym, 0, 0, 0, 0, 0, 0, sym, 1, 0, {}, true};
}

constexpr int maxSteps = 4;

struct Picture {
  int example = 0;
  std::string_view shows; // what the picture is of, for the listing
  std::array<Step, maxSteps> steps{};
};

// Example 34 prints a line for every corner placed.
constexpr std::string_view kochClick = "pos x:";

constexpr std::array<Picture, 40> pictures{{
    {1, "the polygon-stipple chart"},
    {2, "the wire cube"},
    {3, "the clipped quarter sphere"},
    {4, "sun and planet"},
    {5, "the rotating triangle, coloured red by F1", {special(XK_F1)}},
    {6, "the arm bent at shoulder and elbow", {key('s', 2), key('e', 8)}},
    {7,
     "three clicks unprojected, the latest in yellow",
     {click(1, 60, 80, 1, "World coords at z=1.0"), click(1, 250, 250, 1, "World coords at z=1.0"),
      click(1, 430, 400, 1, "World coords at z=1.0")}},
    {8, "the smooth-shaded triangle"},
    {9, "the sphere under the moving light"},
    {10, "the light moved by two clicks", {click(1, 250, 250, 2)}},
    {11,
     "the colour material after red and blue shifts",
     {click(1, 250, 250, 4, "RED shift..."), click(3, 250, 250, 2, "BLUE shift...")}},
    {12, "the blended triangles"},
    {13, "sphere and translucent cube"},
    {14, "the antialiased lines, turned by r", {key('r', 1, "r - increase rotAngle")}},
    {15, "the colour-index lines"},
    {16, "the smoothed cube"},
    {17, "the fogged spheres"},
    {18, "the torus list turned by x and y", {key('x'), key('y')}},
    {19, "the list triangles and the line after them"},
    {20, "the stroked letters"},
    {21, "the raster font"},
    {22,
     "copies zoomed by 1.5 dragged over the window",
     {key('z', 1, "zoomFactor is now"), drag(1, 40, 190, 150, 20, 3)}},
    {23, "the checkerboard texture"},
    {24, "the texture with its sub-image", {key('s')}},
    {25, "the mipmap levels"},
    {26, "the texture objects, outside the view"},
    {27, "the striped teapot"},
    {28, "sphere over torus through the stencil"},
    {29, "the accumulation-buffer antialiasing"},
    {30, "the depth of field"},
    {31, "the four quadrics"},
    {32, "the PLIB texture fonts"},
    {33, "the GLUT bitmap fonts"},
    {34,
     "the snowflake on three clicks",
     {click(1, 320, 60, 1, kochClick), click(1, 120, 400, 1, kochClick),
      click(1, 520, 400, 1, kochClick)}},
    {35,
     "the globe turned in azimuth and incidence",
     {drag(1, 250, 300, 290, 300), drag(2, 300, 250, 300, 220)}},
    {36, "the torus turned by a drag", {drag(1, 200, 300, 260, 220), quietClick(1, 260, 220)}},
    {37, "the bitmap text"},
    {38, "the glyph image of Times-Roman.txf"},
    {39, "the text cube turned by a drag", {drag(1, 150, 200, 250, 200)}},
    {40, "the turning texture-font text"},
}};

// ---------------------------------------------------------------------------
// Driving an example

constexpr Milliseconds answerTimeout{15000};
constexpr Milliseconds quietFor{150};
// An animated example never pauses: it is shown as it is after this long.
constexpr Milliseconds settleAtMost{1000};

void give(const Window& window, const Step& step) {
  switch (step.action) {
  case Action::none: break;
  case Action::click: window.click(step.button, step.x, step.y); break;
  case Action::drag:
    window.drag(step.button, step.x, step.y, step.toX, step.toY, step.moves);
    break;
  case Action::key: window.key(step.byte); break;
  case Action::keysym: window.keysym(step.sym); break;
  }
}

std::optional<Image> drive(const Picture& picture, App& app, const Window& window,
                           std::string& failure) {
  int stepNumber = 0;
  for (const Step& step : picture.steps) {
    if (step.action == Action::none)
      break;
    ++stepNumber;
    for (int i = 0; i < step.times; ++i) {
      const int printedBefore = step.printed.empty() ? 0 : occurrences(app.output(), step.printed);
      const int framesBefore = window.frames();
      give(window, step);
      if (!step.printed.empty() &&
          !app.waitForOutput(step.printed, answerTimeout, printedBefore + 1)) {
        failure = "step " + std::to_string(stepNumber) + " printed no \"" +
                  std::string(step.printed) + "\"";
        return std::nullopt;
      }
      if (step.redraws && !window.waitForFrames(framesBefore, answerTimeout)) {
        failure = "no frame after step " + std::to_string(stepNumber);
        return std::nullopt;
      }
    }
  }
  return window.settle(quietFor, settleAtMost);
}

std::string twoDigits(int n) {
  char name[8];
  std::snprintf(name, sizeof name, "%02d", n);
  return name;
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

// One example's picture, or its message when it opens no window. False when
// neither could be had.
bool make(const Picture& picture, const std::filesystem::path& outDir) {
  const std::string name = twoDigits(picture.example);
  const std::string png = (outDir / (name + ".png")).string();
  const std::string txt = (outDir / (name + ".txt")).string();
  std::filesystem::remove(png);
  std::filesystem::remove(txt);

  auto app = App::start({std::to_string(picture.example)});
  if (!app) {
    std::fprintf(stderr, "%s: cannot start gltour\n", name.c_str());
    return false;
  }
  const auto outcome =
      snapshot::take(*app, png, [&picture](App& a, const Window& w, std::string& failure) {
        return drive(picture, a, w, failure);
      });

  if (outcome.saved) {
    std::printf("%s.png  %dx%d  %s\n", name.c_str(), outcome.width, outcome.height,
                std::string(picture.shows).c_str());
    if (!outcome.endedOnEscape)
      std::fprintf(stderr, "%s: the example did not end on ESC (%s)\n", name.c_str(),
                   describe(outcome.status).c_str());
    return true;
  }

  if (!outcome.windowShown && outcome.status.exited && !app->errors().empty()) {
    // Its message is what the example has to show here.
    std::string message = app->errors();
    while (!message.empty() && message.back() == '\n')
      message.pop_back();
    if (!writeText(txt, message + "\n")) {
      std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), txt.c_str());
      return false;
    }
    std::printf("%s.txt  no window (exit status %d): %s\n", name.c_str(), outcome.status.code,
                message.c_str());
    return true;
  }

  std::fprintf(stderr, "%s: %s (%s)\n%s%s", name.c_str(), outcome.failure.c_str(),
               describe(outcome.status).c_str(), app->output().c_str(), app->errors().c_str());
  return false;
}

const Picture* find(int example) {
  for (const Picture& picture : pictures)
    if (picture.example == example)
      return &picture;
  return nullptr;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [N...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::vector<const Picture*> chosen;
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const long n = std::strtol(argv[i], &end, 10);
    const Picture* picture =
        (*argv[i] != '\0' && *end == '\0') ? find(static_cast<int>(n)) : nullptr;
    if (!picture) {
      std::fprintf(stderr, "gltour-gallery: no example %s (1 to %zu)\n", argv[i], pictures.size());
      return 2;
    }
    chosen.push_back(picture);
  }
  if (chosen.empty())
    for (const Picture& picture : pictures)
      chosen.push_back(&picture);

  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "gltour-gallery: cannot make %s: %s\n", outDir.c_str(),
                 error.message().c_str());
    return 2;
  }

  bool allMade = true;
  for (const Picture* picture : chosen) {
    allMade = make(*picture, outDir) && allMade;
    std::fflush(stdout);
  }
  return allMade ? 0 : 1;
}
