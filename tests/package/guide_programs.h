// The programs a guide shows, taken from its Markdown and built against the
// installed package, so that what a reader copies is what was tested.
//
// A program is a fenced C++ block right after a marker line (an HTML comment,
// which Markdown does not show):
//
//   <!-- program: NAME MODULE... -->
//   ```cpp
//   ...
//   ```
//
// NAME names it to the test that checks what it does (guide_programs_test.cpp
// has a check for every name, and fails on a program without one); the
// pkg-config modules give its compiler and linker flags, and gltour-txf's
// variable fontdir the directory of its default font, as a reader would
// build it:
//   c++ NAME.cpp -DGLTOUR_TXF_FONT_DIR="\"$(pkg-config --variable=fontdir gltour-txf)\""
//       $(pkg-config --cflags --libs MODULE...) -o NAME
#pragma once

#include "test_directory.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace guide {

struct Program {
  std::string name;
  std::string modules; // blank-separated pkg-config modules
  std::string source;
  int line = 0; // of the marker, for messages
};

// The marked programs of a Markdown text, in order. A marker that is not
// followed (blank lines aside) by a ```cpp block is reported as a failure.
inline std::vector<Program> markedPrograms(const std::string& markdown) {
  const std::regex marker(R"(^<!-- program: ([A-Za-z0-9_-]+)((?: [A-Za-z0-9_.+-]+)*) -->\s*$)");
  std::istringstream in(markdown);
  std::vector<Program> programs;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::smatch m;
    if (!std::regex_match(line, m, marker))
      continue;
    Program program{m[1], m[2], "", number};
    while (std::getline(in, line) && line.empty())
      ++number;
    ++number;
    if (line != "```cpp") {
      ADD_FAILURE() << "line " << program.line << ": the marker of " << program.name
                    << " is not followed by a ```cpp block";
      continue;
    }
    bool closed = false;
    while (std::getline(in, line)) {
      ++number;
      if (line == "```") {
        closed = true;
        break;
      }
      program.source += line + '\n';
    }
    if (!closed)
      ADD_FAILURE() << "line " << program.line << ": the block of " << program.name
                    << " is not closed";
    programs.push_back(program);
  }
  return programs;
}

struct CommandRun {
  int status = -1;
  std::string output; // standard output and standard error together
};

inline CommandRun runCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe)
    return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string shellWord(const std::string& word) {
  std::string out = "'";
  for (const char c : word)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The build tree installed into a prefix in `directory` (made afresh), where
// programs are then built against it.
class Installation {
public:
  explicit Installation(const std::string& name)
      : directory_(harness::makeTestDirectory(name)), prefix_(directory_ + "/prefix") {
    const CommandRun run = runCommand("cmake --install " + shellWord(GLTOUR_BUILD_DIR) +
                                      " --prefix " + shellWord(prefix_));
    installed_ = run.status == 0;
    EXPECT_TRUE(installed_) << run.output;
  }

  bool installed() const { return installed_; }

  // The program compiled and linked as the marker says; its path, or empty
  // (with the compiler's messages added as a failure).
  std::string build(const Program& program) const {
    const std::string source = directory_ + "/" + program.name + ".cpp";
    const std::string binary = directory_ + "/" + program.name;
    std::ofstream(source) << program.source;
    const std::string pkgConfig =
        "PKG_CONFIG_PATH=" + shellWord(prefix_ + "/" + GLTOUR_INSTALL_LIBDIR + "/pkgconfig") + " " +
        GLTOUR_PKG_CONFIG;
    const CommandRun run = runCommand(
        std::string(GLTOUR_CXX) + " -std=c++17 -Wall -Wextra -Werror " + shellWord(source) +
        " -DGLTOUR_TXF_FONT_DIR=\"\\\"$(" + pkgConfig + " --variable=fontdir gltour-txf)\\\"\" $(" +
        pkgConfig + " --cflags --libs" + program.modules + ") -o " + shellWord(binary));
    if (run.status != 0) {
      ADD_FAILURE() << program.name << " (line " << program.line << ") does not build:\n"
                    << run.output;
      return "";
    }
    return binary;
  }

private:
  std::string directory_, prefix_;
  bool installed_ = false;
};

} // namespace guide
