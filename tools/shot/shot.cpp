// gltour-shot: runs a windowed program where there is no display.
//
//   gltour-shot PICTURE.png PROGRAM [ARGUMENTS...]
//
// Starts a private Xvfb, runs PROGRAM in the current directory, waits for the
// first frame drawn into its window and saves that window as a PNG, then ends
// the program with ESC. The program's console output is shown when it ends,
// and its exit status is returned (128 + the signal number if a signal ended it).
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace harness;

namespace {

constexpr Milliseconds startTimeout{30000};
constexpr Milliseconds exitTimeout{10000};

int statusOf(const ExitStatus& status) {
  if (status.exited)
    return status.code;
  return 128 + status.signal;
}

} // namespace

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

  std::string saved;
  if (auto window = app->waitForFirstFrame(startTimeout)) {
    const Image image = window->settle(Milliseconds{100}, Milliseconds{2000});
    if (image.savePng(picture))
      saved = picture;
    else
      std::fprintf(stderr, "gltour-shot: cannot write %s\n", picture.c_str());
    window->keysym(XK_Escape);
  }

  ExitStatus status = app->waitForExit(exitTimeout);
  if (status.timedOut) {
    std::fprintf(stderr, "gltour-shot: the program did not end on ESC; stopping it\n");
    app->kill();
    status = app->waitForExit(exitTimeout);
  }

  std::fputs(app->output().c_str(), stdout);
  std::fflush(stdout);
  std::fputs(app->errors().c_str(), stderr);
  if (!saved.empty())
    std::printf("Picture of the first frame: %s\n", saved.c_str());
  return statusOf(status);
}
