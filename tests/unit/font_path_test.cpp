// Where a font name leads: the working directory, GLTOUR_FONT_PATH, then the
// fonts beside the program (build tree) or in its prefix (installed).
#include "common/font_path.h"
#include "test_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch tree whose "work" directory is the working directory while the
// object lives.
class ScratchTree {
public:
  // The old working directory is read in the initializer list, before the body changes it, so the
  // destructor has the right place to go back to. The "work" directory must exist before it can
  // become the current one.
  explicit ScratchTree(const std::string& name)
      : root_(harness::makeTestDirectory(name)), previous_(fs::current_path()) {
    fs::create_directories(root_ + "/work");
    fs::current_path(root_ + "/work");
  }
  // The working directory belongs to the whole process, so a test that left it changed would alter
  // how later tests resolve relative names.
  ~ScratchTree() { fs::current_path(previous_); }

  // Plain concatenation with nothing normalised: an expected "P/bin/../share/..." is compared with
  // its ".." still in it.
  std::string at(const std::string& relative) const { return root_ + "/" + relative; }

  // A file (its contents do not matter here) at `relative`.
  void file(const std::string& relative) const {
    // An ofstream creates the file but not its missing parent directories, so these come first.
    fs::create_directories(fs::path(at(relative)).parent_path());
    std::ofstream(at(relative)) << "font";
  }
  void directory(const std::string& relative) const { fs::create_directories(at(relative)); }

  // A colon-separated list where every "@" stands for the tree's root.
  std::string expand(const std::string& list) const {
    // With a root of /tmp/t, "@/b:@/a" becomes "/tmp/t/b:/tmp/t/a"; colons and empty entries pass
    // through unchanged, which the case with "::@/a:" needs.
    std::string out;
    for (char c : list)
      out += c == '@' ? root_ : std::string(1, c);
    return out;
  }

private:
  std::string root_;
  fs::path previous_;
};

TEST(FontPath, SearchOrder) {
  const struct {
    const char* what;
    std::vector<const char*> files;       // relative to the tree's root
    std::vector<const char*> directories; // relative to the tree's root
    const char* fontPath;                 // GLTOUR_FONT_PATH, "@" for the root; null: unset
    const char* program;                  // relative to the root; "" for none
    const char* name;
    const char* expected; // relative to the root, or null for the name as given
  } cases[] = {
      {"the working directory first",
       {"work/f.txf", "a/f.txf", "build/fonts/f.txf"},
       {},
       "@/a",
       "build/gltour",
       "f.txf",
       nullptr},
      {"then the font path",
       {"a/f.txf", "build/fonts/f.txf"},
       {},
       "@/a",
       "build/gltour",
       "f.txf",
       "a/f.txf"},
      {"font path entries in order", {"a/f.txf", "b/f.txf"}, {}, "@/b:@/a", "", "f.txf", "b/f.txf"},
      {"a later entry when the first lacks it",
       {"b/f.txf"},
       {"a"},
       "@/a:@/b",
       "",
       "f.txf",
       "b/f.txf"},
      {"empty entries ignored", {"a/f.txf"}, {}, "::@/a:", "", "f.txf", "a/f.txf"},
      {"an entry with a trailing slash", {"a/f.txf"}, {}, "@/a/", "", "f.txf", "a/f.txf"},
      {"a directory of that name is no font",
       {"b/f.txf"},
       {"a/f.txf"},
       "@/a:@/b",
       "",
       "f.txf",
       "b/f.txf"},
      {"then the build tree's fonts",
       {"build/fonts/f.txf"},
       {"a"},
       "@/a",
       "build/gltour",
       "f.txf",
       "build/fonts/f.txf"},
      {"build tree's fonts with the variable unset",
       {"build/fonts/f.txf"},
       {},
       nullptr,
       "build/gltour",
       "f.txf",
       "build/fonts/f.txf"},
      {"an installed program's fonts",
       {"P/share/gltour/fonts/f.txf"},
       {},
       "",
       "P/bin/gltour",
       "f.txf",
       "P/bin/../share/gltour/fonts/f.txf"},
      {"no program, no program fonts", {"build/fonts/f.txf"}, {}, nullptr, "", "f.txf", nullptr},
      {"nowhere: the name as given",
       {"a/g.txf", "build/fonts/g.txf"},
       {},
       "@/a",
       "build/gltour",
       "f.txf",
       nullptr},
      {"a name with a slash is not looked up",
       {"a/sub/f.txf", "build/fonts/sub/f.txf"},
       {},
       "@/a",
       "build/gltour",
       "sub/f.txf",
       nullptr},
      {"an absolute name is used as given",
       {"a/f.txf"},
       {},
       "@/a",
       "",
       "/nonexistent/f.txf",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case and destroyed at the end of the iteration, so the working directory
    // is restored before the next tree is made. Each case reuses the same name and relies on
    // starting from an empty directory: an a/f.txf left by an earlier case would be found where a
    // later one expects nothing.
    const ScratchTree tree("font-path");
    for (const char* file : c.files)
      tree.file(file);
    // In the case of a directory named like the font, a/f.txf is made here as a directory, and the
    // search has to pass over it to reach b/f.txf.
    for (const char* directory : c.directories)
      tree.directory(directory);
    if (*c.program)
      tree.file(c.program);
    // Kept in a named string because the call below takes a pointer into it.
    const std::string fontPath = c.fontPath ? tree.expand(c.fontPath) : "";
    const std::string program = *c.program ? tree.at(c.program) : "";
    // An unset variable goes in as a null pointer and an empty one as "", so both forms are
    // exercised.
    const std::string found =
        findFontFileIn(c.name, c.fontPath ? fontPath.c_str() : nullptr, program);
    // A hit in the working directory and a search that finds nothing both give the bare name. The
    // first case still tells them apart, because it also puts the font in a/ and build/fonts,
    // where a search that skipped the working directory would find it.
    EXPECT_EQ(found, c.expected ? tree.at(c.expected) : std::string(c.name));
  }
}

TEST(FontPath, ReadsGltourFontPathFromTheEnvironment) {
  const ScratchTree tree("font-path-environment");
  tree.file("a/only-here.txf");
  const char* saved = std::getenv("GLTOUR_FONT_PATH");
  // Copied now, because the pointer from getenv may no longer be valid once setenv or unsetenv has
  // run.
  const std::string previous = saved ? saved : "";
  // The last argument, 1, replaces a value that is already set.
  setenv("GLTOUR_FONT_PATH", tree.at("a").c_str(), 1);
  EXPECT_EQ(findFontFile("only-here.txf"), tree.at("a/only-here.txf"));
  unsetenv("GLTOUR_FONT_PATH");
  // The same name without the variable comes back as given, which shows that the hit above came
  // through the variable alone.
  EXPECT_EQ(findFontFile("only-here.txf"), "only-here.txf");
  // If the variable was not set at the start, the unsetenv above has already put things back. The
  // checks are EXPECTs, so a failed one still lets the test get here.
  if (saved)
    setenv("GLTOUR_FONT_PATH", previous.c_str(), 1);
}

} // namespace
