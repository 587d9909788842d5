// Helpers shared by the window tests of the display-list and font examples.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lists {

struct Started {
  std::unique_ptr<harness::App> app;
  harness::Window window;
};

// Starts `gltour arguments...` and waits for the first frame of its window.
inline Started startExample(const std::vector<std::string>& arguments,
                            const harness::LaunchOptions& options = {}) {
  auto app = harness::App::start(arguments, options);
  auto window = app->waitForFirstFrame();
  if (!window)
    ADD_FAILURE() << "no window; stdout: " << app->output() << " stderr: " << app->errors();
  return {std::move(app), window.value_or(harness::Window(0))};
}

// Pixels that differ between two pictures of the same size, in `where`.
inline int differingPixels(const harness::Image& a, const harness::Image& b, harness::Rect where) {
  int count = 0;
  for (int y = where.y; y < where.bottom(); ++y)
    for (int x = where.x; x < where.right(); ++x)
      if (a.at(x, y) != b.at(x, y))
        ++count;
  return count;
}

inline int differingPixels(const harness::Image& a, const harness::Image& b) {
  return differingPixels(a, b, a.area());
}

// Not black: the pixels a drawing lit, whatever its colour.
inline bool lit(harness::Rgb c) {
  return c.r > 40 || c.g > 40 || c.b > 40;
}

// Where two pictures differ in what is lit, colour aside, within `where`.
inline int differingLitPixels(const harness::Image& a, const harness::Image& b,
                              harness::Rect where) {
  int count = 0;
  for (int y = where.y; y < where.bottom(); ++y)
    for (int x = where.x; x < where.right(); ++x)
      if (lit(a.at(x, y)) != lit(b.at(x, y)))
        ++count;
  return count;
}

} // namespace lists
