// What a text-drawing call put on the screen, two ways: the window's pixels,
// and the glyph quads GL was given (in order, through feedback mode), so that
// two ways of drawing a text can be compared.
#pragma once

#include "txf_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

namespace txf_drawing {

constexpr int windowSize = 128;

// A 2D view of the window in pixels, a cleared back buffer, white, and the
// font's texture bound with linear filtering and blending on.
inline void prepare(TxfFont& font) {
  txf_fixture::drawInPixels(font, windowSize, harness::colours::black, GL_LINEAR);
  glColor3f(1, 1, 1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The back buffer's pixels, bottom row first, as RGB bytes.
inline std::vector<GLubyte> picture() {
  std::vector<GLubyte> pixels(3 * windowSize * windowSize);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, windowSize, windowSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Pixels in which some channel differs by more than `tolerance`.
inline int differingPixels(const std::vector<GLubyte>& a, const std::vector<GLubyte>& b,
                           int tolerance) {
  int differing = 0;
  for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
    bool differs = false;
    for (std::size_t c = i; c < i + 3; ++c)
      differs = differs || std::abs(int(a[c]) - int(b[c])) > tolerance;
    differing += differs;
  }
  return differing;
}

inline int inkedPixels(const std::vector<GLubyte>& pixels) {
  return differingPixels(pixels, std::vector<GLubyte>(pixels.size(), 0), 32);
}

// One glyph quad as GL received it: its texture rectangle's lower-left
// corner, which names the glyph, and its lowest window position.
struct DrawnQuad {
  float s = 0, t = 0;
  float x = 0, y = 0;
};

inline std::ostream& operator<<(std::ostream& out, const DrawnQuad& q) {
  return out << "(s " << q.s << ", t " << q.t << " at " << q.x << ", " << q.y << ")";
}

// Same glyph, same place to within `positionTolerance` pixels.
inline bool same(const DrawnQuad& a, const DrawnQuad& b, float positionTolerance = 1e-3f) {
  return a.s == b.s && a.t == b.t && std::abs(a.x - b.x) <= positionTolerance &&
         std::abs(a.y - b.y) <= positionTolerance;
}

// The quads `draw` hands to GL, in order, read back in feedback mode with an
// unrotated view. GL may pass a quad on as one polygon or as two triangles;
// any three of a quad's corners hold its lowest s, t, x and y, so every
// polygon names its glyph and place, and the two halves of a quad, alike in
// both, are merged.
inline std::vector<DrawnQuad> drawnQuads(const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(1 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  EXPECT_GE(used, 0) << "feedback buffer too small";
  constexpr int vertexFloats = 11; // x y z, r g b a, s t r q
  std::vector<DrawnQuad> quads;
  for (GLint i = 0; i < used;) {
    const auto token = static_cast<GLenum>(buffer[i++]);
    if (token != GL_POLYGON_TOKEN) {
      ADD_FAILURE() << "unexpected feedback token " << token;
      break;
    }
    const int count = static_cast<int>(buffer[i++]);
    DrawnQuad q{1e9f, 1e9f, 1e9f, 1e9f};
    for (int v = 0; v < count; ++v, i += vertexFloats) {
      q.x = std::min(q.x, buffer[i]);
      q.y = std::min(q.y, buffer[i + 1]);
      q.s = std::min(q.s, buffer[i + 7]);
      q.t = std::min(q.t, buffer[i + 8]);
    }
    if (quads.empty() || !same(quads.back(), q))
      quads.push_back(q);
  }
  return quads;
}

} // namespace txf_drawing
