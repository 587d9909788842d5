/*
 * Draws one sphere frame under the current matrices, for a double-buffered window.
 */
#include "solid_sphere_display.h"

#include <GL/freeglut.h>

void solidSphereDisplay() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSolidSphere(1.0, 20, 16);
  glutSwapBuffers();
}
