// Example 35: a scene seen through a polar viewing transformation.
//
// A lit torus, coloured axes and a wire globe with labelled poles sit at a
// fixed distance in front of the eye and are turned by three angles: azimuth
// about the scene's own z (pole) axis, incidence tilting that axis towards or
// away from the viewer, and twist about the line of sight. A text overlay in
// window coordinates lists the controls and the current angles. All console
// output goes through the console log (standard output and "tempogl.txt").
// The mouse: drag with the left button for azimuth (Shift+left or the middle
// button for incidence), the right button for twist; the wheel moves the near
// and far planes together. Keys: R or r reset the view, F1 prints the help,
// ESC, q or Q end the example.
#include "common/console_log.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const char* helpProgramName = "";
float nearPlane = 2.5f;
float farPlane = 7.0f;
float eyeDistance = 4.75f;
float azimuth = 0.0f;
float incidence = 0.0f;
float twist = 0.0f;
int dragAction = 0; // 0 azimuth, 1 incidence, 2 twist, 3 nothing
double lastMouseX = 0.0;
double lastMouseY = 0.0;
int minWindowSide = 0;
void* overlayFont = GLUT_BITMAP_9_BY_15;

char overlayText[128];

constexpr int dragAzimuth = 0, dragIncidence = 1, dragTwist = 2, dragNothing = 3;
constexpr int wheelAway = 3,
              wheelTowards = 4; // how GLUT reports wheel steps without a wheel callback

// The part of `path` after its last '/' or '\\'; the whole path when there is
// no such character or nothing follows it.
const char* baseName(const char* path) {
  const std::string_view text(path);
  const auto slash = text.find_last_of("/\\");
  if (slash == std::string_view::npos || slash + 1 == text.size())
    return path;
  return path + slash + 1;
}

void printHelp() {
  logPrintf("%s: combine modeling transformations to \n"
            "view objects as though encased in a glass ball\n"
            "Axes: X - red, Y - green, Z - blue\n"
            "a key               - toggle animation\n"
            "Left Mousebutton    - change azimuth angle\n"
            "Middle Mousebutton  - change incidence angle\n"
            "Right Mousebutton   - change the twist angle\n"
            "R key               - reset incidence, azimuth, and twist angles\n"
            "F1 Key              - print Help information\n"
            "Escape key          - exit the program\n",
            helpProgramName);
}

void resetView() {
  nearPlane = 2.5f;
  farPlane = 7.0f;
  eyeDistance = 4.75f;
  twist = incidence = azimuth = 0.0f;
}

// Keeps the scene centred between the planes.
void centreEyeDistance() {
  eyeDistance = nearPlane + (farPlane - nearPlane) * 0.5f;
}

void drawBitmapString(const char* text) {
  for (const char* c = text; *c; ++c)
    glutBitmapCharacter(overlayFont, *c);
}

// Read from right to left: the scene is turned about its pole axis, the axis
// is tilted, the whole view is turned about the line of sight, and the result
// is pushed away from the eye.
void applyPolarView() {
  glTranslatef(0.0f, 0.0f, -eyeDistance);
  glRotatef(-twist, 0.0f, 0.0f, 1.0f);
  glRotatef(-incidence, 1.0f, 0.0f, 0.0f);
  glRotatef(-azimuth, 0.0f, 0.0f, 1.0f);
}

void drawAxisLine(float x, float y, float z, float dx, float dy, float dz) {
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 1.0f);
  glLineWidth(2.5f);
  glPushMatrix();
  glTranslatef(x, y, z);
  glBegin(GL_LINES);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(dx, dy, dz);
  glEnd();
  glPopMatrix();
  glPopAttrib();
}

// Axes reaching half the window's shorter side in scene units: far beyond the
// view volume, so they run to its edge.
void drawLongAxes() {
  const double s = minWindowSide * 0.5;
  glBegin(GL_LINES);
  glColor3d(1.0, 0.0, 0.0);
  glVertex3d(0.0, 0.0, 0.0);
  glVertex3d(s, 0.0, 0.0);
  glColor3d(0.0, 1.0, 0.0);
  glVertex3d(0.0, 0.0, 0.0);
  glVertex3d(0.0, s, 0.0);
  glColor3d(0.0, 0.0, 1.0);
  glVertex3d(0.0, 0.0, 0.0);
  glVertex3d(0.0, 0.0, s);
  glEnd();
}

void drawAxes() {
  struct Axis {
    float colour[3];
    float tip[3], left[3], right[3];
  };
  constexpr Axis axes[3] = {
      {{1, 0, 0}, {1.5f, 0, 0}, {1.35f, -0.05f, 0}, {1.35f, 0.05f, 0}},
      {{0, 1, 0}, {0, 1.5f, 0}, {-0.05f, 1.35f, 0}, {0.05f, 1.35f, 0}},
      {{0, 0, 1}, {0, 0, 1.5f}, {-0.05f, 0, 1.35f}, {0.05f, 0, 1.35f}},
  };
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
  glLineWidth(3.0f);
  glDisable(GL_LIGHTING);
  glBegin(GL_LINES);
  for (const Axis& a : axes) {
    glColor3fv(a.colour);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3fv(a.tip);
  }
  glEnd();
  glBegin(GL_TRIANGLES);
  for (const Axis& a : axes) {
    glColor3fv(a.colour);
    glVertex3fv(a.tip);
    glVertex3fv(a.left);
    glVertex3fv(a.right);
  }
  glEnd();
  glPopAttrib();
}

