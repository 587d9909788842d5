/*
 * Cuts the character range into lines in a single pass over the codes.
 */
#include "character_table.h"

std::vector<std::string> characterTableLines(std::size_t perLine) {
  std::vector<std::string> lines;
  std::string line;
  for (int code = firstTableCode; code <= lastTableCode; ++code) {
    line.push_back(static_cast<char>(code));
    if (line.size() >= perLine) {
      lines.push_back(line);
      line.clear();
    }
  }
  // With perLine 36 the lines hold 36, 36 and 24 characters.
  if (!line.empty())
    lines.push_back(line);
  return lines;
}
