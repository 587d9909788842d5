/*
 * Ends the process through std::exit, so registered exit handlers still run.
 */
#include "exit_key_handler.h"

#include <cstdlib>

void exitKeyHandler(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
}
