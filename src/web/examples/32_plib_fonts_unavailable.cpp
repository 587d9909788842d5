// Example 32 in the browser: PLIB's font library exists for the browser only
// as source code that cannot be had here (Debian ships it built for the
// machine), so the example says so and ends, as example 15 does on a display
// without colour-index windows.
#include "launcher/examples.h"

#include <cstdio>
#include <cstdlib>

int main82b(int /*argc*/, char** argv) {
  std::fprintf(
      stderr, "%s: PLIB's texture fonts are not available in the browser, which example 32 needs\n",
      argv[0]);
  std::exit(1);
}
