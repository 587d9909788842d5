// Example 19: a display list that moves the current matrix.
//
// The list draws one red triangle and then translates 1.5 units to the right;
// called ten times in a row it lines ten triangles up. The green line drawn
// afterwards starts where the last call left the matrix, which shows that the
// translations inside a list stay in effect after it returns. The display
// callback never resets the modelview matrix, so every redraw that follows no
// reshape (an exposure, say) starts 15 units further right than the one before.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

namespace {

GLuint triangleList = 0;

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  // The list sets its own colour: this green does not reach the triangles.
  glColor3f(0.0f, 1.0f, 0.0f);
  for (int i = 0; i < 10; ++i)
    glCallList(triangleList);
  glColor3f(0.0f, 1.0f, 0.0f);
  glBegin(GL_LINES);
  glVertex2f(0.0f, 0.5f);
  glVertex2f(15.0f, 0.5f);
  glEnd();
  glFlush();
}

void reshape(int w, int h) {
  const GLdouble width = w;
  const GLdouble height = h;
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (w <= h)
    gluOrtho2D(0.0, 2.0, -0.5 * height / width, 1.5 * height / width);
  else
    gluOrtho2D(0.0, 2.0 * width / height, -0.5, 1.5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

} // namespace

int main72(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(1000, 50);
  glutCreateWindow(argv[0]);

  triangleList = glGenLists(1);
  if (triangleList == 0) {
    std::printf("ERROR: glGenLists(1) FAILED!\n");
    std::exit(1);
  }
  glNewList(triangleList, GL_COMPILE);
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_TRIANGLES);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(1.0f, 0.0f);
  glVertex2f(0.0f, 1.0f);
  glEnd();
  glTranslatef(1.5f, 0.0f, 0.0f);
  glEndList();
  glShadeModel(GL_FLAT);

  glutReshapeFunc(reshape);
  glutKeyboardFunc(exitKeyHandler);
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
