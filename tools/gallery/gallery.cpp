// gltour-gallery: a picture of every example, made without a display.
//
//   gltour-gallery OUTDIR [N...]
//
// Runs `gltour N` in the current directory (where the font examples find their
// fonts) on a private X server for each example N (all forty when none is
// given), drives it with the few inputs that show what it is for, and writes
// its window as OUTDIR/NN.png at the window's own size. An example that opens
// no window (15, where the display has no colour-index visual) gets its
// message, written to OUTDIR/NN.txt, instead of a picture. An example whose
// lesson is motion is then recorded for a few seconds, frame by frame as it
// draws them, into the animated GIF OUTDIR/NN.gif.
//
// The exit status is 0 when every example got its picture or its message, and
// its loop where it has one, 1 otherwise; 2 for a bad command line.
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
// Loops
//
// The examples whose lesson is motion are recorded too, after their picture,
// as a short loop written as OUTDIR/NN.gif. `start` sets the motion going where
// the example does not move by itself. The recording keeps the frames the
// example draws, at its own pace, for `length`, or until it has drawn `cycle`
// frames (a whole turn, so that the loop shows no jump) when that comes first.
// It keeps no two frames closer than `apart`: an example that draws as fast as
// it can is shown at 25 frames a second, and those whose every frame changes a
// large picture at fewer, to stay below a megabyte. A `pull` is a drag given
// one pointer move per frame kept, for an example that moves only while it is
// dragged.

struct Loop {
  int example = 0;
  std::string_view shows;
  std::array<Step, maxSteps> start{};
  Milliseconds length{3000};
  int cycle = 0; // 0: `length` alone ends it
  Milliseconds apart{40};
  Step pull{};

  constexpr Loop lasting(Milliseconds l, int frames = 0) const {
    Loop loop = *this;
    loop.length = l;
    loop.cycle = frames;
    return loop;
  }
  constexpr Loop framesApart(Milliseconds a) const {
    Loop loop = *this;
    loop.apart = a;
    return loop;
  }
  constexpr Loop pulledBy(Step drag) const {
    Loop loop = *this;
    loop.pull = drag;
    return loop;
  }
};

constexpr Loop loop(int example, std::string_view shows, std::array<Step, maxSteps> start = {}) {
  return {example, shows, start};
}

// Whole cycles are cut at this, to stay within four seconds.
constexpr Milliseconds longestLoop{3900};
// For the large pictures that change all over in every frame.
constexpr Milliseconds largeFrames{80};

constexpr std::array<Loop, 13> loops{{
    // A new colour every frame: kept at three frames a second, the most a
    // flashing picture should show for readers sensitive to flashes.
    loop(1, "the square spinning, a colour a frame",
         {key('T', 1, "T - toggle line display"), click(1, 125, 125)})
        .framesApart(Milliseconds{340}),
    loop(4, "the planet's year and day").lasting(longestLoop),
    loop(5, "the red triangle turning").lasting(longestLoop),
    loop(9, "the light walking round the sphere").framesApart(Milliseconds{125}),
    loop(10, "the light circling the torus", {key('c', 1, "c - continuous = true")})
        .lasting(Milliseconds{2500}),
    // The travel is 40 steps and the frame that puts both back at the start.
    loop(13, "sphere and cube passing through each other", {key('a', 1, "Start animation")})
        .lasting(longestLoop, 41),
    loop(27, "the teapot turning through its stripes"),
    loop(31, "the cylinder and the partial disk turning"),
    // Twelve steps of 30 degrees a turn.
    loop(34, "the snowflake spinning, two turns", {special(XK_Right)}).lasting(longestLoop, 24),
    // One pixel of the drag is one degree of azimuth: a whole turn.
    loop(35, "the globe turned a whole azimuth by a drag")
        .lasting(longestLoop)
        .framesApart(largeFrames)
        .pulledBy(drag(1, 130, 300, 490, 300, 36)),
    loop(36, "the torus spinning after a drag", {drag(1, 200, 300, 260, 220, 40)})
        .framesApart(largeFrames),
    loop(39, "the text cube turning"),
    loop(40, "the texture-font text turning"),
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

// Gives the steps one after the other, each once the example has answered the
// one before; false when it did not answer.
bool giveAll(const std::array<Step, maxSteps>& steps, App& app, const Window& window,
             std::string& failure) {
  int stepNumber = 0;
  for (const Step& step : steps) {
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
        return false;
      }
      if (step.redraws && !window.waitForFrames(framesBefore, answerTimeout)) {
        failure = "no frame after step " + std::to_string(stepNumber);
        return false;
      }
    }
  }
  return true;
}

