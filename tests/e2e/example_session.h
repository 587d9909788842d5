// GoogleTest helpers on top of the harness that every window test uses: start
// an example and wait for its first frame, tell whether a window has stopped
// drawing.
#pragma once

#include "test_directory.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace harness {

// A running example and its main window.
struct Started {
  std::unique_ptr<App> app;
  Window window{0};
};

// Starts `gltour arguments...` and waits for the first frame of its window; a
// program that opens none is a test failure (with what it printed).
inline Started startExample(const std::vector<std::string>& arguments,
                            const LaunchOptions& options = {}) {
  Started started;
  started.app = App::start(arguments, options);
  if (auto window = started.app->waitForFirstFrame())
    started.window = *window;
  else
    ADD_FAILURE() << "no window for gltour " << (arguments.empty() ? "" : arguments[0])
                  << "; stdout: " << started.app->output() << " stderr: " << started.app->errors();
  return started;
}

// Resizes the window and returns the picture once the frame for the new size
// has been drawn and drawing has paused.
inline Image resizeAndSettle(const Window& window, int width, int height) {
  const int seen = window.frames();
  window.resize(width, height);
  EXPECT_TRUE(window.waitForFrames(seen))
      << "no frame after resizing to " << width << "x" << height;
  return window.settle();
}

// True when no frame is drawn for `quiet`; false when frames keep coming for
// the whole time-out: the window has stopped animating.
inline bool staysStill(const Window& window, Milliseconds quiet = Milliseconds{400},
                       Milliseconds timeout = Milliseconds{5000}) {
  for (auto waited = Milliseconds{0}; waited < timeout; waited += quiet)
    if (!window.waitForFrames(window.frames(), quiet))
      return true;
  return false;
}

} // namespace harness
