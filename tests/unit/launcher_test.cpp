// The launcher's pure pieces: base names, example numbers, the example's
// argument vector and the catalogue line printer.
#include "launcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

// Everything `print` writes to a FILE*, as a string.
template <typename Print>
std::string captured(Print print) {
  // open_memstream allocates the buffer itself and sets both variables through these pointers, so
  // they must outlive the stream.
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  print(out);
  // The buffer and size are only valid after a flush or close, so the stream is closed before the
  // text is read.
  std::fclose(out);
  std::string text(buffer, size);
  // The memory stays the caller's after the close; it is freed once the string has its copy.
  std::free(buffer);
  return text;
}

} // namespace

// Slash and backslash both separate, even mixed in one path, and the last of either kind counts. A
// path that ends in a separator has an empty base name.
TEST(BaseName, KeepsWhatFollowsTheLastSeparator) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"D:\\dir\\sub/prog.exe", "prog.exe"},
      {"C:\\tools\\prog", "prog"},
      {"/usr/local/bin/gltour", "gltour"},
      {"prog", "prog"},
      {"dir/", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(baseName(c.path), c.expected) << c.path;
}

// Leading white space and one sign are accepted, then digits up to the first other character.
// "041" is decimal, not octal, and "- 3" is 0 because the digits must follow the sign directly.
// The last case wants the largest int for a number too big, where atoi itself promises nothing.
TEST(ExampleNumber, ReadsLikeAtoi) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"5x", 5}, {" 7", 7}, {"\t12", 12}, {"abc", 0},  {"-3", -3}, {"+4", 4},
      {"", 0},   {"x5", 0}, {"40", 40},   {"041", 41}, {"- 3", 0}, {"99999999999999", 2147483647},
  };
  for (const auto& c : cases)
    EXPECT_EQ(exampleNumber(c.text), c.expected) << '"' << c.text << '"';
}

// The whole string must match: other case, a trailing space, a further character or a missing dash
// makes it an ordinary argument.
TEST(HelpSwitch, OnlyTheSixExactSpellings) {
  for (const char* yes : {"?", "-h", "/h", "-?", "/?", "--help"})
    EXPECT_TRUE(isHelpSwitch(yes)) << yes;
  for (const char* no : {"-help", "--HELP", "h", "-H", "/?x", "", "--help "})
    EXPECT_FALSE(isHelpSwitch(no)) << no;
}

TEST(ExampleArguments, BaseNameThenTheArgumentsAfterTheNumber) {
  // Arrays rather than literals, since an argument vector holds pointers to modifiable char.
  char name[] = "gltour";
  char a0[] = "/bin/gltour", a1[] = "3", a2[] = "a", a3[] = "b";

  char* threeArguments[] = {a0, a1, a2, a3, nullptr};
  const auto withArguments = exampleArguments(4, threeArguments, name);
  ASSERT_EQ(withArguments.size(), 4u); // count 3, then the null pointer
  // EXPECT_EQ on char pointers compares addresses, not text: the result must hold the very
  // pointers passed in. The program's path and the number are gone, and `name` stands in front.
  EXPECT_EQ(withArguments[0], name);
  EXPECT_EQ(withArguments[1], a2);
  EXPECT_EQ(withArguments[2], a3);
  EXPECT_EQ(withArguments[3], nullptr);

  char* numberOnly[] = {a0, a1, nullptr};
  const auto justTheName = exampleArguments(2, numberOnly, name);
  ASSERT_EQ(justTheName.size(), 2u); // count 1
  EXPECT_EQ(justTheName[0], name);
  EXPECT_EQ(justTheName[1], nullptr);

  // Without even a number the result is still the name and the null pointer; the two skipped
  // entries must not be assumed to exist.
  char* nothing[] = {a0, nullptr};
  EXPECT_EQ(exampleArguments(1, nothing, name).size(), 2u);
}

