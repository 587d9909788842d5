// Example 5: a flat-coloured triangle turning about the vertical axis in a
// double-buffered, depth-buffered window.
//
// The idle callback draws continuously, so the keys only change state and the
// next frame shows it. The frame throttle keeps the turn at one degree per
// `frameDelay` milliseconds; a frame that is not due draws nothing, whoever
// asked for it. Between two frames the idle callback sleeps until the next is
// due or input arrives. While the window is hidden the triangle goes on
// turning, frame by frame, undrawn.
//
// Keys: F1 / F2 / F3  red / green / blue     r  white again
//       + / -  shorter / longer frame delay   h, ?  help     ESC, q, Q  exit
#include "common/exit_key_handler.h"
#include "common/frame_delay.h"
#include "common/idle_wait.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace {

float angle = 0.0f; // degrees about the y axis; one more per frame drawn, never wrapped
float red = 1.0f;
float green = 1.0f;
float blue = 1.0f;

void printHelp() {
  std::printf(" h/? - this help\n");
  std::printf(" F1  - set RED\n");
  std::printf(" F2  - set GREEN\n");
  std::printf(" F3  - set BLUE\n");
  std::printf(" r   - reset WHITE\n");
  std::printf(" +/- - increase/decrease rotation speed.\n");
  std::printf(" ESC - exit.\n");
}

void drawTriangle() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glRotatef(angle, 0.0f, 1.0f, 0.0f);
  glColor3f(red, green, blue);
  glBegin(GL_TRIANGLES);
  glVertex3f(-0.5f, -0.5f, 0.0f);
  glVertex3f(0.5f, 0.0f, 0.0f);
  glVertex3f(0.0f, 0.5f, 0.0f);
  glEnd();
  glPopMatrix();
  glutSwapBuffers();
}

// Display and idle callback alike. While the window is hidden the idle
// callback still takes the frames' turns, drawing nothing.
void triangleFrame() {
  if (!delayedFrameDue())
    return;
  if (windowShown())
    drawTriangle();
  angle += 1.0f;
}

// The frame, if one is due, then a sleep until the next one is.
void triangleIdle() {
  triangleFrame();
  sleepUntilDelayedFrameDue();
}

void reshape(int w, int h) {
  // A window with no height still gets a usable aspect ratio.
  if (h == 0)
    h = 1;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(0, 0, w, h);
  gluPerspective(45.0, aspect, 1.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0);
}

void setColour(float r, float g, float b) {
  red = r;
  green = g;
  blue = b;
}

void keyboard(unsigned char key, int x, int y) {
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case '+': shortenFrameDelay(); break;
  case '-': lengthenFrameDelay(); break;
  case 'r': setColour(1.0f, 1.0f, 1.0f); break;
  default: exitKeyHandler(key, x, y); break;
  }
}

void specialKey(int key, int /*x*/, int /*y*/) {
  switch (key) {
  case GLUT_KEY_F1: setColour(1.0f, 0.0f, 0.0f); break;
  case GLUT_KEY_F2: setColour(0.0f, 1.0f, 0.0f); break;
  case GLUT_KEY_F3: setColour(0.0f, 0.0f, 1.0f); break;
  default: break;
  }
}

} // namespace

int main_dbl_tris(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowPosition(100, 100);
  glutInitWindowSize(320, 320);
  glutCreateWindow("GLUT Tutorial - Zelvane");

  glutDisplayFunc(triangleFrame);
  glutIdleFunc(triangleIdle);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutSpecialFunc(specialKey);
  watchWindowVisibility();

  // The clear colour and shade model keep their defaults: black, smooth.
  glEnable(GL_DEPTH_TEST);
  printHelp();
  glutMainLoop();
  return 0;
}
