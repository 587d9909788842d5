// Pieces the window tests of the showcase examples (34 to 36) share.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace showcases {

struct Started {
  std::unique_ptr<harness::App> app;
  harness::Window window;
};

// Starts gltour with `arguments` and waits for the first frame of its window.
inline Started startExample(const std::vector<std::string>& arguments,
                            const harness::LaunchOptions& options = {}) {
  auto app = harness::App::start(arguments, options);
  auto window = app->waitForFirstFrame();
  if (!window)
    ADD_FAILURE() << "no window; stdout: " << app->output() << " stderr: " << app->errors();
  return {std::move(app), window.value_or(harness::Window(0))};
}

// True when no frame is drawn for `quiet`; false when frames keep coming for
// the whole time-out.
inline bool staysStill(const harness::Window& window,
                       harness::Milliseconds quiet = harness::Milliseconds{400},
                       harness::Milliseconds timeout = harness::Milliseconds{5000}) {
  for (auto waited = harness::Milliseconds{0}; waited < timeout; waited += quiet)
    if (!window.waitForFrames(window.frames(), quiet))
      return true;
  return false;
}

} // namespace showcases
