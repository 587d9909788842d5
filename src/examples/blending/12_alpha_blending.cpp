// Example 12: two three-quarter-opaque triangles whose overlap shows that
// blending depends on the order of drawing.
//
// With the blend function (source alpha, one minus source alpha) each triangle
// replaces 75 % of what is already there, so the one drawn second gives three
// quarters of the overlap's colour and the one drawn first only a quarter of
// the remaining quarter.
// Keys: t or T swaps the drawing order; h or ? prints the help; ESC, q or Q
// end the example.
#include "common/exit_key_handler.h"
#include "common/state_words.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

int drawLeftFirst = 1;

struct Triangle {
  GLfloat colour[4];
  GLfloat vertices[3][2];
};

constexpr Triangle leftTriangle = {{1.0f, 1.0f, 0.0f, 0.75f}, // yellow
                                   {{0.1f, 0.9f}, {0.1f, 0.1f}, {0.7f, 0.5f}}};
constexpr Triangle rightTriangle = {{0.0f, 1.0f, 1.0f, 0.75f}, // cyan
                                    {{0.9f, 0.9f}, {0.3f, 0.5f}, {0.9f, 0.1f}}};

void drawTriangle(const Triangle& triangle) {
  glBegin(GL_TRIANGLES);
  glColor4fv(triangle.colour);
  for (const auto& vertex : triangle.vertices)
    glVertex3f(vertex[0], vertex[1], 0.0f);
  glEnd();
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  if (drawLeftFirst) {
    drawTriangle(leftTriangle);
    drawTriangle(rightTriangle);
  } else {
    drawTriangle(rightTriangle);
    drawTriangle(leftTriangle);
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

void printHelp() {
  std::printf(" h/? - this help.\n");
  std::printf(" t   - toggle left first - now %s\n", yesNo(drawLeftFirst));
  std::printf(" ESC/q - exit.\n");
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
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
