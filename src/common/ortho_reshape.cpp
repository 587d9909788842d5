/*
 * Fits an orthographic box to the window through one shared routine; the two wrappers fix the half
 * extent because GLUT passes a reshape callback only width and height.
 */
#include "ortho_reshape.h"

#include <GL/gl.h>

void shorterSideOrtho(int w, int h, float halfExtent) {
  const float width = static_cast<float>(w);
  const float height = static_cast<float>(h);
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // For halfExtent 1.5 at 300 by 600, y spans -3 to 3.
  if (w <= h)
    glOrtho(-halfExtent, halfExtent, -halfExtent * height / width, halfExtent * height / width,
            -10.0, 10.0);
  else
    glOrtho(-halfExtent * width / height, halfExtent * width / height, -halfExtent, halfExtent,
            -10.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void orthoReshapeHalfExtent15(int w, int h) {
  shorterSideOrtho(w, h, 1.5f);
}

void orthoReshapeHalfExtent25(int w, int h) {
  shorterSideOrtho(w, h, 2.5f);
}
