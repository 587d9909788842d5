// frame_times: a library for LD_PRELOAD that notes when a program begins a
// frame, for idle_cpu's step intervals. Every glClear call is timed on the
// monotonic clock (the clock of std::chrono::steady_clock) as it begins, and
// its time in nanoseconds written as a line to the file named by
// GLTOUR_FRAME_TIMES. The throttled examples clear once a frame, right after
// the step was found due, so these are the times of the steps, without the
// drawing that follows (whose length varies with the load) and without the
// way to the X server. The lines are buffered and reach the file when the
// program exits, so the timing costs the program next to nothing while it is
// measured.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

std::FILE* timesFile() {
  static std::FILE* const file = [] {
    const char* path = std::getenv("GLTOUR_FRAME_TIMES");
    return path != nullptr ? std::fopen(path, "w") : nullptr;
  }();
  return file;
}

} // namespace

extern "C" void glClear(GLbitfield mask) {
  static const auto clear = reinterpret_cast<void (*)(GLbitfield)>(dlsym(RTLD_NEXT, "glClear"));
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (std::FILE* file = timesFile())
    std::fprintf(file, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
  clear(mask);
}
