// mktxf's failures: each says what is wrong with a status --help documents,
// and none leaves a broken font, a temporary file or a lost font behind.
#include "txf_fixture.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace txf_fixture;

#ifdef GLTOUR_MKTXF

namespace fs = std::filesystem;

namespace {

const std::string dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RunOptions {
  std::string workingDirectory; // empty: the test's own
  rlim_t fileSizeLimit = RLIM_INFINITY;
  uid_t user = 0; // non-zero: run as this user and group, without privileges
};

// mktxf with `arguments`, started directly (no shell) so that empty and
// quoted arguments arrive as given.
ToolRun runMktxf(const std::vector<std::string>& arguments, const RunOptions& options = {}) {
  std::vector<char*> argv{const_cast<char*>(GLTOUR_MKTXF)};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = options.fileSizeLimit;

  ToolRun run;
  int ends[2];
  if (pipe(ends) != 0)
    return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[0]);
    close(ends[1]);
    if ((!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) ||
        setrlimit(RLIMIT_FSIZE, &limit) != 0 ||
        (options.user != 0 &&
         (setgroups(0, nullptr) != 0 || setgid(options.user) != 0 || setuid(options.user) != 0)))
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(ends[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      run.output.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR)
      break;
  }
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status))
    run.output += "[ended by signal " + std::to_string(WTERMSIG(status)) + "]";
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> entries(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string replaced(std::string text, const std::string& token, const std::string& value) {
  for (std::size_t at; (at = text.find(token)) != std::string::npos;)
    text.replace(at, token.size(), value);
  return text;
}

const std::vector<std::uint8_t> oldContents{'o', 'l', 'd', ' ', 'f', 'o', 'n', 't'};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Writes `bytes` to `path`; returns the path.
std::string put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A fresh directory for the running test, and in it the given subdirectories.
std::string testDirectory(const std::vector<std::string>& subdirectories = {}) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string directory = harness::makeTestDirectory(
      "mktxf/" + std::string(test->test_suite_name()) + "." + test->name());
  for (const std::string& subdirectory : subdirectories)
    fs::create_directory(directory + "/" + subdirectory);
  return directory;
}

// A bitmap font of one strike, 8 px, holding 'A' only: FreeType sizes it to
// 8 px or not at all.
constexpr std::string_view tinyBdf =
    "STARTFONT 2.1\n"
    "FONT -gltour-tiny-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
    "SIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\n"
    "STARTPROPERTIES 5\n"
    "FAMILY_NAME \"Tiny\"\n"
    "FONT_ASCENT 8\n"
    "FONT_DESCENT 0\n"
    "CHARSET_REGISTRY \"ISO10646\"\n"
    "CHARSET_ENCODING \"1\"\n"
    "ENDPROPERTIES\n"
    "CHARS 1\n"
    "STARTCHAR A\n"
    "ENCODING 65\n"
    "SWIDTH 1000 0\n"
    "DWIDTH 8 0\n"
    "BBX 8 8 0 0\n"
    "BITMAP\n"
    "18\n24\n42\n42\n7E\n42\n42\n00\n"
    "ENDCHAR\n"
    "ENDFONT\n";

} // namespace

// What the output directory holds after the run: the old file as it was, no
// file at all, or a font the library reads (replacing the old file). In every
// case nothing else, so no temporary file either.
enum class Output { untouched, absent, font };