std::optional<Image> drive(const Picture& picture, App& app, const Window& window,
                           std::string& failure) {
  if (!giveAll(picture.steps, app, window, failure))
    return std::nullopt;
  return window.settle(quietFor, settleAtMost);
}

// The loop's frames, from its start to its end; none when the example stopped
// drawing on the way.
std::optional<std::vector<AnimationFrame>> record(const Loop& loop, App& app, const Window& window,
                                                  std::string& failure) {
  if (!giveAll(loop.start, app, window, failure))
    return std::nullopt;
  Recorder recorder(window, loop.apart);
  const Step& pull = loop.pull;
  const bool pulled = pull.action == Action::drag;
  if (pulled)
    window.press(pull.button, pull.x, pull.y);
  for (int move = 1;; ++move) {
    std::function<void()> input;
    if (pulled) {
      if (move > pull.moves)
        break;
      input = [&window, &pull, move] {
        window.movePointer(pull.x + (pull.toX - pull.x) * move / pull.moves,
                           pull.y + (pull.toY - pull.y) * move / pull.moves);
      };
    }
    if (!recorder.next(input, answerTimeout)) {
      failure = "no frame after " + std::to_string(recorder.kept()) + " of the loop";
      return std::nullopt;
    }
    if (recorder.kept() > 1 && (recorder.length() >= loop.length ||
                                (loop.cycle > 0 && recorder.framesDrawn() >= loop.cycle)))
      break;
  }
  if (pulled)
    window.release(pull.button, pull.toX, pull.toY);
  return recorder.animation();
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

// Records the loop and writes it as a GIF; `listed` gets its line of the
// listing.
bool makeLoop(const Loop& loop, App& app, const Window& window, const std::string& name,
              const std::string& gif, std::string& listed, std::string& failure) {
  const auto frames = record(loop, app, window, failure);
  if (!frames)
    return false;
  if (!saveGif(*frames, gif)) {
    failure = "cannot write " + gif;
    return false;
  }
  int centiseconds = 0;
  for (const AnimationFrame& frame : *frames)
    centiseconds += frame.delay;
  char line[256];
  std::snprintf(line, sizeof line, "%s.gif  %dx%d  %zu frames, %d.%02d s  %s\n", name.c_str(),
                frames->front().picture.width(), frames->front().picture.height(), frames->size(),
                centiseconds / 100, centiseconds % 100, std::string(loop.shows).c_str());
  listed = line;
  return true;
}

// One example's picture, or its message when it opens no window, and its loop
// when it has one. False when any of them could not be had.
bool make(const Picture& picture, const Loop* loop, const std::filesystem::path& outDir) {
  const std::string name = twoDigits(picture.example);
  const std::string png = (outDir / (name + ".png")).string();
  const std::string txt = (outDir / (name + ".txt")).string();
  const std::string gif = (outDir / (name + ".gif")).string();
  for (const std::string& path : {png, txt, gif})
    std::filesystem::remove(path);

  auto app = App::start({std::to_string(picture.example)});
  if (!app) {
    std::fprintf(stderr, "%s: cannot start gltour\n", name.c_str());
    return false;
  }
  snapshot::FollowUp recording;
  std::string loopListed;
  if (loop)
    recording = [&](App& a, const Window& w, std::string& failure) {
      return makeLoop(*loop, a, w, name, gif, loopListed, failure);
    };
  const auto outcome = snapshot::take(
      *app, png,
      [&picture](App& a, const Window& w, std::string& failure) {
        return drive(picture, a, w, failure);
      },
      recording);

  if (outcome.saved) {
    std::printf("%s.png  %dx%d  %s\n", name.c_str(), outcome.width, outcome.height,
                std::string(picture.shows).c_str());
    if (!outcome.endedOnEscape)
      std::fprintf(stderr, "%s: the example did not end on ESC (%s)\n", name.c_str(),
                   describe(outcome.status).c_str());
    if (loop && !outcome.followedUp) {
      std::fprintf(stderr, "%s.gif: %s (%s)\n", name.c_str(), outcome.failure.c_str(),
                   describe(outcome.status).c_str());
      return false;
    }
    std::fputs(loopListed.c_str(), stdout);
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

template <typename Table>
const typename Table::value_type* find(const Table& table, int example) {
  for (const auto& entry : table)
    if (entry.example == example)
      return &entry;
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
        (*argv[i] != '\0' && *end == '\0') ? find(pictures, static_cast<int>(n)) : nullptr;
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
    allMade = make(*picture, find(loops, picture->example), outDir) && allMade;
    std::fflush(stdout);
  }
  return allMade ? 0 : 1;
}
