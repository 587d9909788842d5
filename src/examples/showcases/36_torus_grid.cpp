// Example 36: not written yet. Its catalogue line prints, and running it says so.
#include "common/not_built.h"
#include "launcher/examples.h"

int glut_main16(int /*argc*/, char** /*argv*/) { exampleNotBuilt(36); }
