// Placeholder behaviour for catalogue entries whose example is not written yet.
#pragma once

// Prints "example N is not built yet" to standard error and ends the process
// with status 2.
[[noreturn]] void exampleNotBuilt(int number);
