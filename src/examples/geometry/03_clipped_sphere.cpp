// Example 3: a wire sphere cut by two user clip planes.
//
// Clip planes are given in object coordinates and stored in eye coordinates,
// transformed by the modelview matrix current at glClipPlane. Both planes are
// set while only the step back along z is in effect, so in eye space they stay
// y >= 0 and x >= 0: only the upper right quarter of the sphere, as seen on the
// screen, survives. The later rotation turns the sphere, not the planes.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/perspective_reshape.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

namespace {

void display() {
  constexpr GLdouble keepUpperHalf[4] = {0.0, 1.0, 0.0, 0.0}; // y >= 0
  constexpr GLdouble keepRightHalf[4] = {1.0, 0.0, 0.0, 0.0}; // x >= 0

  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -5.0f);

  glClipPlane(GL_CLIP_PLANE0, keepUpperHalf);
  glEnable(GL_CLIP_PLANE0);
  glClipPlane(GL_CLIP_PLANE1, keepRightHalf);
  glEnable(GL_CLIP_PLANE1);

  // Poles on the screen's vertical axis.
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  glutWireSphere(1.0, 20, 16);
  glPopMatrix();
  glFlush();
}

} // namespace

int main35(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);

  glutDisplayFunc(display);
  glutReshapeFunc(perspectiveReshape);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
