// start_exits: starts examples again and again, several side by side on one X
// server, and counts how the starts end. An example must end only when it is
// told to: with status 0 on `q`. Whatever else ends a start (a status of 1 from
// freeglut's or Xlib's error exits, a signal) is counted with what the program
// wrote to standard error, which names the cause.
//
// The server is the harness's private Xvfb, a live display like a desktop's:
// it stays up between clients (-noreset, and the harness keeps a connection
// open). Each start is met, the moment its window is mapped and while the
// example may still be setting up, in one of three ways, in turn:
//  - left alone: it runs for a quarter of a second;
//  - its window unmapped and mapped again at once, as a window manager that
//    iconifies it;
//  - a key sent straight to it and a click on it at once.
// Then, once it has printed its help, it is sent `q`, and its end is waited
// for. The starts of a batch run side by side meanwhile.
//
// Usage: start_exits [--starts N] [--side-by-side K] [EXAMPLE...]
// (400 starts of example 1, 8 side by side, by default). Prints one table row
// per example and way in, and the standard error of every start that did not
// end with status 0.
#include "xharness/harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using harness::App;
using harness::ExitStatus;
using harness::Window;

enum class WayIn { alone, hiddenAtOnce, inputAtOnce };
constexpr WayIn waysIn[] = {WayIn::alone, WayIn::hiddenAtOnce, WayIn::inputAtOnce};

const char* describe(WayIn way) {
  switch (way) {
  case WayIn::alone: return "left alone";
  case WayIn::hiddenAtOnce: return "unmapped and mapped at once";
  case WayIn::inputAtOnce: return "key and click at once";
  }
  return "";
}

struct Start {
  std::unique_ptr<App> app;
  WayIn way;
  std::optional<Window> window;
};

struct Tally {
  int starts = 0;
  int endedAsTold = 0; // status 0 after `q`
  std::map<std::string, int> otherEnds;
};

struct Options {
  int starts = 400;
  int sideBySide = 8;
  std::vector<std::string> examples;
};

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--starts" && i + 1 < argc)
      options.starts = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--side-by-side" && i + 1 < argc)
      options.sideBySide = std::max(1, std::atoi(argv[++i]));
    else if (std::atoi(arg.c_str()) > 0)
      options.examples.push_back(arg);
    else {
      std::fprintf(stderr, "usage: start_exits [--starts N] [--side-by-side K] [EXAMPLE...]\n");
      std::exit(2);
    }
  }
  if (options.examples.empty())
    options.examples.push_back("1");
  return options;
}

// Meets a start whose window has just been mapped.
void meet(Start& s) {
  switch (s.way) {
  case WayIn::alone: std::this_thread::sleep_for(std::chrono::milliseconds(250)); break;
  case WayIn::hiddenAtOnce:
    s.window->unmap();
    s.window->map();
    break;
  case WayIn::inputAtOnce:
    s.window->sendKey('h');
    s.window->click(1, 10, 10);
    break;
  }
}

} // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  std::printf("%d starts of each example, %d side by side\n\n"
              "| example | way in | starts | ended with 0 on q | other ends |\n"
              "|---|---|---|---|---|\n",
              options.starts, options.sideBySide);
  for (const std::string& example : options.examples) {
    std::map<WayIn, Tally> tallies;
    int started = 0;
    while (started < options.starts) {
      std::vector<Start> batch;
      for (int i = 0; i < options.sideBySide && started < options.starts; ++i, ++started)
        batch.push_back({App::start({example}), waysIn[started % 3], std::nullopt});
      // Each window is met as soon as it is mapped; the others keep starting
      // meanwhile.
      for (Start& s : batch) {
        s.window = s.app->waitForWindow();
        if (s.window)
          meet(s);
      }
      for (Start& s : batch) {
        Tally& tally = tallies[s.way];
        ++tally.starts;
        // Windows side by side are stacked at the same place, so the frames of
        // those below do not reach the screen and cannot be waited for; the
        // help an example prints before it enters GLUT's loop can.
        if (s.window) {
          s.app->waitForOutput("\n", std::chrono::seconds(2), 2);
          s.window->sendKey('q');
        }
        const ExitStatus status = s.app->waitForExit();
        if (status.exited && status.code == 0 && s.window) {
          ++tally.endedAsTold;
          continue;
        }
        const std::string end = harness::describe(status) + (s.window ? "" : ", no window") +
                                "; stderr: [" + s.app->errors() + "]";
        ++tally.otherEnds[end];
        s.app->kill();
      }
    }
    for (const WayIn way : waysIn) {
      const Tally& t = tallies[way];
      std::string others = t.otherEnds.empty() ? "none" : "";
      for (const auto& [end, count] : t.otherEnds)
        others += std::to_string(count) + " × " + end + " ";
      std::printf("| %s | %s | %d | %d | %s |\n", example.c_str(), describe(way), t.starts,
                  t.endedAsTold, others.c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}
