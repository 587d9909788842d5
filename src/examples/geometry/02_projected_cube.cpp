// Example 2: a wire cube seen through a perspective projection.
//
// The viewing transformation (a step back of five units) and the modelling
// transformation (the cube stretched to twice its height) are applied to the
// modelview matrix in every frame; the projection keeps an aspect ratio of 1.0
// whatever the window's shape, so a wide window stretches the cube sideways.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

namespace {

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f); // viewing: the eye five units in front
  glScalef(1.0f, 2.0f, 1.0f);      // modelling: twice as high as wide
  glutWireCube(1.0);
  glFlush();
}

void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A fixed aspect ratio of 1.0: the picture follows the window's shape.
  gluPerspective(60.0, 1.0, 1.5, 20.0);
  glMatrixMode(GL_MODELVIEW);
}

} // namespace

int main3(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
