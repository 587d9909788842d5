// Example 1: line stipples, polygon stipples and a spinning shape.
//
// Two charts are drawn straight in window pixels in a 450 x 150 window:
//  - the polygon-stipple chart: a plain square and two squares filled through a
//    32 x 32 bit mask, a fly and a one-pixel halftone. The mask is fixed to the
//    window's pixel grid, not to the polygon, and repeats every 32 pixels;
//  - the line-stipple chart: a 16-bit pattern repeated along each line, every
//    bit covering `factor` pixels. A line strip runs the pattern on across its
//    joints, while separate GL_LINES segments start it afresh on each segment.
// The spinning pictures use a 100 x 100 unit square around the origin in a
// 250 x 250 window: a square, or a shape that is either an arrow-head polygon or
// a circle. Each frame takes the next colour of a small table.
//
// Keys: t  polygon- or line-stipple chart     T  charts or spinning pictures
//       p  square or shape                    c  circle or arrow
//       h, ?  help                            ESC, q, Q  exit
// Mouse, in the spinning pictures only: left press spins, right press stops.
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/state_words.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// A 32 x 32 stipple mask as glPolygonStipple takes it: 32 rows from the bottom
// up, four bytes a row, the most significant bit of each byte leftmost.
using StippleMask = std::array<GLubyte, 128>;
using StippleRows = std::array<std::uint32_t, 32>;

constexpr StippleMask stippleMask(const StippleRows& rows) {
  StippleMask mask{};
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (std::size_t byte = 0; byte < 4; ++byte)
      mask[row * 4 + byte] = static_cast<GLubyte>(rows[row] >> (24 - 8 * byte));
  return mask;
}

constexpr StippleRows checkerboardRows() {
  StippleRows rows{};
  for (std::size_t row = 0; row < rows.size(); ++row)
    rows[row] = row % 2 == 0 ? 0xAAAAAAAAu : 0x55555555u;
  return rows;
}

constexpr StippleMask flyPattern = stippleMask({
    0x00000000, 0x00000000, 0x038001C0, 0x06C00360, 0x04600620, 0x04300C20, 0x04181820, 0x040C3020,
    0x04066020, 0x4403C022, 0x44018022, 0x44018022, 0x44018022, 0x44018022, 0x44018022, 0x44018022,
    0x66018066, 0x330180CC, 0x19818198, 0x0CC18330, 0x07E187E0, 0x033FFCC0, 0x03318CC0, 0x0333CCC0,
    0x06642660, 0x0CCC3330, 0x18CC3318, 0x10C42308, 0x1063C608, 0x10300C08, 0x10181808, 0x10000008,
});

constexpr StippleMask halftonePattern = stippleMask(checkerboardRows());

// Colours of the spinning pictures, numbered 1 to 7.
constexpr std::array<std::array<GLfloat, 3>, 7> colorTable = {{
    {1.0f, 0.0f, 0.0f}, // 1 red
    {0.0f, 1.0f, 0.0f}, // 2 green
    {1.0f, 1.0f, 0.0f}, // 3 yellow
    {0.0f, 0.0f, 1.0f}, // 4 blue
    {1.0f, 0.0f, 1.0f}, // 5 magenta
    {0.0f, 1.0f, 1.0f}, // 6 cyan
    {1.0f, 1.0f, 1.0f}, // 7 white
}};

bool showLines = true;    // a chart (450 x 150) rather than a spinning picture (250 x 250)
bool drawFlies = true;    // the polygon-stipple chart rather than the line-stipple chart
bool drawPolygon = false; // the shape rather than the square
bool drawCircle = true;   // the shape is the circle rather than the arrow
float spin = 0.0f;        // degrees about the z axis
int colorIndex = 7;       // table entry for the next spinning frame

void printHelp() {
  std::printf(" h or ? - this help\n");
  std::printf(" t      - toggle draw flies (%s)\n", onOff(drawFlies));
  std::printf(" T      - toggle line display (%s)\n", onOff(showLines));
  std::printf(" p      - toogle polygon draw (%s)\n", onOff(drawPolygon));
  std::printf(" c      - toogle draw circle (%s)\n", onOff(drawCircle));
  std::printf(" ESC/q  - exit.\n");
}

// --- The charts, in window pixels ---

void drawLine(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
  glBegin(GL_LINES);
  glVertex2f(x1, y1);
  glVertex2f(x2, y2);
  glEnd();
}

// Dotted, dashed and dash-dot-dash, side by side at height y.
void drawPatternRow(GLfloat y) {
  glLineStipple(1, 0x0101);
  drawLine(50.0f, y, 150.0f, y);
  glLineStipple(1, 0x00FF);
  drawLine(150.0f, y, 250.0f, y);
  glLineStipple(1, 0x1C47);
  drawLine(250.0f, y, 350.0f, y);
}

void drawLineStippleChart() {
  glEnable(GL_LINE_STIPPLE);

  drawPatternRow(125.0f);
  glLineWidth(5.0f);
  drawPatternRow(100.0f);
  glLineWidth(1.0f);

  // One strip of six segments: the pattern continues over the joints...
  glLineStipple(1, 0x1C47);
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i < 7; ++i)
    glVertex2f(50.0f + 50.0f * i, 75.0f);
  glEnd();
  // ...while six separate lines restart it at each one.
  for (int i = 0; i < 6; ++i)
    drawLine(50.0f + 50.0f * i, 50.0f, 50.0f + 50.0f * (i + 1), 50.0f);

  // Each pattern bit stretched over five pixels.
  glLineStipple(5, 0x1C47);
  drawLine(50.0f, 25.0f, 350.0f, 25.0f);

  glDisable(GL_LINE_STIPPLE);
}

