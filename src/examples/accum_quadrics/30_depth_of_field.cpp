// Example 30: depth of field with the accumulation buffer.
//
// Five teapots stand in a row that recedes from the viewer. Each frame draws
// them eight times, each time with the eye moved a little sideways or up and
// down (jitterTable8, scaled) and the frustum sheared so that the plane five
// units away projects to the same place in every pass. Averaged in the
// accumulation buffer, the gold teapot in that plane stays sharp, while the
// ones in front of it and behind it blur, the more the farther they are from it.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/jitter.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

namespace {

GLuint teapotList = 0;

// How far the eye moves for one unit of the jitter table, and the distance of
// the plane that stays in focus.
constexpr double eyeJitterScale = 0.33;
constexpr double focusDistance = 5.0;

void init() {
  constexpr GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  constexpr GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat position[4] = {0.0f, 3.0f, 3.0f, 0.0f}; // directional, from above and in front
  constexpr GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  constexpr GLfloat localViewer[1] = {0.0f};

  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
  glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer);

  glFrontFace(GL_CW);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_AUTO_NORMAL);
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);

  // Forty teapots a frame: the geometry is compiled once.
  teapotList = glGenLists(1);
  glNewList(teapotList, GL_COMPILE);
  glutSolidTeapot(0.5);
  glEndList();
}

// One teapot at (x, y, z) in the given material; `shine` is a fraction of the
// largest shininess, 128.
void placeTeapot(GLfloat x, GLfloat y, GLfloat z, GLfloat ambr, GLfloat ambg, GLfloat ambb,
                 GLfloat difr, GLfloat difg, GLfloat difb, GLfloat specr, GLfloat specg,
                 GLfloat specb, GLfloat shine) {
  const GLfloat ambient[4] = {ambr, ambg, ambb, 1.0f};
  const GLfloat diffuse[4] = {difr, difg, difb, 1.0f};
  const GLfloat specular[4] = {specr, specg, specb, 1.0f};

  glPushMatrix();
  glTranslatef(x, y, z);
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, shine * 128.0f);
  glCallList(teapotList);
  glPopMatrix();
}

void drawScene() {
  // clang-format off
  //          position               ambient                      diffuse                            specular                               shininess
  placeTeapot(-1.1f, -0.5f, -4.5f,   0.1745f,  0.01175f, 0.01175f, 0.61424f, 0.04136f,    0.04136f,    0.727811f,   0.626959f,   0.626959f,   0.6f);  // red
  placeTeapot(-0.5f, -0.5f, -5.0f,   0.24725f, 0.1995f,  0.0745f,  0.75164f, 0.60648f,    0.22648f,    0.628281f,   0.555802f,   0.366065f,   0.4f);  // gold
  placeTeapot( 0.2f, -0.5f, -5.5f,   0.19225f, 0.19225f, 0.19225f, 0.50754f, 0.50754f,    0.50754f,    0.508273f,   0.508273f,   0.508273f,   0.4f);  // silver
  placeTeapot( 1.0f, -0.5f, -6.0f,   0.0215f,  0.1745f,  0.0215f,  0.07568f, 0.61424f,    0.07568f,    0.633f,      0.727811f,   0.633f,      0.6f);  // green
  placeTeapot( 1.8f, -0.5f, -6.5f,   0.0f,     0.1f,     0.06f,    0.0f,     0.50980392f, 0.50980392f, 0.50196078f, 0.50196078f, 0.50196078f, 0.25f); // cyan
  // clang-format on
}

// Eye jitter only: no pixel offset, focus on the gold teapot's plane.
void projectPass(const JitterOffset& offset, double aspect) {
  jitterPerspective(45.0, aspect, 1.0, 15.0, 0.0, 0.0, eyeJitterScale * offset.x,
                    eyeJitterScale * offset.y, focusDistance);
}

void display() {
  accumulateJitteredFrame(projectPass, drawScene);
  glFlush();
}

} // namespace

int main105(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_ACCUM | GLUT_DEPTH);
  glutInitWindowSize(400, 400);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  init();

  glutReshapeFunc(viewportReshape);
  glutDisplayFunc(display);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
