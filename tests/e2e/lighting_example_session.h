// A running example and its window, for the lighting and blending window tests.
#pragma once

#include "example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace lighting_tests {

struct Session {
  std::unique_ptr<harness::App> app;
  harness::Window window{0};
  bool ok = false; // the window is up and has drawn its first frame

  // Starts `gltour number` and waits for its first frame.
  static Session start(const std::string& number) {
    auto [app, window] = harness::startExample({number});
    Session s;
    s.app = std::move(app);
    s.window = window;
    s.ok = window.id() != 0;
    return s;
  }

  // Types `key` and waits until `expected` has been printed once more than
  // before; returns everything printed from the key on.
  std::string keyPrinting(char key, std::string_view expected) {
    const std::size_t offset = app->output().size();
    const int before = harness::occurrences(app->output(), expected);
    window.key(key);
    EXPECT_TRUE(app->waitForOutput(expected, harness::defaultTimeout, before + 1))
        << "key '" << key << "' did not print [" << expected
        << "]; printed: " << app->outputSince(offset);
    return app->outputSince(offset);
  }

  // The same for a mouse click at the window's centre (X buttons 1 to 3 are
  // GLUT's left, middle and right).
  std::string clickPrinting(int button, std::string_view expected) {
    const std::size_t offset = app->output().size();
    const int before = harness::occurrences(app->output(), expected);
    window.click(button, window.width() / 2, window.height() / 2);
    EXPECT_TRUE(app->waitForOutput(expected, harness::defaultTimeout, before + 1))
        << "button " << button << " did not print [" << expected << "]";
    return app->outputSince(offset);
  }

  // Types `key` and checks that the process ends with status 0.
  void endsWith(char key) {
    window.key(key);
    const harness::ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0)
        << "key " << static_cast<int>(key) << ": " << harness::describe(status);
  }
};

inline bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Everything an example printed after its catalogue line (the launcher's first
// line).
inline std::string afterCatalogueLine(const std::string& output) {
  const auto end = output.find('\n');
  return end == std::string::npos ? std::string() : output.substr(end + 1);
}

} // namespace lighting_tests
