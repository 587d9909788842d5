// Example 20: not written yet. Its catalogue line prints, and running it says so.
#include "common/not_built.h"
#include "launcher/examples.h"

int main75(int /*argc*/, char** /*argv*/) { exampleNotBuilt(20); }