TEST(MktxfErrors, EveryCaseSaysWhyAndLeavesTheOutputRight) {
  // Files that are no font, or one FreeType cannot size as asked.
  const std::string fixtures = testDirectory();
  const std::vector<std::uint8_t> fontStart = fileBytes(dejaVuSans);
  ASSERT_GT(fontStart.size(), 100000u);
  put(fixtures + "/empty.ttf", {});
  put(fixtures + "/text.ttf", {'n', 'o', ' ', 'f', 'o', 'n', 't', '\n'});
  put(fixtures + "/cut.ttf", {fontStart.begin(), fontStart.begin() + 2000});
  put(fixtures + "/more-cut.ttf", {fontStart.begin(), fontStart.begin() + 100000});
  put(fixtures + "/texture-font.txf", FontFile{}.bytes());
  put(fixtures + "/tiny.bdf", {tinyBdf.begin(), tinyBdf.end()});

  // In arguments and messages, {out} is the case's output file, {case} the
  // directory it is in, {fixtures} the directory of the files above.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> messages;
    Output output;
  } cases[] = {
      // Options and arguments.
      {{"--size", "0", "DejaVu Sans", "{out}"},
       2,
       {"the size must be a number from 1 to 1000"},
       Output::untouched},
      {{"--colour", "red", "DejaVu Sans", "{out}"}, 2, {"unknown option"}, Output::untouched},
      {{"DejaVu Sans"}, 2, {"give one FONT and one OUTPUT"}, Output::absent},
      {{"", "{out}"}, 2, {"FONT is empty"}, Output::untouched},
      {{"DejaVu Sans", ""}, 2, {"OUTPUT is empty"}, Output::absent},
      {{"--chars", "90-65", "DejaVu Sans", "{out}"}, 2, {"runs backwards"}, Output::untouched},
      {{"--format", "f0", "--chars", "32-300", "DejaVu Sans", "{out}"},
       2,
       {"codes 0 to 255 only"},
       Output::untouched},
      {{"--format", "f0", "--image", "bitmap", "DejaVu Sans", "{out}"},
       2,
       {"F0 fonts have byte images"},
       Output::untouched},
      {{"--distance-field", "--image", "bitmap", "DejaVu Sans", "{out}"},
       2,
       {"makes a byte image, not a bitmap"},
       Output::untouched},
      {{"--distance-field", "--format", "f0", "DejaVu Sans", "{out}"},
       2,
       {"makes TXF fonts only"},
       Output::untouched},
      {{"--spread", "4", "DejaVu Sans", "{out}"},
       2,
       {"--spread sets the reach of --distance-field, which is not given"},
       Output::untouched},
      {{"--distance-field", "--spread", "1", "DejaVu Sans", "{out}"},
       2,
       {"the spread must be a number from 2 to 32"},
       Output::untouched},
      {{"--threshold", "100", "DejaVu Sans", "{out}"},
       2,
       {"--threshold sets the cut of --image bitmap, which is not given"},
       Output::untouched},
      {{"--strict", "--nearest", "DejaVu Sans", "{out}"},
       2,
       {"--strict and --nearest contradict each other"},
       Output::untouched},

      // A FONT that names a file is that file or an error, never a font
      // fontconfig finds instead.
      {{"/nonexistent/font.ttf", "{out}"},
       1,
       {"cannot open /nonexistent/font.ttf: No such file or directory"},
       Output::untouched},
      {{"no-such-font.otf", "{out}"},
       1,
       {"cannot open no-such-font.otf: No such file or directory"},
       Output::untouched},
      {{"{fixtures}", "{out}"}, 1, {"cannot read {fixtures}: Is a directory"}, Output::untouched},
      {{"{fixtures}/empty.ttf", "{out}"},
       1,
       {"cannot open {fixtures}/empty.ttf: not a font file FreeType can read"},
       Output::untouched},
      {{"{fixtures}/text.ttf", "{out}"},
       1,
       {"cannot open {fixtures}/text.ttf: not a font file FreeType can read"},
       Output::untouched},
      {{"{fixtures}/cut.ttf", "{out}"},
       1,
       {"cannot open {fixtures}/cut.ttf: not a font file FreeType can read"},
       Output::untouched},
      {{"{fixtures}/more-cut.ttf", "{out}"},
       1,
       {"cannot open {fixtures}/more-cut.ttf: not a font file FreeType can read"},
       Output::untouched},
      {{"{fixtures}/texture-font.txf", "{out}"},
       1,
       {"cannot open {fixtures}/texture-font.txf: not a font file FreeType can read"},
       Output::untouched},
      // FreeType's failures in its own words.
      {{"--size", "32", "{fixtures}/tiny.bdf", "{out}"},
       1,
       {"cannot size {fixtures}/tiny.bdf to 32 px: invalid pixel size (the font has bitmaps of "
        "8 px only)"},
       Output::untouched},
      {{"--size", "8", "--chars", "65", "{fixtures}/tiny.bdf", "{out}"},
       0,
       {"TXF, 1 glyph, byte image"},
       Output::font},

      // Families: the one asked for, or an error that names the nearest.
      {{"No Such Family Anywhere", "{out}"},
       1,
       {"no installed font has the family \"No Such Family Anywhere\"; the nearest installed "
        "family is \"",
        "\", which --nearest accepts"},
       Output::untouched},
      {{"--strict", "No Such Family Anywhere", "{out}"},
       1,
       {"no installed font has the family \"No Such Family Anywhere\""},
       Output::untouched},
      {{"Liberation Serf", "{out}"},
       1,
       {"no installed font has the family \"Liberation Serf\" (did you mean \"Liberation "
        "Serif\"?)"},
       Output::untouched},
      {{"--nearest", "--size", "12", "No Such Family Anywhere", "{out}"},
       0,
       {"warning: no installed font has the family \"No Such Family Anywhere\"; using the "
        "nearest, \""},
       Output::font},
      {{"--size", "12", "liberationmono", "{out}"}, 0, {"Liberation Mono Regular ("}, Output::font},
      {{"--size", "12", "monospace", "{out}"}, 0, {"TXF, 95 glyphs"}, Output::font},

      // Glyphs that cannot be made into the font asked for.
      {{"--atlas", "32x32", "DejaVu Sans", "{out}"},
       1,
       {"do not fit in a 32x32 atlas"},
       Output::untouched},
      {{"--size", "200", "DejaVu Sans", "{out}"},
       1,
       {"too large for a TXF record"},
       Output::untouched},
      {{"--chars", "0xE000-0xE0FF", "Liberation Sans", "{out}"},
       1,
       {"none of the characters"},
       Output::untouched},

      // Outputs that cannot be written.
      {{"--size", "12", "DejaVu Sans", "{case}/no/such/out.txf"},
       1,
       {"cannot write {case}/no/such/out.txf: No such file or directory"},
       Output::absent},
      {{"--size", "12", "DejaVu Sans", "{case}"},
       1,
       {"cannot write {case}: Is a directory"},
       Output::absent},
  };
  int number = 0;
  for (const auto& c : cases) {
    const std::string directory = fixtures + "/case-" + std::to_string(++number);
    const std::string out = directory + "/out.txf";
    auto expand = [&](const std::string& text) {
      return replaced(replaced(replaced(text, "{out}", out), "{case}", directory), "{fixtures}",
                      fixtures);
    };
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
      arguments.push_back(expand(argument));
    SCOPED_TRACE(::testing::PrintToString(arguments));
    fs::create_directory(directory);
    if (c.output != Output::absent)
      put(out, oldContents);

    const ToolRun run = runMktxf(arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    for (const std::string& message : c.messages)
      EXPECT_NE(run.output.find(expand(message)), std::string::npos) << run.output;
    switch (c.output) {
    case Output::absent: EXPECT_EQ(entries(directory), std::vector<std::string>{}); break;
    case Output::untouched:
      EXPECT_EQ(entries(directory), std::vector<std::string>{"out.txf"});
      EXPECT_EQ(fileBytes(out), oldContents);
      break;
    case Output::font:
      EXPECT_EQ(entries(directory), std::vector<std::string>{"out.txf"});
      EXPECT_TRUE(FontPtr(readTxfFile(out.c_str()))) << txfLoadFailure;
      break;
    }
  }
}

