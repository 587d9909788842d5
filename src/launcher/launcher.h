// The launcher: turns `gltour N [args...]` into a call of example N's entry
// function, and prints the catalogue and banner.
#pragma once

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

using ExampleEntry = int (*)(int argc, char** argv);

struct CatalogueEntry {
  ExampleEntry entry;
  const char* text; // printed after the number, spacing included
};

constexpr int catalogueSize = 40;

// Entry n of the catalogue is catalogue[n - 1].
extern const std::array<CatalogueEntry, catalogueSize> catalogue;

// Everything after the last '/' or '\\' of a program path; the whole path when
// it has neither.
std::string_view baseName(std::string_view path);

// "?", "-h", "/h", "-?", "/?" and "--help", compared exactly.
bool isHelpSwitch(std::string_view argument);

// The example number as atoi reads it: leading blanks, an optional sign, the
// digits up to the first non-digit; 0 when there is no number. Values beyond
// the range of int are clamped rather than left undefined.
int exampleNumber(const char* text);

// The vector an example receives: programName, then argv[2] to argv[argc - 1],
// then a null pointer. The example's argument count is size() - 1.
std::vector<char*> exampleArguments(int argc, char** argv, char* programName);

// Prints n as "%3d", then the catalogue text and a newline for 1 to 40 (true),
// or the out-of-range message on the same line for any other n (false).
bool printCatalogueLine(std::FILE* out, int n);

// The banner: build stamp, introduction, the forty catalogue lines, where the
// techniques are documented, and how to leave an example.
void printBanner(std::FILE* out, const char* programName);
