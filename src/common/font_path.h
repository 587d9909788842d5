// Where the font examples find the font files they are given by name.
//
// A name with a '/' in it is a path and is used as given. Any other name is
// looked for, in this order:
//   1. in the working directory;
//   2. in each directory of the environment variable GLTOUR_FONT_PATH, a
//      colon-separated list in which empty entries are ignored;
//   3. among the fonts that belong to the program: <program dir>/fonts (the
//      build tree, beside build/gltour) and <program dir>/<installed font
//      directory> (share/gltour/fonts of an installed prefix, seen from bin/).
// The first readable file found is the one to open. When none is found, the
// name comes back unchanged: opening it then fails just as it would have in the
// working directory, and the example's message names the font as the user gave
// it.
#pragma once

#include <string>

// The file to open for the font `name`, searched for as above with this
// process's GLTOUR_FONT_PATH and its own executable (/proc/self/exe).
std::string findFontFile(const char* name);

// The same search with the font path (null when the variable is unset) and the
// program's executable file given; an empty programFile skips step 3.
std::string findFontFileIn(const std::string& name, const char* fontPath,
                           const std::string& programFile);
