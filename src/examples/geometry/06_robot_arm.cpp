// Example 6: a two-segment robot arm, built from a hierarchy of modelling
// transformations.
//
// Each joint is a rotation about a pivot: move the pivot to the origin, rotate,
// move back. The elbow's transformations are applied on top of the shoulder's,
// so the forearm follows the upper arm wherever the shoulder turns it. Each
// segment is a unit cube scaled to a 2 x 0.4 bar inside its own push/pop, so
// the scaling does not reach the next joint.
//
// Keys: s / S  shoulder +5 / -5 degrees     e / E  elbow +5 / -5 degrees
//       r, R  reset       h, ?  help       ESC, q, Q  exit
#include "common/angle_step.h"
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace {

int shoulder = 0; // degrees about the z axis
int elbow = 0;    // degrees about the z axis, relative to the upper arm

void printHelp() {
  std::printf(" h/?   - this help\n");
  std::printf(" s/S   - rotate at shoulder (%d)\n", shoulder);
  std::printf(" e/E   - rotate at elbow (%d)\n", elbow);
  std::printf(" r/R   - reset.\n");
  std::printf(" ESC/q - exit.\n");
}

// One segment of the arm: a 2 x 0.4 wire bar centred on the current origin.
void drawSegment() {
  glPushMatrix();
  glScalef(2.0f, 0.4f, 1.0f);
  glutWireCube(1.0);
  glPopMatrix();
}

// The colour is never set: the arm is drawn in GL's initial colour, white.
void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glPushMatrix();

  glTranslatef(-1.0f, 0.0f, 0.0f); // the shoulder, at the upper arm's left end
  glRotatef(static_cast<GLfloat>(shoulder), 0.0f, 0.0f, 1.0f);
  glTranslatef(1.0f, 0.0f, 0.0f);
  drawSegment();

  glTranslatef(1.0f, 0.0f, 0.0f); // the elbow, at the upper arm's right end
  glRotatef(static_cast<GLfloat>(elbow), 0.0f, 0.0f, 1.0f);
  glTranslatef(1.0f, 0.0f, 0.0f);
  drawSegment();

  glPopMatrix();
  glutSwapBuffers();
}

void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(65.0, static_cast<GLdouble>(w) / static_cast<GLdouble>(h), 1.0, 20.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f);
}

void keyboard(unsigned char key, int x, int y) {
  switch (key) {
  case 'h':
  case '?': printHelp(); return;
  case 's': shoulder = stepAngle(shoulder, 5); break;
  case 'S': shoulder = stepAngle(shoulder, -5); break;
  case 'e': elbow = stepAngle(elbow, 5); break;
  case 'E': elbow = stepAngle(elbow, -5); break;
  case 'r':
  case 'R':
    shoulder = 0;
    elbow = 0;
    break;
  default: exitKeyHandler(key, x, y); return;
  }
  glutPostRedisplay();
}

} // namespace

int main37(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  printHelp();
  glutMainLoop();
  return 0;
}
