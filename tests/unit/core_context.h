// Windows with a GL 3.3 context of either profile on the test process's
// Xvfb, beside txf_fixture's window with GLUT's default context, and the
// context's debug output (GL_KHR_debug) collected so that a test fails on any
// error or warning a call raised. Include it before any other GL header: it
// brings in libepoxy, through which the tests call GL as the renderer does.
#pragma once

#include <epoxy/gl.h>
#include <epoxy/glx.h>
// Xlib's macros that GoogleTest's names clash with; no test needs them.
#undef None
#undef Bool

#include "txf_fixture.h"
#include "txf_no_context.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace core_context {

enum class Profile { core, compatibility };

constexpr int windowSize = 400;

// The debug messages of every context here since the last clear: errors and
// warnings of any kind, not the notifications drivers send about what they do.
inline std::vector<std::string>& messages() {
  static std::vector<std::string> collected;
  return collected;
}

inline void GLAPIENTRY collect(GLenum, GLenum type, GLuint id, GLenum severity, GLsizei length,
                               const GLchar* message, const void*) {
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION || type == GL_DEBUG_TYPE_PUSH_GROUP ||
      type == GL_DEBUG_TYPE_POP_GROUP || type == GL_DEBUG_TYPE_MARKER)
    return;
  char head[64];
  std::snprintf(head, sizeof head, "type 0x%x, id %u: ", type, id);
  messages().push_back(head + std::string(message, length < 0 ? std::strlen(message)
                                                              : static_cast<std::size_t>(length)));
}

// Makes current a windowSize square, double-buffered window whose context is
// a 3.3 debug context of `profile`, with its debug messages reported as the
// calls raise them. The first call for a profile makes the window, later ones
// reuse it.
inline void useWindow(Profile profile) {
  static int windows[2] = {};
  int& window = windows[profile == Profile::core ? 0 : 1];
  if (window) {
    glutSetWindow(window);
    return;
  }
  txf_fixture::useGlWindow(windowSize, windowSize); // GLUT set up, its default context first
  glutInitContextVersion(3, 3);
  glutInitContextProfile(profile == Profile::core ? GLUT_CORE_PROFILE : GLUT_COMPATIBILITY_PROFILE);
  glutInitContextFlags(GLUT_DEBUG);
  glutInitWindowSize(windowSize, windowSize);
  window = glutCreateWindow(profile == Profile::core ? "core" : "compatibility");
  // Later windows get GLUT's default context again.
  glutInitContextVersion(1, 0);
  glutInitContextProfile(0);
  glutInitContextFlags(0);
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(collect, nullptr);
}

using txf_fixture::NoCurrentContext;

// The back buffer cleared to `background` (alpha 0), drawn to and read from,
// with a viewport of the whole window.
inline void clear(harness::Rgb background) {
  txf_fixture::clearBackBuffer(windowSize, windowSize, background);
}

// Column-major matrices, as GL takes them.
struct Matrix {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float* data() const { return m; }
};

// Window pixels with the origin at the lower left, then moved by (x, y) and
// scaled by `scale`: what glOrtho, glTranslatef and glScalef make.
inline Matrix pixelView(float x = 0, float y = 0, float scale = 1) {
  Matrix p;
  p.m[0] = 2.0f * scale / windowSize;
  p.m[5] = 2.0f * scale / windowSize;
  p.m[10] = -1;
  p.m[12] = 2.0f * x / windowSize - 1;
  p.m[13] = 2.0f * y / windowSize - 1;
  return p;
}

// The back buffer's pixels (RGBA, bottom row first).
struct Picture {
  std::vector<GLubyte> rgba = std::vector<GLubyte>(4 * windowSize * windowSize);
  harness::Rgb at(int x, int y) const {
    const GLubyte* p = &rgba[4 * (static_cast<std::size_t>(y) * windowSize + x)];
    return {p[0], p[1], p[2]};
  }
};

inline Picture readPicture() {
  Picture picture;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, windowSize, windowSize, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
  return picture;
}

} // namespace core_context
