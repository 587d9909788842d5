// GoogleTest helpers on top of the harness that every window test uses: start
// an example and wait for its first frame, pictures after a resize or after an
// action that prints, tell whether a window has stopped drawing.
#pragma once

#include "test_directory.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace harness {

// A running example and its main window.
struct Started {
  std::unique_ptr<App> app;
  Window window{0};
};

// Starts `gltour arguments...` and waits until it runs GLUT's main loop: the
// first frame counted can be the background the server paints at the map,
// before the example has even printed its help, so a frame drawn for an expose
// is waited for too. A program that opens no window is a test failure (with
// what it printed). `exposed` false leaves out the expose, for an example
// whose every frame moves the picture on.
inline Started startExample(const std::vector<std::string>& arguments,
                            const LaunchOptions& options = {}, bool exposed = true) {
  Started started;
  started.app = App::start(arguments, options);
  if (auto window = started.app->waitForFirstFrame()) {
    started.window = *window;
    if (exposed) {
      EXPECT_FALSE(window->redrawn().empty()) << "no frame for an expose";
    }
  } else {
    ADD_FAILURE() << "no window for gltour " << (arguments.empty() ? "" : arguments[0])
                  << "; stdout: " << started.app->output() << " stderr: " << started.app->errors();
  }
  return started;
}

// Resizes the window and returns the picture it keeps at the new size (see
// Window::stillPicture); a picture of another size is a test failure.
inline Image resizedPicture(const Window& window, int width, int height) {
  window.resize(width, height);
  const Image picture = window.stillPicture();
  EXPECT_TRUE(picture.width() == width && picture.height() == height)
      << "no still picture at " << width << "x" << height << " after resizing";
  return picture;
}

// Sends `action` (a key, a click) that makes the program print `expected` once
// more, waits for the line and returns the picture of a frame drawn after it;
// an empty image (and a test failure) when the line does not come.
template <typename Action>
Image pictureAfterPrinting(App& app, const Window& window, std::string_view expected,
                           Action action) {
  const int before = occurrences(app.output(), expected);
  action();
  if (!app.waitForOutput(expected, defaultTimeout, before + 1)) {
    ADD_FAILURE() << "[" << expected << "] was not printed; output: " << app.output();
    return {};
  }
  return window.redrawn();
}

// A picture that differs from `before`, for a change that needs no particular
// state, such as an animation's next step; `before` itself on time-out.
inline Image pictureOtherThan(const Window& window, const Image& before) {
  return window.waitForPicture([&](const Image& image) { return image != before; });
}

// Whether the window is animating: a frame drawn after an expose is followed
// by one with another picture.
inline bool keepsChanging(const Window& window) {
  const Image now = window.redrawn();
  return pictureOtherThan(window, now) != now;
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

// Waits until `test` holds, polling every few milliseconds; false on time-out.
template <typename Test>
bool waitUntil(Test test, harness::Milliseconds timeout = harness::defaultTimeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!test()) {
    if (std::chrono::steady_clock::now() >= end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

} // namespace harness
