// gltour-shot: runs a windowed program where there is no display.
//
//   gltour-shot PICTURE.png PROGRAM [ARGUMENTS...]
//
// Starts a private Xvfb, runs PROGRAM in the current directory, waits for the
// first frame drawn into its window and saves that window as a PNG, then ends
// the program with ESC. The program's console output is shown when it ends,
// and its exit status is returned (128 + the signal number if a signal ended it).
#include "snapshot.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace harness;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PICTURE.png PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const std::string picture = argv[1];
  const std::vector<std::string> command(argv + 2, argv + argc);

  auto app = App::startProgram(command, {});
  if (!app) {
    std::fprintf(stderr, "gltour-shot: cannot start %s\n", command[0].c_str());
    return 2;
  }

  // The first frame once drawing pauses: a picture for a person to look at,
  // not a state a test checks.
  const snapshot::Outcome outcome =
      snapshot::take(*app, picture, [](App&, const Window& window, std::string&) {
        return std::optional<Image>(window.settle(Milliseconds{100}, Milliseconds{2000}));
      });
  if (outcome.windowShown && !outcome.saved)
    std::fprintf(stderr, "gltour-shot: %s\n", outcome.failure.c_str());
  if (outcome.stopped)
    std::fprintf(stderr, "gltour-shot: the program did not end on ESC; stopping it\n");

  std::fputs(app->output().c_str(), stdout);
  std::fflush(stdout);
  std::fputs(app->errors().c_str(), stderr);
  if (outcome.saved)
    std::printf("Picture of the first frame: %s\n", picture.c_str());
  return snapshot::shellStatus(outcome.status);
}
