// gltour: one program, forty OpenGL examples. `gltour N [args...]` prints the
// catalogue line of example N and runs it with the remaining arguments.
#include "launcher.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

[[noreturn]] void outOfMemory() {
  std::printf("ERROR: MEMORY ALLOCATION FAILED!\n");
  std::exit(-1);
}

} // namespace

int main(int argc, char** argv) {
  // Line buffering keeps the examples' messages in step with what they do even
  // when standard output is a pipe or a file rather than a terminal.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  const char* path = argc > 0 && argv[0] ? argv[0] : "";
  const std::string_view name = baseName(path);
  // Kept for the life of the process: the banner and every example use it.
  char* programName = static_cast<char*>(std::malloc(name.size() + 1));
  if (!programName)
    outOfMemory();
  std::memcpy(programName, name.data(), name.size());
  programName[name.size()] = '\0';

  int number = 0;
  if (argc >= 2) {
    for (int i = 1; i < argc; ++i) {
      if (isHelpSwitch(argv[i])) {
        printBanner(stdout, programName);
        std::exit(0);
      }
    }
    number = exampleNumber(argv[1]);
  }

  // Deliberately never freed: the example may keep pointers into it until the
  // process ends.
  auto* arguments = new (std::nothrow) std::vector<char*>;
  if (!arguments)
    outOfMemory();
  try {
    *arguments = exampleArguments(argc, argv, programName);
  } catch (const std::bad_alloc&) {
    outOfMemory();
  }
  const int count = static_cast<int>(arguments->size()) - 1;

  if (printCatalogueLine(stdout, number))
    return catalogue[number - 1].entry(count, arguments->data());

  std::printf("ERROR: Unknown argument [%s]\n", argc >= 2 ? argv[1] : "NONE GIVEN");
  printBanner(stdout, programName);
  std::exit(1);
}
