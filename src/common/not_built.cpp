/*
 * Ends the process through std::exit, so the caller's local objects are not destroyed.
 */
#include "not_built.h"

#include <cstdio>
#include <cstdlib>

void exampleNotBuilt(int number) {
  std::fprintf(stderr, "example %d is not built yet\n", number);
  std::exit(2);
}
