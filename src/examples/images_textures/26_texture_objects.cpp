// Example 26: two texture objects, bound in turn.
//
// A grey checkerboard (8 x 8 squares) and a red one (16 x 16 squares) are
// loaded once into two texture objects, each with its own wrapping and
// filtering; the display only binds one, draws a square, binds the other and
// draws the second square. The squares are placed as in examples 23 and 24,
// but this example's view has no step back: the eye sits in the plane of the
// facing square, which the near plane clips away whole, and what lies beyond
// the near plane of the turned square projects past the right edge. So the
// window shows only the clear colour (a window more than about three times as
// wide as high lets a sliver of the red square in, right of the centre).
// Keys: ESC, q or Q end the example.
#include "common/checker_images.h"
#include "common/checker_texture_view.h"
#include "common/exit_key_handler.h"
#include "common/far_perspective_reshape.h"
#include "common/hinged_squares.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

namespace {

CheckerRgbaImage greyCheckerImage{};
CheckerRgbaImage redCheckerImage{};
GLuint greyCheckerTexture = 0;
GLuint redCheckerTexture = 0;

// Clamped, nearest-filtered parameters, stored in the bound texture object.
void setClampedNearest() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A texture cannot be bound between glBegin and glEnd: one primitive each.
  glBindTexture(GL_TEXTURE_2D, greyCheckerTexture);
  glBegin(GL_QUADS);
  emitFacingSquare();
  glEnd();
  glBindTexture(GL_TEXTURE_2D, redCheckerTexture);
  glBegin(GL_QUADS);
  emitTurnedSquare();
  glEnd();
  glFlush();
}

} // namespace

int main95(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(50, 50);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);
  glEnable(GL_DEPTH_TEST);
  greyCheckerImage = makeGreyCheckerImage();
  redCheckerImage = makeRedCheckerImage();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  GLuint names[2];
  glGenTextures(2, names);
  greyCheckerTexture = names[0];
  redCheckerTexture = names[1];
  glBindTexture(GL_TEXTURE_2D, greyCheckerTexture);
  setClampedNearest();
  loadCheckerTexture(greyCheckerImage);
  glBindTexture(GL_TEXTURE_2D, redCheckerTexture);
  setClampedNearest();
  // The environment mode is texture unit state, not part of either object.
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  loadCheckerTexture(redCheckerImage);
  glEnable(GL_TEXTURE_2D);

  glutDisplayFunc(display);
  glutReshapeFunc(farPerspectiveReshape);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
