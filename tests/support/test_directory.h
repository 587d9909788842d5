// Scratch directories for tests, under the build tree.
#pragma once

#include <filesystem>
#include <string>

namespace harness {

// A fresh, empty directory for one test: GLTOUR_TEST_TMP/name.
inline std::string makeTestDirectory(const std::string& name) {
  const auto path = std::filesystem::path(GLTOUR_TEST_TMP) / name;
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path.string();
}

} // namespace harness
