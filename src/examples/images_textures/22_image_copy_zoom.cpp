// Example 22: pixel rectangles drawn, copied and zoomed.
//
// A generated checkerboard is drawn with glDrawPixels at the lower-left corner
// of the window. While the mouse is dragged with a button held, that corner of
// the frame buffer is copied with glCopyPixels to the pointer, scaled by the
// pixel zoom; the copies pile up (copies of copies near the corner) until the
// next full redraw wipes them. A copy whose raster position falls outside the
// window is not drawn at all: an invalid raster position discards it.
// Keys: z enlarges the copies by 0.5, Z shrinks them by 0.5 (down to 0.5),
// r or R resets the zoom to 1.0; ESC, q or Q end the example.
#include "common/checker_images.h"
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

CheckerRgbImage checkerPixels{};
double zoomFactor = 1.0;
int viewHeight = 0;

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2i(0, 0);
  glDrawPixels(checkerSize, checkerSize, GL_RGB, GL_UNSIGNED_BYTE, checkerPixels.data());
  glFlush();
}

// One unit is one pixel, with the origin at the lower-left corner.
void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  viewHeight = h;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0.0, static_cast<GLdouble>(w), 0.0, static_cast<GLdouble>(h));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Paints straight over the current picture; no redisplay, so copies accumulate.
void motion(int x, int y) {
  glRasterPos2i(x, viewHeight - y); // mouse y runs down from the top edge
  glPixelZoom(static_cast<GLfloat>(zoomFactor), static_cast<GLfloat>(zoomFactor));
  glCopyPixels(0, 0, checkerSize, checkerSize, GL_COLOR);
  glPixelZoom(1.0f, 1.0f);
  glFlush();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'r':
  case 'R':
    zoomFactor = 1.0;
    std::printf("zoomFactor reset to 1.0\n");
    glutPostRedisplay();
    break;
  case 'z':
    zoomFactor += 0.5;
    std::printf("zoomFactor is now %4.1f\n", zoomFactor);
    glutPostRedisplay();
    break;
  case 'Z':
    zoomFactor -= 0.5;
    if (zoomFactor < 0.5)
      zoomFactor = 0.5;
    std::printf("zoomFactor is now %4.1f\n", zoomFactor);
    glutPostRedisplay();
    break;
  default: break;
  }
}

} // namespace

int main84(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(250, 250);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);
  checkerPixels = makeCheckerPixels();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutMotionFunc(motion);
  glutMainLoop();
  return 0;
}
