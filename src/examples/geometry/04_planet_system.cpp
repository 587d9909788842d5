// Example 4: a planet orbiting a sun, built from composed modelling
// transformations.
//
// The sun sits at the origin. The planet is placed by turning the whole frame by
// the year angle about the sun's y axis, stepping out 2 units along the turned
// x axis, and turning again by the day angle about the planet's own axis: read
// from the last call back to the first, the planet spins in place, is moved out
// to its orbit and is then carried round the sun.
//
// The idle callback draws the frames, held back by the frame throttle to one
// frame per `frameDelay` milliseconds; a frame that is not due draws nothing,
// whether the idle callback, a key or the window system asked for it. Between
// two frames the idle callback sleeps until the next is due or input arrives.
// While the window is hidden the orbit goes on, frame by frame, undrawn.
//
// Keys: t  animation on/off           + / -  shorter / longer frame delay
//       d / D  day forward / back      y / Y  year forward / back
//       s  solid or wire sun           h, ?  help       ESC, q, Q  exit
#include "common/angle_step.h"
#include "common/exit_key_handler.h"
#include "common/frame_delay.h"
#include "common/idle_wait.h"
#include "common/state_words.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace {

int year = 0; // orbit angle about the sun's y axis, degrees
int day = 0;  // rotation about the planet's own y axis, degrees
bool animate = true;
bool solidSun = true;

void printHelp() {
  std::printf(" t   = toggle animation (%s)\n", onOff(animate));
  std::printf(" +/- = increase/decrease animation speed.\n");
  std::printf("With animation off -\n");
  std::printf(" d/D = increase/decrease day\n");
  std::printf(" y/Y = increase/decrease year\n");
  std::printf(" s   = toggle solid sun. (%s)\n", onOff(solidSun));
}

void drawPlanetSystem() {
  glClear(GL_COLOR_BUFFER_BIT);
  glPushMatrix();

  glColor3f(1.0f, 1.0f, 0.0f);
  if (solidSun)
    glutSolidSphere(1.0, 20, 16);
  else
    glutWireSphere(1.0, 20, 16);

  glRotatef(static_cast<GLfloat>(year), 0.0f, 1.0f, 0.0f);
  glTranslatef(2.0f, 0.0f, 0.0f);
  glRotatef(static_cast<GLfloat>(day), 0.0f, 1.0f, 0.0f);
  glColor3f(0.75f, 0.0f, 0.75f);
  glutWireSphere(0.2, 10, 8);

  glPopMatrix();
  glutSwapBuffers();
}

// Display and idle callback alike. While the window is hidden the idle
// callback still takes the frames' steps, drawing nothing.
void planetFrame() {
  if (!delayedFrameDue())
    return;
  if (windowShown())
    drawPlanetSystem();
  if (animate) {
    day = stepAngle(day, 10);
    year = stepAngle(year, 5);
  }
}

// The frame, if one is due, then a sleep until the next one is.
void planetIdle() {
  planetFrame();
  sleepUntilDelayedFrameDue();
}

void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, static_cast<GLdouble>(w) / static_cast<GLdouble>(h), 1.0, 20.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void keyboard(unsigned char key, int x, int y) {
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case '+': shortenFrameDelay(); break;
  case '-': lengthenFrameDelay(); break;
  case 'd':
    day = stepAngle(day, 10);
    glutPostRedisplay();
    break;
  case 'D':
    day = stepAngle(day, -10);
    glutPostRedisplay();
    break;
  case 'y':
    year = stepAngle(year, 5);
    glutPostRedisplay();
    break;
  case 'Y':
    year = stepAngle(year, -5);
    glutPostRedisplay();
    break;
  case 's':
    solidSun = !solidSun;
    std::printf("s - toggle solid sun. (%s)\n", onOff(solidSun));
    // A running animation shows the change at its next frame anyway.
    if (!animate)
      glutPostRedisplay();
    break;
  case 't':
    animate = !animate;
    std::printf("t - toggle animation (%s)\n", onOff(animate));
    glutIdleFunc(animate ? planetIdle : nullptr);
    break;
  default: exitKeyHandler(key, x, y); break;
  }
}

} // namespace

int main36(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);
  printHelp();

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);

  glutDisplayFunc(planetFrame);
  glutIdleFunc(planetIdle);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  watchWindowVisibility();
  glutMainLoop();
  return 0;
}