// The number is padded to three columns but never cut, as 1234 shows. The colon belongs to the
// catalogue text, so the error follows the number directly.
TEST(CatalogueLine, NumberInThreeColumnsThenTextOrError) {
  const struct {
    int number;
    bool found;
    const char* expected;
  } cases[] = {
      {2, true, "  2: main3(argc,argv);   // simple projected cube\n"},
      {1, true, "  1: main2(argc,argv);   // lines and line styles\n"},
      {32, true, " 32: main82b(argc,argv); //  paint some PLIB fonts (txf)\n"},
      {34, true,
       " 34: main_Koch (argc,argv); // Rotatable Koch snowflake. <Click mouse to form Tri>\n"},
      {40, true,
       " 40: main_tex03(argc, argv); // load default.txf, out 'OpenGL is best', rotating\n"},
      {0, false, "  0ERROR: Item 0 OUT OF RANGE!\n"},
      {41, false, " 41ERROR: Item 41 OUT OF RANGE!\n"},
      {-3, false, " -3ERROR: Item -3 OUT OF RANGE!\n"},
      {1234, false, "1234ERROR: Item 1234 OUT OF RANGE!\n"},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so that the check passes only if the lambda
    // ran and stored the result. `captured` drops what its callable returns, hence the capture by
    // reference.
    bool found = !c.found;
    const std::string text =
        captured([&](std::FILE* out) { found = printCatalogueLine(out, c.number); });
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(found, c.found) << c.number;
  }
}

TEST(Catalogue, EveryEntryHasAFunctionAndText) {
  for (int n = 1; n <= catalogueSize; ++n) {
    // Examples are numbered from 1, the array from 0.
    EXPECT_NE(catalogue[n - 1].entry, nullptr) << n;
    // rfind with position 0 can only match at the start, so this tests a prefix; the printed lines
    // get their ": " from it.
    EXPECT_EQ(std::string(catalogue[n - 1].text).rfind(": ", 0), 0u) << n;
  }
}

TEST(Banner, StampIntroCatalogueSourcesAndFarewell) {
  // The stamp differs with each build, so it is matched by pattern; a day below ten has a space in
  // place of its first digit.
  const std::string banner = captured([](std::FILE* out) { printBanner(out, "prog.exe"); });
  // The build stamp, in the forms "Jun 19 2009" and "15:54:07".
  EXPECT_TRUE(std::regex_search(
      banner, std::regex("^prog\\.exe: compiled on [A-Z][a-z]{2} [ 123][0-9] [0-9]{4}, at "
                         "[0-9]{2}:[0-9]{2}:[0-9]{2}\n")))
      << banner.substr(0, 60);
  // The text searched for runs across the join of introduction and first entry, which checks their
  // order and that nothing stands between them. The next search does the same for the last entry
  // and the sources.
  EXPECT_NE(banner.find("\nContains many different sample OpenGL code. Enter number of example to "
                        "try...\n  1: main2(argc,argv);   // lines and line styles\n"),
            std::string::npos);
  EXPECT_NE(banner.find(" 40: main_tex03(argc, argv); // load default.txf, out 'OpenGL is best', "
                        "rotating\nMost sample code taken from\n "),
            std::string::npos);
  EXPECT_NE(banner.find(", or from\n "), std::string::npos);
  const std::string farewell = "Each 'sample' will exit with ESC, or 'q' keyin...\n" +
                               std::string(38, ' ') + "Have fun ;=))\n";
  // Must come first: with a shorter banner the unsigned subtraction below would wrap and substr
  // would throw.
  ASSERT_GE(banner.size(), farewell.size());
  EXPECT_EQ(banner.substr(banner.size() - farewell.size()), farewell);
  // One line for the stamp, one for the introduction, 40 catalogue lines, three
  // for the sources and two to end.
  EXPECT_EQ(std::count(banner.begin(), banner.end(), '\n'), 47);
}
