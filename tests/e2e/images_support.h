// Shared by the window tests of the image and texture examples (22 to 27).
#pragma once

#include "example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace images_test {

using harness::Started;

// Starts example `number` and waits for its first frame.
inline Started startExample(const std::string& number) {
  return harness::startExample({number});
}

// Sends `key` and waits until the window shows what it leads to.
inline void keyAndRedraw(const harness::Window& window, char key) {
  window.key(key);
  EXPECT_FALSE(window.stillPicture().empty()) << "no still picture after key " << key;
}

} // namespace images_test