void drawOverlayLine(int y, const char* text) {
  glRasterPos3f(10.0f, static_cast<float>(y), 0.0f);
  drawBitmapString(text);
}

void drawAngleLine(int y, const char* format, float angle) {
  std::snprintf(overlayText, sizeof overlayText, format, static_cast<int>(angle));
  drawOverlayLine(y, overlayText);
}

// Text in window pixels, origin at the bottom left, in front of the scene.
void drawOverlay() {
  const int h = glutBitmapHeight(overlayFont);
  const int W = glutGet(GLUT_WINDOW_WIDTH), H = glutGet(GLUT_WINDOW_HEIGHT);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-0.5, W - 0.5, -0.5, H - 0.5, -1.0, 1.0);
  glPushAttrib(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glColor3f(1.0f, 1.0f, 0.0f);
  drawOverlayLine(H - 15, "left mouse - change azimuth");
  drawOverlayLine(H - (h + 15), "middle mouse - change incidence");
  drawOverlayLine(H - (2 * h + 15), "right mouse - change twist");
  drawOverlayLine(H - (3 * h + 15), "R key - reset view");
  drawAngleLine(2 * h + 15, "azimuth   is %4d", azimuth);
  drawAngleLine(h + 15, "incidence is %4d", incidence);
  drawAngleLine(15, "Twist     is %4d", twist);
  glPopAttrib();
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void display() {
  constexpr GLfloat lightPosition[4] = {1.0f, 1.0f, 1.0f, 0.0f};

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  // Set under the identity modelview: the light stays fixed to the viewer.
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  applyPolarView();
  glEnable(GL_LIGHTING);

  glPushMatrix();
  glRotatef(60.0f, 1.0f, 0.0f, 0.0f);
  glutSolidTorus(0.3, 0.6, 15, 15);
  glDisable(GL_LIGHTING);
  drawAxisLine(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  glPopMatrix();

  drawLongAxes();
  drawAxes();

  glColor3f(0.3f, 0.8f, 0.8f);
  glutWireSphere(1.5, 15, 15);

  glColor3f(1.0f, 0.0f, 0.0f);
  glRasterPos3f(0.0f, 0.0f, -1.6f);
  drawBitmapString("South Pole");
  glRasterPos3f(0.0f, 0.0f, 1.55f);
  drawBitmapString("North Pole");

  glPopMatrix();
  drawOverlay();
  glutSwapBuffers();
}

// The projection is built here only: plane changes from the wheel or the reset
// key take effect at the next reshape.
void reshape(int width, int height) {
  minWindowSide = std::min(width, height);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(47.0, static_cast<double>(width) / height, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
}

void mouse(int button, int state, int x, int y) {
  if (state == GLUT_UP) {
    dragAction = dragNothing;
    return;
  }
  switch (button) {
  case GLUT_LEFT_BUTTON:
    dragAction = glutGetModifiers() == GLUT_ACTIVE_SHIFT ? dragIncidence : dragAzimuth;
    break;
  case GLUT_MIDDLE_BUTTON: dragAction = dragIncidence; break;
  case GLUT_RIGHT_BUTTON: dragAction = dragTwist; break;
  case wheelAway:
  case wheelTowards: {
    const float step = button == wheelAway ? 0.1f : -0.1f;
    nearPlane += step;
    farPlane += step;
    dragAction = dragNothing;
    centreEyeDistance();
    glutPostRedisplay();
    break;
  }
  default:
    logPrintf("Uncased event: button %d, state %d\n", button, state);
    dragAction = dragNothing;
    break;
  }
  lastMouseX = x;
  lastMouseY = y;
}

// One pixel of mouse travel is one degree.
void motion(int x, int y) {
  const double dx = x - lastMouseX, dy = y - lastMouseY;
  switch (dragAction) {
  case dragAzimuth: azimuth += static_cast<float>(dx); break;
  case dragIncidence: incidence -= static_cast<float>(dy); break; // moving the mouse up raises it
  case dragTwist: twist = static_cast<float>(std::fmod(twist + dx, 360.0)); break;
  default: break;
  }
  lastMouseX = x;
  lastMouseY = y;
  glutPostRedisplay();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
  case 27:
  case 'q':
  case 'Q': std::exit(0);
  case 'R':
  case 'r':
    resetView();
    glutPostRedisplay();
    break;
  default: break;
  }
}

void special(int key, int /*x*/, int /*y*/) {
  if (key == GLUT_KEY_F1)
    printHelp();
}

} // namespace

int main_polar(int argc, char** argv) {
  helpProgramName = baseName(argv[0]);
  glutInit(&argc, argv);
  const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
  const int screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
  glutInitWindowPosition(10, 10);
  glutInitWindowSize(screenWidth / 2 - 4, screenHeight / 2);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutCreateWindow("polarViewDemo");

  constexpr GLfloat ambient[4] = {1.0f, 1.0f, 0.0f, 1.0f};
  constexpr GLfloat diffuse[4] = {1.0f, 1.0f, 0.0f, 1.0f};
  constexpr GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  resetView();
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
  glEnable(GL_LIGHT0); // lighting itself is switched on for the torus only
  overlayFont = GLUT_BITMAP_9_BY_15;

  glutMouseFunc(mouse);
  glutMotionFunc(motion);
  glutKeyboardFunc(keyboard);
  glutSpecialFunc(special);
  glutReshapeFunc(reshape);
  glutDisplayFunc(display);
  glutIdleFunc(nullptr);

  printHelp();
  glutMainLoop();
  return 0;
}
