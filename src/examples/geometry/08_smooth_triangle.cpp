// Example 8: a smooth-shaded triangle.
//
// With GL_SMOOTH the colour given at each vertex is interpolated across the
// triangle, so a red, a green and a blue corner blend through the inside. The
// 2D projection gives the shorter side of the window 30 units and the longer
// side proportionally more, so the triangle keeps its shape and its size in
// pixels in any window, anchored at the bottom-left corner.
//
// Keys: ESC, q, Q  exit
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

namespace {

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex2f(5.0f, 5.0f);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex2f(25.0f, 5.0f);
  glColor3f(0.0f, 0.0f, 1.0f);
  glVertex2f(5.0f, 25.0f);
  glEnd();
  glFlush();
}

void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const GLdouble width = w;
  const GLdouble height = h;
  if (w <= h)
    gluOrtho2D(0.0, 30.0, 0.0, 30.0 * height / width);
  else
    gluOrtho2D(0.0, 30.0 * width / height, 0.0, 30.0);
  glMatrixMode(GL_MODELVIEW);
}

} // namespace

int main41(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_SMOOTH);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