void drawPolygonStippleChart() {
  glRectf(25.0f, 25.0f, 125.0f, 125.0f);
  glEnable(GL_POLYGON_STIPPLE);
  glPolygonStipple(flyPattern.data());
  glRectf(125.0f, 25.0f, 225.0f, 125.0f);
  glPolygonStipple(halftonePattern.data());
  glRectf(225.0f, 25.0f, 325.0f, 125.0f);
  glDisable(GL_POLYGON_STIPPLE);
}

void chartDisplay() {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  if (drawFlies)
    drawPolygonStippleChart();
  else
    drawLineStippleChart();
  glFlush();
  glutSwapBuffers();
}

// --- The spinning pictures, in a 100 x 100 unit square ---

// Every frame drawn, whatever caused it, takes the next colour of the table.
void useNextColour() {
  glColor3fv(colorTable[colorIndex - 1].data());
  if (++colorIndex > 7)
    colorIndex = 1;
}

void drawCircleOutline() {
  constexpr double twoPi = 6.2831853071796;
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < 100; ++i) {
    const float a = static_cast<float>(twoPi * i / 100.0);
    glVertex2f(25.0f * std::cos(a), 25.0f * std::sin(a));
  }
  glEnd();
}

// An arrow head with a corner at the origin, so it turns about that corner.
void drawArrow() {
  glBegin(GL_POLYGON);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(0.0f, 24.0f);
  glVertex2f(32.0f, 24.0f);
  glVertex2f(48.0f, 12.0f);
  glVertex2f(32.0f, 0.0f);
  glEnd();
}

// Both spinning pictures turn about the z axis by `spin` degrees.
void beginSpinningFrame() {
  glClear(GL_COLOR_BUFFER_BIT);
  glPushMatrix();
  glRotatef(spin, 0.0f, 0.0f, 1.0f);
  useNextColour();
}

void endSpinningFrame() {
  glPopMatrix();
  glutSwapBuffers();
}

void squareDisplay() {
  beginSpinningFrame();
  glRectf(-25.0f, -25.0f, 25.0f, 25.0f);
  endSpinningFrame();
}

void shapeDisplay() {
  beginSpinningFrame();
  if (drawCircle)
    drawCircleOutline();
  else
    drawArrow();
  endSpinningFrame();
}

void (*currentDisplay())() {
  if (showLines)
    return chartDisplay;
  return drawPolygon ? shapeDisplay : squareDisplay;
}

// --- Callbacks ---

// One step per idle call, as fast as the frames come; while the window is
// hidden GLUT drops the redisplays, and the steps keep the pace they had.
void spinStep() {
  if (!idleStepDue(0))
    return;
  spin += 2.0f;
  if (spin > 360.0f)
    spin -= 360.0f;
  glutPostRedisplay();
}

void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (showLines) {
    // The charts need no transformation: one unit is one pixel, and the
    // modelview matrix is left as it is.
    gluOrtho2D(0.0, w, 0.0, h);
  } else {
    glOrtho(-50.0, 50.0, -50.0, 50.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
}

void mouse(int button, int state, int /*x*/, int /*y*/) {
  if (showLines || state != GLUT_DOWN)
    return;
  if (button == GLUT_LEFT_BUTTON)
    glutIdleFunc(spinStep);
  else if (button == GLUT_RIGHT_BUTTON)
    glutIdleFunc(nullptr);
}

void keyboard(unsigned char key, int x, int y) {
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 't':
    drawFlies = !drawFlies;
    std::printf(" t - toggle draw flies (%s)\n", onOff(drawFlies));
    glutPostRedisplay();
    break;
  case 'T':
    // The spin, if running, goes on behind a chart: its idle callback stays.
    showLines = !showLines;
    std::printf(" T - toggle line display (%s)\n", onOff(showLines));
    if (showLines)
      glutReshapeWindow(450, 150);
    else
      glutReshapeWindow(250, 250);
    glutDisplayFunc(currentDisplay());
    glutPostRedisplay();
    break;
  case 'c':
    drawCircle = !drawCircle;
    std::printf(" c - toogle draw circle (%s)\n", onOff(drawCircle));
    glutPostRedisplay();
    break;
  case 'p':
    // Behind a chart the choice only takes effect at the next T.
    drawPolygon = !drawPolygon;
    std::printf(" p - toogle polygon draw (%s)\n", onOff(drawPolygon));
    if (!showLines) {
      glutDisplayFunc(currentDisplay());
      glutPostRedisplay();
    }
    break;
  default: exitKeyHandler(key, x, y); break;
  }
}

} // namespace

int main2(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  if (showLines)
    glutInitWindowSize(450, 150);
  else
    glutInitWindowSize(250, 250);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);

  glutDisplayFunc(currentDisplay());
  glutReshapeFunc(reshape);
  glutMouseFunc(mouse);
  glutKeyboardFunc(keyboard);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
