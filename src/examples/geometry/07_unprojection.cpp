// Example 7: turning a mouse position back into world coordinates.
//
// A window pixel stands for a whole ray of world points, from the near to the
// far clipping plane. gluUnProject inverts the projection, modelview and
// viewport transformations for one window point, so unprojecting the cursor at
// window depth 0.0 and 1.0 gives the two ends of that ray. GLUT counts the
// cursor's rows from the top and GL from the bottom, hence the flip.
//
// Every left click adds three lines to a ring of text lines drawn in the
// window (the cursor position and the two world points); the latest click's
// lines are yellow, the rest white, and the world points also go to standard
// output. The ring holds as many lines as fit the window's height.
//
// Mouse: left click  show the coordinates      right click  exit
// Keys:  ESC, q, Q  exit
#include "07_text_ring.h"
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* const textFont = GLUT_BITMAP_TIMES_ROMAN_10;

text_ring::Slots textLines{};         // slot i is the i-th line from the top
int lineCount = text_ring::slotCount; // slots in use, following the window height
int nextLine = 0;                     // slot for the next line
int latestLine = 0;                   // first slot the latest click wrote

void advanceNextLine() {
  nextLine = text_ring::nextSlot(nextLine, lineCount);
}

// The text in window pixels, on top of whatever the scene's matrices are.
void drawTextOverlay() {
  const float fontHeight = static_cast<float>(glutBitmapHeight(textFont));
  const int width = glutGet(GLUT_WINDOW_WIDTH);
  const int height = glutGet(GLUT_WINDOW_HEIGHT);

  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Pixel centres on whole numbers: one unit is one pixel.
  glOrtho(-0.5, width - 0.5, -0.5, height - 0.5, -1.0, 1.0);
  glPushAttrib(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glColor3f(1.0f, 1.0f, 1.0f);

  for (int i = 0; i < lineCount; ++i) {
    const text_ring::Slot& line = textLines[i];
    if (line[0] == '\0')
      continue;
    const bool latest = text_ring::isLatest(i, latestLine, lineCount);
    if (latest)
      glColor3f(1.0f, 1.0f, 0.0f);
    // The first baseline 15 pixels below the top, one font height per line.
    glRasterPos2i(10, static_cast<int>(height - (i * fontHeight + 15.0f)));
    for (const char* c = line.data(); *c != '\0'; ++c)
      glutBitmapCharacter(textFont, static_cast<unsigned char>(*c));
    if (latest)
      glColor3f(1.0f, 1.0f, 1.0f);
  }

  glPopAttrib();
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  drawTextOverlay();
  glFlush();
}

void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<GLdouble>(w) / static_cast<GLdouble>(h), 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  lineCount = text_ring::linesThatFit(h, glutBitmapHeight(textFont));
}

// Unprojects the window point (x, y, depth) and writes it to the ring and to
// standard output.
void showWorldPoint(int x, int y, double depth, const GLdouble modelview[16],
                    const GLdouble projection[16], const GLint viewport[4]) {
  // A singular matrix makes gluUnProject fail without touching its results;
  // the point then shows as the origin.
  GLdouble wx = 0.0, wy = 0.0, wz = 0.0;
  gluUnProject(x, y, depth, modelview, projection, viewport, &wx, &wy, &wz);
  text_ring::formatLine(textLines[nextLine], "World coords at z=%.1f are (%f, %f, %f)", depth, wx,
                        wy, wz);
  std::printf("%s\n", textLines[nextLine].data());
  advanceNextLine();
}

void showCoordinates(int x, int y) {
  GLint viewport[4];
  GLdouble modelview[16], projection[16];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);

  const int realY = viewport[3] - y - 1; // the cursor row counted from the bottom
  latestLine = nextLine;
  text_ring::formatLine(textLines[nextLine], "Coordinates at cursor are (%4d, %4d)", x, realY);
  advanceNextLine();
  showWorldPoint(x, realY, 0.0, modelview, projection, viewport);
  showWorldPoint(x, realY, 1.0, modelview, projection, viewport);
  glutPostRedisplay();
}

void mouse(int button, int state, int x, int y) {
  if (state != GLUT_DOWN)
    return;
  if (button == GLUT_LEFT_BUTTON)
    showCoordinates(x, y);
  else if (button == GLUT_RIGHT_BUTTON)
    std::exit(0);
}

} // namespace

int main38(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(exitKeyHandler);
  glutMouseFunc(mouse);
  std::printf("Left click shows coordinates. Right click exits, as does ESC/q/Q...\n");

  // The clear colour keeps its default, black.
  for (text_ring::Slot& line : textLines)
    line[0] = '\0';
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glutMainLoop();
  return 0;
}