TEST(MktxfErrors, AFileSizeLimitLeavesTheOldFontOrNone) {
  // The font is about 66 KB; the limit lets a third of it be written.
  const std::string root = testDirectory({"old", "new"});
  const std::string directory = root + "/old", freshDirectory = root + "/new";
  const std::string old = put(directory + "/out.txf", oldContents);

  const RunOptions limited{"", 20 * 1024};
  ToolRun run = runMktxf({"DejaVu Sans", old}, limited);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write " + old + ": File too large"), std::string::npos)
      << run.output;
  EXPECT_EQ(entries(directory), std::vector<std::string>{"out.txf"});
  EXPECT_EQ(fileBytes(old), oldContents);

  run = runMktxf({"DejaVu Sans", freshDirectory + "/out.txf"}, limited);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
  EXPECT_EQ(entries(freshDirectory), std::vector<std::string>{});

  // The same run under a limit the font fits in: the limit is all that failed.
  run = runMktxf({"DejaVu Sans", old}, {"", 1024 * 1024});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(FontPtr(readTxfFile(old.c_str()))) << txfLoadFailure;
}

TEST(MktxfErrors, NeverWritesOverTheFontItReads) {
  const std::string directory = testDirectory();
  const std::vector<std::uint8_t> fontBytes = fileBytes(dejaVuSans);
  const std::string victim = put(directory + "/victim.ttf", fontBytes);
  fs::create_symlink("victim.ttf", directory + "/link.txf");
  fs::create_hard_link(victim, directory + "/hard.txf");
  const std::vector<std::string> before = entries(directory);

  // Run in the font's directory, so that relative spellings reach it.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"victim.ttf", "victim.ttf"}, "OUTPUT victim.ttf is the font file victim.ttf itself"},
      {{"victim.ttf", "./victim.ttf"}, "OUTPUT ./victim.ttf is the font file victim.ttf itself"},
      {{"victim.ttf", "link.txf"}, "OUTPUT link.txf is the font file victim.ttf itself"},
      {{"link.txf", "hard.txf"}, "OUTPUT hard.txf is the font file link.txf itself"},
      {{"./victim.ttf",
        directory + "/../" + fs::path(directory).filename().string() + "/victim.ttf"},
       "is the font file ./victim.ttf itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolRun run = runMktxf(c.arguments, {directory});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(fileBytes(victim), fontBytes);
    EXPECT_EQ(entries(directory), before);
    EXPECT_TRUE(fs::is_symlink(directory + "/link.txf"));
  }
}

