// Example 14: two crossing lines drawn antialiased in RGBA mode.
//
// With GL_LINE_SMOOTH each fragment of a line gets an alpha that says how much
// of the pixel the line covers, and blending with (source alpha, one minus
// source alpha) turns that coverage into a soft edge. The line widths the
// implementation supports are printed at start.
// Keys: a starts and stops the lines turning (one degree a step, in opposite
// directions); + and - shorten and lengthen the delay between steps (55 ms at
// first; 0 steps on every idle call); s stops; r turns them by 20 degrees;
// 2, 3 and 4 set widths of 3, 6 and 12; R resets the angle and the width and
// stops; h or ? prints the help; ESC, q or Q end the example.
#include "common/crossing_lines.h"
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/ortho2d_reshape.h"
#include "common/state_words.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

float rotAngle = 0.0f;
bool animating = false;
int stepDelay = 55;

constexpr GLfloat startWidth = 1.5f;

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  drawCrossingLines(
      rotAngle, [] { glColor3f(0.0f, 1.0f, 0.0f); }, [] { glColor3f(0.0f, 0.0f, 1.0f); });
  glFlush();
}

// Draws at once rather than posting a redisplay, at most once per stepDelay ms
// (every call when the delay is 0), sleeping in between until the next step or
// input. While the window is hidden the lines go on turning, undrawn.
void animate() {
  if (!idleStepDue(stepDelay))
    return;
  rotAngle = turnedLineAngle(rotAngle, 1.0f);
  if (windowShown())
    display();
}

void stopAnimation() {
  glutIdleFunc(nullptr);
  animating = false;
}

void printHelp() {
  std::printf(" h/?   - this help.\n");
  std::printf(" a     - toggle animation. (%s)\n", onOff(animating));
  std::printf(" +/-   - increase/decrease animation speed\n");
  std::printf(" s     - stop animation.\n");
  std::printf(" r     - increase rotAngle %0.2f\n", rotAngle);
  std::printf(" 2/3/4 - set line width 3, 6, 12 resp.\n");
  std::printf(" R     - reset.\n");
  std::printf(" ESC/q - quit.\n");
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 'a':
    animating = !animating;
    glutIdleFunc(animating ? animate : nullptr);
    std::printf("a - toggle animation. (%s)\n", onOff(animating));
    break;
  case 's':
    stopAnimation();
    std::printf("s - stop animation.\n");
    break;
  case 'r':
    rotAngle = turnedLineAngle(rotAngle, 20.0f);
    std::printf("r - increase rotAngle %0.1f\n", rotAngle);
    glutPostRedisplay();
    break;
  case 'R':
    rotAngle = 0.0f;
    glLineWidth(startWidth);
    stopAnimation();
    glutPostRedisplay();
    break;
  case '2':
    glLineWidth(3.0f);
    glutPostRedisplay();
    break;
  case '3':
    glLineWidth(6.0f);
    glutPostRedisplay();
    break;
  case '4':
    glLineWidth(12.0f);
    glutPostRedisplay();
    break;
  case '+':
    if (stepDelay != 0)
      --stepDelay;
    break;
  case '-': ++stepDelay; break;
  default: break;
  }
}

} // namespace

int main63(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(200, 200);
  glutCreateWindow(argv[0]);

  GLfloat granularity = 0.0f;
  glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &granularity);
  std::printf("GL_LINE_WIDTH_GRANULARITY value is %3.1f\n", granularity);
  GLfloat range[2] = {0.0f, 0.0f};
  glGetFloatv(GL_LINE_WIDTH_RANGE, range);
  std::printf("GL_LINE_WIDTH_RANGE values are %3.1f %3.1f\n", range[0], range[1]);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
  glLineWidth(startWidth);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

  glutReshapeFunc(ortho2DReshapeHalfExtent1);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
