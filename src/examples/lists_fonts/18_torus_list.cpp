// Example 18: a torus compiled once into a display list and replayed.
//
// The sines and cosines of the torus are worked out a single time, while the
// list is compiled; every redraw only calls the list. The keys turn the torus
// by multiplying the modelview matrix itself, so the turns pile up there and
// no angle is kept anywhere: a reshape, which loads a fresh viewing matrix,
// forgets them just as `i` does.
// Keys: x or X turn 30 degrees about the x axis, y or Y about the y axis,
// i or I back to the starting view; ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "launcher/examples.h"
#include "torus_geometry.h"

#include <GL/freeglut.h>

namespace {

GLuint torusList = 0;

void compileTorus() {
  for (const auto& strip : torusQuadStrips()) {
    glBegin(GL_QUAD_STRIP);
    for (const TorusVertex& v : strip)
      glVertex3f(v.x, v.y, v.z);
    glEnd();
  }
}

void lookFromFront() {
  glLoadIdentity();
  gluLookAt(0.0, 0.0, 10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  glCallList(torusList);
  glFlush();
}

void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30.0, static_cast<GLdouble>(w) / static_cast<GLdouble>(h), 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  lookFromFront();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
  case 'x':
  case 'X':
    glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
    glutPostRedisplay();
    break;
  case 'y':
  case 'Y':
    glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
    glutPostRedisplay();
    break;
  case 'i':
  case 'I':
    lookFromFront();
    glutPostRedisplay();
    break;
  default: exitKeyHandler(key, 0, 0);
  }
}

} // namespace

int main71(int argc, char** argv) {
  glutInitWindowSize(200, 200);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutCreateWindow(argv[0]);

  torusList = glGenLists(1);
  glNewList(torusList, GL_COMPILE);
  compileTorus();
  glEndList();
  glShadeModel(GL_FLAT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
