// Example 16: a colour cube drawn with polygon smoothing, or normally with the
// depth test.
//
// With GL_POLYGON_SMOOTH each edge fragment carries its coverage in alpha.
// Blending with (saturate, one) adds a fragment only as far as the pixel still
// has room (its destination alpha, hence the alpha buffer), so the polygons
// must be drawn front to back; with back faces culled, the three visible faces
// of a cube never overlap, so no sorting is needed and the depth test is off.
// The cube comes from vertex arrays: eight coloured corners and one index list
// of the six faces.
// Keys: t or T switches between smoothing and the depth test; ESC, q or Q end
// the example.
#include "common/exit_key_handler.h"
#include "common/field_of_view_reshape.h"
#include "common/state_words.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

bool polySmooth = true;

// One RGBA colour per corner: black, red, green and yellow on the z0 face,
// blue, magenta, cyan and white on the z1 face.
constexpr std::array<GLfloat, 32> cornerColours = {
    0.0f, 0.0f, 0.0f, 1.0f, // 0
    1.0f, 0.0f, 0.0f, 1.0f, // 1
    0.0f, 1.0f, 0.0f, 1.0f, // 2
    1.0f, 1.0f, 0.0f, 1.0f, // 3
    0.0f, 0.0f, 1.0f, 1.0f, // 4
    1.0f, 0.0f, 1.0f, 1.0f, // 5
    0.0f, 1.0f, 1.0f, 1.0f, // 6
    1.0f, 1.0f, 1.0f, 1.0f, // 7
};

// The six faces as corner indices, in drawing order. All but the x1 face run
// counter-clockwise seen from outside; the x1 face runs the other way, so the
// culling keeps it while it is turned away from the viewer. It then lies behind
// the three front faces, which have already used up each pixel's room (or, with
// the depth test, hide it), so it changes no pixel.
constexpr std::array<GLubyte, 24> faceCorners = {
    4, 5, 6, 7, // z1
    2, 3, 7, 6, // y1
    0, 4, 7, 3, // x0
    0, 1, 5, 4, // y0
    1, 5, 6, 2, // x1
    0, 3, 2, 1, // z0
};

void drawCube(GLfloat x0, GLfloat x1, GLfloat y0, GLfloat y1, GLfloat z0, GLfloat z1) {
  const std::array<GLfloat, 24> corners = {
      x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0,
      x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1,
  };
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, corners.data());
  glColorPointer(4, GL_FLOAT, 0, cornerColours.data());
  glDrawElements(GL_QUADS, static_cast<GLsizei>(faceCorners.size()), GL_UNSIGNED_BYTE,
                 faceCorners.data());
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
}

void display() {
  if (polySmooth) {
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glEnable(GL_POLYGON_SMOOTH);
    glDisable(GL_DEPTH_TEST);
  } else {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_DEPTH_TEST);
  }

  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -8.0f);
  glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(60.0f, 0.0f, 1.0f, 0.0f);
  drawCube(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
  glPopMatrix();

  glFlush();
}

void reshape(int w, int h) {
  fieldOfViewReshape(w, h, 30.0);
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 't':
  case 'T':
    polySmooth = !polySmooth;
    std::printf("polySmooth is %s\n", onOff(polySmooth));
    glutPostRedisplay();
    break;
  default: break;
  }
}

} // namespace

int main65(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_ALPHA | GLUT_DEPTH);
  glutInitWindowSize(200, 200);
  glutCreateWindow(argv[0]);

  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
