/*
 * Fits a 2D view to the window: at 400 by 200, x spans -2 to 2 and y -1 to 1.
 */
#include "ortho2d_reshape.h"

#include <GL/glu.h>

void ortho2DReshapeHalfExtent1(int w, int h) {
  const float width = static_cast<float>(w);
  const float height = static_cast<float>(h);
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (w <= h)
    gluOrtho2D(-1.0, 1.0, -height / width, height / width);
  else
    gluOrtho2D(-width / height, width / height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
