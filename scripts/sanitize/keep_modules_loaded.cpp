// Linked into every executable of the sanitizer build: dlclose does nothing,
// so shared objects stay mapped until the process ends.
//
// The GL driver (libGLX_mesa and the DRI driver it loads) is opened with
// dlopen and closed again when the program's display connection goes, which
// for an example ended by its exit key happens in the exit handlers, before
// LeakSanitizer's check. The memory the driver never freed is then reported
// with "<unknown module>" frames, which no suppression can name. Kept loaded,
// those frames carry the driver's library names, and the suppressions file
// can match them without hiding anything of the project's.
#include <dlfcn.h>

extern "C" int dlclose(void*) {
  return 0;
}
