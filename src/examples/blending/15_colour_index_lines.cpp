// Example 15: the two crossing lines of example 14, antialiased in a
// colour-index window.
//
// In colour-index mode there is no alpha to blend with: a smoothed line instead
// changes the low four bits of its index by the pixel's coverage. So each line
// starts a ramp of 16 map entries that runs from the background (black) to its
// full colour, 32 to 47 for green and 48 to 63 for blue, and the clear index
// 32 is black.
// Not every display offers a colour-index window (Mesa offers none): the
// example asks first and ends with a message when there is no such window.
// Keys: r or R turns the lines by 20 degrees; ESC, q or Q end the example.
#include "common/crossing_lines.h"
#include "common/exit_key_handler.h"
#include "common/ortho2d_reshape.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

float rotAngle = 0.0f;

constexpr int rampSize = 16;
constexpr GLint greenRamp = 32;
constexpr GLint blueRamp = 48;

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  drawCrossingLines(
      rotAngle, [] { glIndexi(greenRamp); }, [] { glIndexi(blueRamp); });
  glFlush();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'r':
  case 'R':
    rotAngle = turnedLineAngle(rotAngle, 20.0f);
    glutPostRedisplay();
    break;
  default: break;
  }
}

} // namespace

int main64(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_INDEX | GLUT_SINGLE);
  glutInitWindowSize(200, 200);
  // freeglut cannot create a window the display cannot give and ends the
  // process with an internal error; ask first and say plainly what is missing.
  if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) {
    std::fprintf(stderr, "%s: this display offers no colour-index window, which example 15 needs\n",
                 argv[0]);
    std::exit(1);
  }
  glutCreateWindow(argv[0]);

  for (int i = 0; i < rampSize; ++i) {
    const auto level = static_cast<GLfloat>(static_cast<double>(i) / rampSize);
    glutSetColor(greenRamp + i, 0.0f, level, 0.0f);
    glutSetColor(blueRamp + i, 0.0f, 0.0f, level);
  }
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
  glLineWidth(1.5f);
  glClearIndex(static_cast<GLfloat>(greenRamp));

  glutReshapeFunc(ortho2DReshapeHalfExtent1);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
