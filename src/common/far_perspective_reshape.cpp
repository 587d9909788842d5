#include "far_perspective_reshape.h"

#include <GL/glu.h>

void farPerspectiveReshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, static_cast<GLdouble>(w) / static_cast<GLdouble>(h), 1.0, 30000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
