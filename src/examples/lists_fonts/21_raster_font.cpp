// Example 21: not written yet. Its catalogue line prints, and running it says so.
#include "common/not_built.h"
#include "launcher/examples.h"

int main82(int /*argc*/, char** /*argv*/) { exampleNotBuilt(21); }
