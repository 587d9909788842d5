/*
 * Resolves a font name to a path by testing candidates in order. findFontFile reads the
 * environment and the executable's location and hands both to findFontFileIn, which walks the list
 * from searchDirectories and stops at the first candidate that isReadableFile accepts.
 */
#include "font_path.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// GLTOUR_INSTALLED_FONT_DIR: the fonts of an installed gltour, relative to the
// directory of its executable, as the build's install directories place them.
#ifndef GLTOUR_INSTALLED_FONT_DIR
#error "GLTOUR_INSTALLED_FONT_DIR must be defined by the build"
#endif

namespace {

// stat follows symbolic links, so a link to a regular file passes, while a directory fails even
// when access would grant reading.
bool isReadableFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), R_OK) == 0;
}

std::string directoryOf(const std::string& file) {
  const std::string::size_type slash = file.rfind('/');
  if (slash == std::string::npos)
    return ".";
  // A file directly under the root needs its own case: substr(0, 0) would be empty, and joined
  // calls back(), which requires a non-empty directory.
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string joined(const std::string& directory, const std::string& name) {
  if (directory.back() == '/')
    return directory + name;
  return directory + "/" + name;
}

std::vector<std::string> searchDirectories(const char* fontPath, const std::string& programFile) {
  std::vector<std::string> directories;
  if (fontPath) {
    const std::string path = fontPath;
    std::string::size_type start = 0;
    while (start <= path.size()) {
      std::string::size_type end = path.find(':', start);
      if (end == std::string::npos)
        end = path.size();
      if (end > start)
        directories.push_back(path.substr(start, end - start));
      // For "/a::/b" the starts are 0, 3 and 4; the entry at 3 is empty and skipped, and the next
      // start, 7, ends the loop.
      start = end + 1;
    }
  }
  if (!programFile.empty()) {
    const std::string programDirectory = directoryOf(programFile);
    directories.push_back(joined(programDirectory, "fonts"));
    directories.push_back(joined(programDirectory, GLTOUR_INSTALLED_FONT_DIR));
  }
  return directories;
}

std::string ownExecutable() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink cuts a long path silently and adds no terminating zero, so a completely filled buffer
  // counts as failure.
  if (length <= 0 || length == static_cast<ssize_t>(sizeof buffer))
    return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace

std::string findFontFileIn(const std::string& name, const char* fontPath,
                           const std::string& programFile) {
  if (name.empty() || name.find('/') != std::string::npos || isReadableFile(name))
    return name;
  for (const std::string& directory : searchDirectories(fontPath, programFile)) {
    const std::string candidate = joined(directory, name);
    if (isReadableFile(candidate))
      return candidate;
  }
  return name;
}

std::string findFontFile(const char* name) {
  return findFontFileIn(name, std::getenv("GLTOUR_FONT_PATH"), ownExecutable());
}
