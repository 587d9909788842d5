// gl_trace: a library for LD_PRELOAD that notes the GL and GLUT calls which
// carry the animated examples' state, each with the moment it was made, and
// passes every call on unchanged. It reads the state as each frame is drawn
// with it: the angles of glRotate, the offsets of glTranslatef, a light's
// position, the text of glutBitmapString; glClear begins a frame, and
// glutPostRedisplay marks the steps of the examples that post one per step
// (even while the window is hidden, when GLUT draws nothing).
//
// The file is named by GLTOUR_GL_TRACE; without it nothing is written. Each
// call is a line: the time in nanoseconds on the monotonic clock (that of
// std::chrono::steady_clock), the function's name, then its numbers
// (floats to nine significant digits, which read back exactly) or its text:
//
//   81234567890 glRotatef 42 0 0 1
//   81234589012 glutBitmapString fps=712
//
// glLightfv is noted only for GL_POSITION, with the light and its four
// numbers. The lines are buffered and reach the file when the program exits,
// so the tracing costs a program next to nothing while it runs.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

std::FILE* traceFile() {
  static std::FILE* const file = [] {
    const char* path = std::getenv("GLTOUR_GL_TRACE");
    std::FILE* f = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (f != nullptr)
      std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
    return f;
  }();
  return file;
}

long long now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The next definition of `name` after this library's: the real one.
template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

void glClear(GLbitfield mask) {
  static const auto next = real<void (*)(GLbitfield)>("glClear");
  if (std::FILE* f = traceFile())
    std::fprintf(f, "%lld glClear %u\n", now(), mask);
  next(mask);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  static const auto next = real<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glRotatef");
  if (std::FILE* f = traceFile())
    std::fprintf(f, "%lld glRotatef %.9g %.9g %.9g %.9g\n", now(), angle, x, y, z);
  next(angle, x, y, z);
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  static const auto next = real<void (*)(GLdouble, GLdouble, GLdouble, GLdouble)>("glRotated");
  if (std::FILE* f = traceFile())
    std::fprintf(f, "%lld glRotated %.17g %.17g %.17g %.17g\n", now(), angle, x, y, z);
  next(angle, x, y, z);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  static const auto next = real<void (*)(GLfloat, GLfloat, GLfloat)>("glTranslatef");
  if (std::FILE* f = traceFile())
    std::fprintf(f, "%lld glTranslatef %.9g %.9g %.9g\n", now(), x, y, z);
  next(x, y, z);
}

void glLightfv(GLenum light, GLenum name, const GLfloat* values) {
  static const auto next = real<void (*)(GLenum, GLenum, const GLfloat*)>("glLightfv");
  if (name == GL_POSITION)
    if (std::FILE* f = traceFile())
      std::fprintf(f, "%lld glLightfv %u %.9g %.9g %.9g %.9g\n", now(), light, values[0], values[1],
                   values[2], values[3]);
  next(light, name, values);
}

void glutPostRedisplay() {
  static const auto next = real<void (*)()>("glutPostRedisplay");
  if (std::FILE* f = traceFile())
    std::fprintf(f, "%lld glutPostRedisplay\n", now());
  next();
}

void glutBitmapString(void* font, const unsigned char* text) {
  static const auto next = real<void (*)(void*, const unsigned char*)>("glutBitmapString");
  if (std::FILE* f = traceFile())
    std::fprintf(f, "%lld glutBitmapString %s\n", now(), reinterpret_cast<const char*>(text));
  next(font, text);
}

} // extern "C"
