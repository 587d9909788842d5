// Example 10: a torus lit by a positional light that circles it.
//
// The light's position is given in the coordinates of a frame turned by `spin`
// about the x axis, so GL transforms it by that rotation into eye coordinates:
// turning the frame moves the light on a circle of radius 1.5 around the torus,
// while the torus itself, drawn after the frame is popped, stays still. A small
// unlit yellow sphere marks where the light is.
// Mouse: a left click turns the light by 30 degrees.
// Keys: c or C switches a continuous turn of 5 degrees per step on and off, at
// most one step every 55 ms; h or ? prints the help; ESC, q or Q end it.
#include "common/exit_key_handler.h"
#include "common/field_of_view_reshape.h"
#include "common/idle_wait.h"
#include "common/state_words.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

int spin = 0;
bool continuous = false;

constexpr int clickTurn = 30;
constexpr int continuousTurn = 5;
constexpr int continuousDelay = 55;

void display() {
  constexpr GLfloat position[] = {0.0f, 0.0f, 1.5f, 1.0f};

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -5.0f);

  glPushMatrix();
  glRotated(static_cast<GLdouble>(spin), 1.0, 0.0, 0.0);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  // The marker sits at the light's position and takes its colour unlit.
  glTranslated(0.0, 0.0, 1.5);
  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 0.0f);
  glutSolidSphere(0.1, 10, 10);
  glEnable(GL_LIGHTING);
  glPopMatrix();

  glutSolidTorus(0.275, 0.85, 18, 25);
  glPopMatrix();
  glutSwapBuffers();
}

void reshape(int w, int h) {
  fieldOfViewReshape(w, h, 40.0);
}

void mouse(int button, int state, int /*x*/, int /*y*/) {
  if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) {
    spin = (spin + clickTurn) % 360;
    glutPostRedisplay();
  }
}

// Draws at once instead of posting a redisplay: the throttle already paces the
// frames, one per due step. Between steps it sleeps until the next or input.
// While the window is hidden the light goes on turning, undrawn.
void continuousStep() {
  if (!idleStepDue(continuousDelay))
    return;
  spin = (spin + continuousTurn) % 360;
  if (windowShown())
    display();
}

void printHelp() {
  std::printf(" h/? - this help\n");
  std::printf(" c/C - toggle continuous = %s\n", trueFalse(continuous));
  std::printf(" left mouse click moves light source\n");
  std::printf(" ESC/q - exit\n");
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 'c':
  case 'C':
    continuous = !continuous;
    std::printf("c - continuous = %s\n", trueFalse(continuous));
    glutIdleFunc(continuous ? continuousStep : nullptr);
    break;
  default: break;
  }
}

} // namespace

int main56(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.2f, 0.2f, 0.2f, 0.0f);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMouseFunc(mouse);
  glutKeyboardFunc(keyboard);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
