// Example 34: a Koch snowflake on a triangle placed with three mouse clicks.
//
// Each click (release of the left or right button) places the next corner; the
// fourth starts a new triangle. Once three corners are placed every side is
// drawn as a Koch curve of depth 4, and the arrow keys spin the figure about a
// point inside the triangle, one step of 30 degrees per throttled frame.
// The corners are kept with y growing upwards while the projection puts the
// origin at the top left, as the window reports the mouse, so every stored
// point is turned back into window coordinates when it is drawn.
// Keys: <- and -> spin, + and - make the spin faster and slower, r stops it,
// ESC, q or Q end the example. The mouse: left or right button places a corner.
#include "common/idle_wait.h"
#include "examples/showcases/koch_geometry.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float windowHeight = 480.0f; // height of the stored frame and of the projection
constexpr int kochDepth = 4;

int cornerCount = 0;
KochTriangle kochCorners{};
KochPoint pivot{};
int spinAngle = 0;
bool spinLeft = false;
bool spinRight = false;
int spinDelay = 100;

char overlayText[1024];

// Stored coordinates (y up) to the window frame of the projection (y down).
void windowVertex(KochPoint p) {
  glVertex2f(p.x, windowHeight - p.y);
}

void drawText(float x, float y, const char* text) {
  glRasterPos2f(x, y);
  for (const char* c = text; *c; ++c)
    glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, *c);
}

void drawLeafSegment(KochPoint p, KochPoint q) {
  glBegin(GL_LINES);
  glColor3f(0.0f, 1.0f, 0.0f);
  windowVertex(p);
  windowVertex(q);
  glEnd();
}

void drawKochSide(KochPoint p, KochPoint q, int depth) {
  subdivideKochSide(p, q, depth, drawLeafSegment);
}

void drawCorner(KochPoint p, float r, float g, float b) {
  glBegin(GL_POINTS);
  glColor3f(r, g, b);
  windowVertex(p);
  glEnd();
}

void drawOverlay() {
  // The first two lines tell by their colour how many corners are placed.
  constexpr float countColours[4][3] = {{1, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  glColor3fv(countColours[cornerCount]);
  if (cornerCount == 3) {
    drawText(20, 20, "Press <- or -> to rotate the object. 'r' to reset.");
    drawText(20, 40, "Keys +/- will increase/decrease the rotating speed.");
  } else {
    std::snprintf(overlayText, sizeof overlayText, "Presently have %d points.", cornerCount);
    drawText(20, 20, overlayText);
    drawText(20, 40, "Move, and click mouse to get next point.");
  }
  glColor3f(1.0f, 1.0f, 1.0f);
  std::snprintf(overlayText, sizeof overlayText, "Press Esc to exit. ENJOY ^_^ (%d)", cornerCount);
  drawText(20, 60, overlayText);
}

// Turns the modelview about the pivot by this frame's angle, then moves the
// angle on for the next frame. With y pointing down on the screen a positive
// angle turns clockwise, so left spins with the negative one.
void applySpin() {
  const float px = pivot.x, py = windowHeight - pivot.y;
  glLoadIdentity();
  glTranslatef(px, py, 0.0f);
  glRotatef(spinLeft ? -static_cast<float>(spinAngle) : static_cast<float>(spinAngle), 0.0f, 0.0f,
            1.0f);
  glTranslatef(-px, -py, 0.0f);
  spinAngle = nextSpinAngle(spinAngle);
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  drawOverlay(); // before any spin, so the text never turns

  switch (cornerCount) {
  case 1:
    glPointSize(10.0f);
    drawCorner(kochCorners[0], 0.0f, 1.0f, 0.0f);
    break;
  case 2:
    drawCorner(kochCorners[0], 0.0f, 1.0f, 0.0f);
    drawCorner(kochCorners[1], 1.0f, 1.0f, 0.0f);
    break;
  case 3:
    if (spinLeft || spinRight)
      applySpin();
    drawKochSide(kochCorners[0], kochCorners[1], kochDepth);
    drawKochSide(kochCorners[1], kochCorners[2], kochDepth);
    drawKochSide(kochCorners[2], kochCorners[0], kochDepth);
    break;
  default: break;
  }
  glutSwapBuffers();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
  case 27:
  case 'q':
  case 'Q': std::exit(0);
  case '+':
    if (spinDelay > 0)
      --spinDelay;
    break;
  case '-': ++spinDelay; break;
  case 'r': spinLeft = spinRight = false; break;
  default: break;
  }
}

void mouse(int button, int state, int x, int y) {
  if (state != GLUT_UP || (button != GLUT_LEFT_BUTTON && button != GLUT_RIGHT_BUTTON))
    return;
  cornerCount = cornerCount == 3 ? 1 : cornerCount + 1;
  kochCorners[cornerCount - 1] = {static_cast<float>(x), windowHeight - static_cast<float>(y)};
  if (cornerCount < 3) {
    spinLeft = spinRight = false;
  } else {
    orderCorners(kochCorners);
    pivot = spinPivot(kochCorners);
  }
  std::printf("pos x:%d, y: %d PG: %d!\n", x, y, cornerCount);
  glutPostRedisplay();
}

void special(int key, int /*x*/, int /*y*/) {
  if (key == GLUT_KEY_LEFT) {
    spinRight = false;
    spinLeft = true;
  } else if (key == GLUT_KEY_RIGHT) {
    spinLeft = false;
    spinRight = true;
  }
}

// Between steps, and at a step with no spin to show, the process sleeps until
// the next step or input. While the window is hidden GLUT drops the
// redisplays: the spin, which steps as its frames are drawn, waits for the
// window to show again.
void idle() {
  // A delay of 0 skips the throttle altogether: every idle call is a step.
  if (!idleStepDue(spinDelay))
    return;
  if (spinLeft || spinRight)
    glutPostRedisplay();
  else
    idlePause();
}

} // namespace

int main_Koch(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowPosition(200, 0);
  glutInitWindowSize(640, 480);
  glutCreateWindow("Rotatable Koch snowflake <Click mouse to form Tri>");

  // No reshape callback: the viewport follows the window while the projection
  // stays at one unit per pixel of the first 640 x 480 window.
  glutDisplayFunc(display);
  glutKeyboardFunc(keyboard);
  glutMouseFunc(mouse);
  glutSpecialFunc(special);
  glutIdleFunc(idle);
  watchWindowVisibility();

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glMatrixMode(GL_PROJECTION);
  gluOrtho2D(0, 640, 480, 0); // origin at the top left, y downwards, like the mouse
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glutSwapBuffers();
  glutMainLoop();
  return 0;
}
