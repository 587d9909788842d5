// Shared by the window tests of the image and texture examples (22 to 27).
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace images_test {

struct Started {
  std::unique_ptr<harness::App> app;
  harness::Window window;
};

// Starts example `number` and waits until its first frame has been drawn and
// the drawing has paused.
inline Started startExample(const std::string& number) {
  auto app = harness::App::start({number});
  auto window = app->waitForFirstFrame();
  if (!window)
    ADD_FAILURE() << "no window; stdout: " << app->output() << " stderr: " << app->errors();
  return {std::move(app), window.value_or(harness::Window(0))};
}

// Sends `key` and waits for the frame it asks for.
inline void keyAndRedraw(const harness::Window& window, char key) {
  const int before = window.frames();
  window.key(key);
  EXPECT_TRUE(window.waitForFrames(before)) << "no redraw after key " << key;
}

} // namespace images_test
