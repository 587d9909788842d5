/*
 * Supplies the steps around an example's run: reading its number, building its argument vector and
 * printing catalogue text. The range check sits in printCatalogueLine, whose result tells the
 * caller whether the number may index the catalogue.
 */
#include "launcher.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Where the techniques of the examples are documented.
constexpr const char* openGlReferenceAddress =
    "https://registry.khronos.org/OpenGL/specs/gl/glspec11.pdf";
constexpr const char* glutAddress = "https://freeglut.sourceforge.net/docs/api.php";

} // namespace

std::string_view baseName(std::string_view path) {
  const auto separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos)
    return path;
  // The result views the caller's characters, so they must outlive it. A path ending in a
  // separator gives an empty view.
  return path.substr(separator + 1);
}

bool isHelpSwitch(std::string_view argument) {
  constexpr std::array<std::string_view, 6> switches = {"?", "-h", "/h", "-?", "/?", "--help"};
  for (auto helpSwitch : switches)
    if (argument == helpSwitch)
      return true;
  return false;
}

int exampleNumber(const char* text) {
  errno = 0;
  const long value = std::strtol(text, nullptr, 10);
  // Matters where long is wider than int; otherwise strtol has already clamped the value.
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

std::vector<char*> exampleArguments(int argc, char** argv, char* programName) {
  std::vector<char*> arguments;
  arguments.reserve(static_cast<std::size_t>(argc) + 1);
  arguments.push_back(programName);
  // Starts at 2 because argv[1] holds the example number: `gltour 34 x` gives the name, "x" and
  // null, a count of 2. The pointers are copied, not the strings.
  for (int i = 2; i < argc; ++i)
    arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  return arguments;
}

bool printCatalogueLine(std::FILE* out, int n) {
  std::fprintf(out, "%3d", n);
  // Must precede the lookup below, since n - 1 is used as an unchecked index.
  if (n < 1 || n > catalogueSize) {
    std::fprintf(out, "ERROR: Item %d OUT OF RANGE!\n", n);
    return false;
  }
  std::fprintf(out, "%s\n", catalogue[n - 1].text);
  return true;
}

void printBanner(std::FILE* out, const char* programName) {
  // __DATE__ and __TIME__ fix the stamp when this file is compiled, in the
  // forms "Jun 19 2009" and "15:54:07".
  std::fprintf(out, "%s: compiled on %s, at %s\n", programName, __DATE__, __TIME__);
  std::fprintf(out,
               "Contains many different sample OpenGL code. Enter number of example to try...\n");
  // These numbers are all in range, so the result can be ignored.
  for (int n = 1; n <= catalogueSize; ++n)
    printCatalogueLine(out, n);
  std::fprintf(out, "Most sample code taken from\n");
  std::fprintf(out, " %s, or from\n", openGlReferenceAddress);
  std::fprintf(out, " %s\n", glutAddress);
  std::fprintf(out, "Each 'sample' will exit with ESC, or 'q' keyin...\n");
  std::fprintf(out, "%38sHave fun ;=))\n", "");
}
