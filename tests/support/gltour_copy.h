// A copy of the built gltour placed where a test wants it. build/gltour itself
// always finds the fonts the build makes beside it (build/fonts/); a copy in a
// directory of its own has no fonts but those the test puts in its way, for
// example in share/gltour/fonts/ above a bin/ directory, as an installed
// program has them.
#pragma once

#include <filesystem>
#include <string>

namespace harness {

// Copies GLTOUR_BINARY to `directory`/gltour (making the directory) and returns
// the copy's path.
inline std::string copyOfGltour(const std::string& directory) {
  std::filesystem::create_directories(directory);
  const std::string copy = directory + "/gltour";
  std::filesystem::copy_file(GLTOUR_BINARY, copy,
                             std::filesystem::copy_options::overwrite_existing);
  return copy;
}

} // namespace harness
