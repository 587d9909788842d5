/*
 * Rebuilds the projection from the identity on every resize, so repeated calls do not accumulate.
 */
#include "field_of_view_reshape.h"

#include <GL/glu.h>

void fieldOfViewReshape(int w, int h, double fieldOfView, double zFar) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fieldOfView, static_cast<GLdouble>(w) / static_cast<GLdouble>(h), 1.0, zFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