// An output name of any length a directory takes is written, new or over an
// old font, though its temporary ".NAME.XXXXXX" would pass that length (the
// temporary then has the name's beginning, up to a whole UTF-8 character);
// one byte longer is refused with nothing left behind.
TEST(MktxfOutput, NamesOfEveryLegalLengthAreWritten) {
  const std::string directory = testDirectory();
  auto nameOf = [](std::size_t bytes, const std::string& letter) {
    std::string name = "x";
    while (name.size() + letter.size() + 4 <= bytes)
      name += letter;
    return name + std::string(bytes - name.size() - 4, 'y') + ".txf";
  };
  const std::vector<std::string> names = {nameOf(247, "a"), nameOf(248, "b"), nameOf(255, "c"),
                                          nameOf(255, "\xC3\xA9")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    for (const bool replacing : {false, true}) {
      SCOPED_TRACE(replacing ? "replacing a font" : "a new font");
      const ToolRun run = runMktxf({"--size", "12", "DejaVu Sans", directory + "/" + name});
      ASSERT_EQ(run.status, 0) << run.output;
      EXPECT_TRUE(FontPtr(readTxfFile((directory + "/" + name).c_str()))) << txfLoadFailure;
    }
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(entries(directory), sorted);

  const ToolRun tooLong =
      runMktxf({"--size", "12", "DejaVu Sans", directory + "/" + nameOf(256, "d")});
  EXPECT_NE(tooLong.status, 0);
  EXPECT_NE(tooLong.output.find("File name too long"), std::string::npos) << tooLong.output;
  EXPECT_EQ(entries(directory), sorted);
}

TEST(MktxfOutput, ReplacesTheFileALinkNamesAndKeepsItsMode) {
  // A new file gets the mode a new file gets; a replaced one keeps its own.
  const std::string directory = testDirectory();
  const mode_t mask = umask(0);
  umask(mask);
  const std::string fresh = directory + "/fresh.txf";
  ASSERT_EQ(runMktxf({"--size", "12", "DejaVu Sans", fresh}).status, 0);
  struct stat info {};
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);

  const std::string kept = put(directory + "/kept.txf", oldContents);
  ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
  fs::create_symlink("kept.txf", directory + "/link.txf");
  const ToolRun run = runMktxf({"--size", "12", "DejaVu Sans", directory + "/link.txf"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::is_symlink(directory + "/link.txf"));
  ASSERT_EQ(stat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_TRUE(FontPtr(readTxfFile(kept.c_str()))) << txfLoadFailure;
  EXPECT_EQ(entries(directory), (std::vector<std::string>{"fresh.txf", "kept.txf", "link.txf"}));
}

TEST(MktxfOutput, AReplacedFileKeepsItsOwnerWhereTheUserMayKeepIt) {
  // Only root may give a file to someone else: root's mktxf keeps the old
  // owner, anyone else's makes the new font their own and still succeeds.
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root, to own files as other users";
  constexpr uid_t owner = 61001, writer = 61002;
  const std::string directory = testDirectory();
  ASSERT_EQ(chmod(directory.c_str(), 0777), 0);
  const std::string font = put(directory + "/owned.txf", oldContents);
  ASSERT_EQ(chown(font.c_str(), owner, owner), 0);
  ASSERT_EQ(chmod(font.c_str(), 0666), 0);

  const struct {
    uid_t runAs;
    uid_t expectedOwner;
  } cases[] = {{0, owner}, {writer, writer}};
  for (const auto& c : cases) {
    SCOPED_TRACE("run as user " + std::to_string(c.runAs));
    RunOptions options;
    options.user = c.runAs;
    const ToolRun run = runMktxf({"--size", "12", dejaVuSans, font}, options);
    ASSERT_EQ(run.status, 0) << run.output;
    struct stat info {};
    ASSERT_EQ(stat(font.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.expectedOwner);
    EXPECT_EQ(info.st_gid, c.expectedOwner);
    EXPECT_TRUE(FontPtr(readTxfFile(font.c_str()))) << txfLoadFailure;
  }
  EXPECT_EQ(entries(directory), (std::vector<std::string>{"owned.txf"}));
}

#endif
