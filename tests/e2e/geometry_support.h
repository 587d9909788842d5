// Small helpers the geometry examples' window tests share.
#pragma once

#include "example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace geometry_test {

using harness::Started;
using harness::startExample;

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

using harness::staysStill;

} // namespace geometry_test
