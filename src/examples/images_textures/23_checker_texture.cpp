// Example 23: a checkerboard texture on two squares.
//
// A 64 x 64 black-and-white checkerboard, generated in memory, is loaded as a
// 2D texture with nearest filtering and mapped onto a square facing the viewer
// and onto one turned 45 degrees away, where perspective narrows the squares
// towards the far edge.
// Keys: ESC, q or Q end the example.
#include "common/checker_images.h"
#include "common/checker_texture_view.h"
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

namespace {

CheckerRgbaImage checkerImage{};

} // namespace

int main91(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(250, 250);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);
  glEnable(GL_DEPTH_TEST);
  checkerImage = makeGreyCheckerImage();
  createCheckerTexture(checkerImage);

  glutDisplayFunc(checkerTextureDisplay);
  glutReshapeFunc(checkerTextureReshape);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
