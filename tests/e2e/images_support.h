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

// Sends `key` and returns the picture the window keeps after it (see
// Window::stillPicture).
inline harness::Image keyAndRedraw(const harness::Window& window, char key) {
  window.key(key);
  const harness::Image picture = window.stillPicture();
  EXPECT_FALSE(picture.empty()) << "no still picture after key " << key;
  return picture;
}

} // namespace images_test
