// Example 12: two three-quarter-opaque triangles whose overlap shows that
// blending depends on the order of drawing.
//
// With the blend function (source alpha, one minus source alpha) each triangle
// replaces 75 % of what is already there, so the one drawn second gives three
// quarters of the overlap's colour and the one drawn first only a quarter of
// the remaining quarter.
// Keys: t or T swaps the drawing order; h or ? prints the help; ESC, q or Q
// end the example.
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

int drawLeftFirst = 1;

void leftTriangle() {
  glBegin(GL_TRIANGLES);
  glColor4f(1.0f, 1.0f, 0.0f, 0.75f); // yellow
  glVertex3f(0.1f, 0.9f, 0.0f);
  glVertex3f(0.1f, 0.1f, 0.0f);
  glVertex3f(0.7f, 0.5f, 0.0f);
  glEnd();
}

void rightTriangle() {
  glBegin(GL_TRIANGLES);
  glColor4f(0.0f, 1.0f, 1.0f, 0.75f); // cyan
  glVertex3f(0.9f, 0.9f, 0.0f);
  glVertex3f(0.3f, 0.5f, 0.0f);
  glVertex3f(0.9f, 0.1f, 0.0f);
  glEnd();
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  if (drawLeftFirst) {
    leftTriangle();
    rightTriangle();
  } else {
    rightTriangle();
    leftTriangle();
  }
  glFlush();
}

// The unit square stays square and anchored at the lower-left corner. The
// projection matrix stays selected: the display adds no transformation.
void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (w <= h)
    gluOrtho2D(0.0, 1.0, 0.0, static_cast<GLdouble>(h) / static_cast<GLdouble>(w));
  else
    gluOrtho2D(0.0, static_cast<GLdouble>(w) / static_cast<GLdouble>(h), 0.0, 1.0);
}

const char* yesNo(int flag) {
  return flag ? "Yes" : "No";
}

void printHelp() {
  std::printf(" h/? - this help.\n");
  std::printf(" t   - toggle left first - now %s\n", yesNo(drawLeftFirst));
  std::printf(" ESC/q - exit.\n");
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
  case 27:
  case 'Q':
  case 'q': std::exit(0);
  case 'h':
  case '?': printHelp(); break;
  case 't':
  case 'T':
    drawLeftFirst = !drawLeftFirst;
    std::printf("t toggle left first - now %s\n", yesNo(drawLeftFirst));
    glutPostRedisplay();
    break;
  default: break;
  }
}

} // namespace

int main61(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(200, 200);
  glutCreateWindow(argv[0]);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glShadeModel(GL_FLAT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  printHelp();
  glutMainLoop();
  return 0;
}
