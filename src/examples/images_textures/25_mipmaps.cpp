// Example 25: choosing a mipmap level by the size of a texel on the screen.
//
// The texture's six levels are given by hand, each a solid colour, instead of
// being filtered down from level 0. A long strip runs from beside the viewer
// to thousands of units away with the texture repeated eight times along it.
// With GL_NEAREST_MIPMAP_NEAREST each pixel takes the one level whose texels
// best match its footprint, so the strip shows colour bands from yellow
// (level 0, near) through magenta, red, green and blue to white (level 5, far).
// Every level down to 1 x 1 must be loaded: an incomplete mipmap switches
// texturing off.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/far_perspective_reshape.h"
#include "launcher/examples.h"
#include "mipmap_levels.h"

#include <GL/freeglut.h>

namespace {

std::array<std::vector<std::uint8_t>, mipmapLevels.size()> levelImages;
GLuint mipmapTexture = 0;

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, mipmapTexture);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-2.0f, -1.0f, 0.0f);
  glTexCoord2f(0.0f, 8.0f);
  glVertex3f(-2.0f, 1.0f, 0.0f);
  glTexCoord2f(8.0f, 8.0f);
  glVertex3f(2000.0f, 1.0f, -6000.0f);
  glTexCoord2f(8.0f, 0.0f);
  glVertex3f(2000.0f, -1.0f, -6000.0f);
  glEnd();
  glFlush();
}

} // namespace

int main94(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(50, 50);
  glutCreateWindow(argv[0]);

  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_FLAT);
  for (std::size_t level = 0; level < mipmapLevels.size(); ++level)
    levelImages[level] = makeMipmapLevelImage(mipmapLevels[level]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &mipmapTexture);
  glBindTexture(GL_TEXTURE_2D, mipmapTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  for (std::size_t level = 0; level < mipmapLevels.size(); ++level) {
    const GLsizei size = mipmapLevels[level].size;
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA, size, size, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levelImages[level].data());
  }
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glEnable(GL_TEXTURE_2D);

  glutDisplayFunc(display);
  glutReshapeFunc(farPerspectiveReshape);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
