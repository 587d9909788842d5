/*
 * Averages several slightly shifted renderings of a scene into one smoothed or depth-blurred
 * image. The accumulation loop calls back for each pass's projection; jitterPerspective turns an
 * angle into frustum sides for jitterFrustum, which gets its offset from jitterShift. The viewport
 * size is read back from OpenGL, so the shift follows the latest glViewport call.
 */
#include "jitter.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

FrustumBounds perspectiveBounds(double fovy, double aspect, double zNear) {
  const double half = fovy * 3.141592653589793 / 180.0 * 0.5;
  // Cosine over sine is the cotangent of the half angle: for fovy 90 and zNear 1, top is 1.
  const double top = zNear / (std::cos(half) / std::sin(half));
  const double right = top * aspect;
  return {-right, right, -top, top};
}

// With sides at -1 and 1, a width of 400 and pixdx 0.5, dx is -0.0025. The focus must be nonzero
// even without an eye offset, since 0 / 0 would make the shift NaN.
FrustumShift jitterShift(const FrustumBounds& bounds, double zNear, int viewportWidth,
                         int viewportHeight, double pixdx, double pixdy, double eyedx, double eyedy,
                         double focus) {
  const double width = std::max(viewportWidth, 1);
  const double height = std::max(viewportHeight, 1);
  // A pixel is (right - left) / width wide at the near plane. The eye offset is
  // scaled from the focus plane back to the near plane, so after the eye moves
  // by eyedx the focus plane is where it was.
  return {-(pixdx * (bounds.right - bounds.left) / width + eyedx * zNear / focus),
          -(pixdy * (bounds.top - bounds.bottom) / height + eyedy * zNear / focus)};
}

double viewportAspect(int width, int height) {
  return static_cast<double>(std::max(width, 1)) / static_cast<double>(std::max(height, 1));
}

void jitterFrustum(double left, double right, double bottom, double top, double zNear, double zFar,
                   double pixdx, double pixdy, double eyedx, double eyedy, double focus) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const FrustumShift shift = jitterShift({left, right, bottom, top}, zNear, viewport[2],
                                         viewport[3], pixdx, pixdy, eyedx, eyedy, focus);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(left + shift.dx, right + shift.dx, bottom + shift.dy, top + shift.dy, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Moving the eye by +eyedx means moving the scene by -eyedx.
  glTranslated(-eyedx, -eyedy, 0.0);
}

void jitterPerspective(double fovy, double aspect, double zNear, double zFar, double pixdx,
                       double pixdy, double eyedx, double eyedy, double focus) {
  const FrustumBounds b = perspectiveBounds(fovy, aspect, zNear);
  jitterFrustum(b.left, b.right, b.bottom, b.top, zNear, zFar, pixdx, pixdy, eyedx, eyedy, focus);
}

void accumulateJitteredFrame(JitterPassProjection project, void (*drawScene)()) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double aspect = viewportAspect(viewport[2], viewport[3]);
  // For eight entries this is 0.125, so the weights sum to 1 and brightness is kept.
  const GLfloat weight = 1.0f / static_cast<GLfloat>(jitterTable8.size());

  glClear(GL_ACCUM_BUFFER_BIT);
  for (const JitterOffset& offset : jitterTable8) {
    // Without this clear, a pass would add leftovers of the one before it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    project(offset, aspect);
    drawScene();
    glAccum(GL_ACCUM, weight);
  }
  glAccum(GL_RETURN, 1.0f);
}

void viewportReshape(int w, int h) {
  glViewport(0, 0, w, h);
}
