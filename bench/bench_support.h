// What the drawing benchmarks share: the window they draw in, and a main that
// reports through a reporter of their own.
#pragma once

#include "xharness/harness.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace bench {

// The window: on the bench's X server (its own Xvfb when there is no
// display), double-buffered, viewed in window pixels, blending as coverage
// text is drawn and drawing white, for as long as the process lives.
inline void makeWindow(const char* name, int size) {
  if (!std::getenv("DISPLAY"))
    setenv("DISPLAY", harness::XServer::instance().displayName().c_str(), 1);
  int argc = 1;
  char program[64] = {};
  for (int i = 0; name[i] && i < 63; ++i)
    program[i] = name[i];
  char* argv[] = {program, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  glutInitWindowSize(size, size);
  glutCreateWindow(name);
  glViewport(0, 0, size, size);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, size, 0, size, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDrawBuffer(GL_BACK);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor3f(1, 1, 1);
}

// The run that stands for a benchmark in a report: its median when it was
// repeated, else its one run.
inline bool isReported(const benchmark::BenchmarkReporter::Run& run) {
  using Run = benchmark::BenchmarkReporter::Run;
  return (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") ||
         (run.run_type == Run::RT_Iteration && run.repetitions <= 1);
}

// Runs the benchmarks the command line asks for, reporting through
// `reporter`; what main returns.
inline int run(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

} // namespace bench
