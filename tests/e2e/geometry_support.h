// Small helpers the geometry examples' window tests share.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace geometry_test {

struct Started {
  std::unique_ptr<harness::App> app;
  harness::Window window;
};

// Starts `gltour arguments...` and waits for its first frame.
inline Started startExample(const std::vector<std::string>& arguments) {
  auto app = harness::App::start(arguments);
  auto window = app->waitForFirstFrame();
  if (!window)
    ADD_FAILURE() << "no window; stdout: " << app->output() << " stderr: " << app->errors();
  return {std::move(app), window.value_or(harness::Window(0))};
}

// Types `keys` and returns what the program printed up to and including the
// text `until` that the last key makes it print.
inline std::string outputOfKeys(harness::App& app, const harness::Window& window,
                                const std::string& keys, const std::string& until) {
  const std::size_t before = app.output().size();
  const int seen = harness::occurrences(app.output(), until);
  window.type(keys);
  EXPECT_TRUE(app.waitForOutput(until, harness::defaultTimeout, seen + 1))
      << "after keys \"" << keys << "\": " << app.outputSince(before);
  return app.outputSince(before);
}

// True when, after drawing has paused, no frame follows within a short wait:
// nothing animates.
inline bool staysStill(const harness::Window& window) {
  window.settle();
  return !window.waitForFrames(window.frames(), harness::Milliseconds{300});
}

} // namespace geometry_test
