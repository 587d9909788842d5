// The printable ASCII codes 32 to 127 cut into lines of a given length, as the
// font examples show a font's whole character set.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr int firstTableCode = 32;
constexpr int lastTableCode = 127;

// Full lines of `perLine` characters in code order, then the codes left over
// as a shorter last line (none when the 96 codes divide evenly).
std::vector<std::string> characterTableLines(std::size_t perLine);
