// Example 24: replacing part of a texture with glTexSubImage2D.
//
// The checkerboard scene of example 23, with one more image: a 16 x 16 patch
// of small red-and-black squares. `s` writes the patch into the texture at
// texel column 12, row 44 (so it straddles the checkerboard's squares and
// shows in the upper left of both squares); `r` loads the whole checkerboard
// again, which removes it. Only the changed texels travel to GL on `s`.
// Keys: s or S add the patch, r or R restore the checkerboard; ESC, q or Q end
// the example.
#include "common/checker_images.h"
#include "common/checker_texture_view.h"
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdlib>

namespace {

constexpr GLint patchColumn = 12; // x offset of the patch in the texture
constexpr GLint patchRow = 44;    // y offset: rows count up from t = 0

CheckerRgbaImage checkerImage{};
PatchRgbaImage patchImage{};

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 's':
  case 'S':
    glBindTexture(GL_TEXTURE_2D, checkerTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, patchColumn, patchRow, patchSize, patchSize, GL_RGBA,
                    GL_UNSIGNED_BYTE, patchImage.data());
    glutPostRedisplay();
    break;
  case 'r':
  case 'R':
    glBindTexture(GL_TEXTURE_2D, checkerTexture);
    loadCheckerTexture(checkerImage);
    glutPostRedisplay();
    break;
  default: break;
  }
}

} // namespace

int main93(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(250, 250);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);
  glEnable(GL_DEPTH_TEST);
  checkerImage = makeGreyCheckerImage();
  patchImage = makePatchImage();
  createCheckerTexture(checkerImage);

  glutDisplayFunc(checkerTextureDisplay);
  glutReshapeFunc(checkerTextureReshape);
  glutKeyboardFunc(keyboard);
  glutMainLoop();
  return 0;
}
