// Example 29: full-scene antialiasing with the accumulation buffer.
//
// Each frame draws a lit torus, cube, sphere and octahedron eight times, each
// time with the projection moved by a fraction of a pixel (jitterTable8), and
// averages the eight passes in the accumulation buffer. A pixel that an edge
// crosses is covered in some passes and not in others, so it ends up with a mix
// of object and background: the edges come out smooth although every single
// pass is aliased and flat shaded.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/jitter.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

namespace {

void init() {
  constexpr GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat lightPosition[4] = {0.0f, 0.0f, 10.0f, 1.0f}; // positional, on the z axis
  constexpr GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};

  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 50.0f);
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);

  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_FLAT);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
}

void setDiffuse(GLfloat r, GLfloat g, GLfloat b) {
  const GLfloat diffuse[4] = {r, g, b, 1.0f};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
}

void drawScene() {
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -5.0f);
  glRotatef(30.0f, 1.0f, 0.0f, 0.0f);

  glPushMatrix();
  glTranslatef(-0.80f, 0.35f, 0.0f);
  glRotatef(100.0f, 1.0f, 0.0f, 0.0f);
  setDiffuse(0.7f, 0.7f, 0.0f);
  glutSolidTorus(0.275, 0.85, 16, 16);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(-0.75f, -0.50f, 0.0f);
  glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
  glRotatef(45.0f, 1.0f, 0.0f, 0.0f);
  setDiffuse(0.0f, 0.7f, 0.7f);
  glutSolidCube(1.5);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0.75f, 0.60f, 0.0f);
  glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
  setDiffuse(0.7f, 0.0f, 0.7f);
  glutSolidSphere(1.0, 16, 16);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0.70f, -0.90f, 0.25f);
  setDiffuse(0.7f, 0.4f, 0.4f);
  glutSolidOctahedron();
  glPopMatrix();

  glPopMatrix();
}

// Pixel jitter only: the eye stays where it is.
void projectPass(const JitterOffset& offset, double aspect) {
  jitterPerspective(50.0, aspect, 1.0, 15.0, offset.x, offset.y, 0.0, 0.0, 1.0);
}

void display() {
  accumulateJitteredFrame(projectPass, drawScene);
  glFlush();
}

} // namespace

int main103(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_ACCUM | GLUT_DEPTH);
  glutInitWindowSize(250, 250);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  init();

  glutReshapeFunc(viewportReshape);
  glutDisplayFunc(display);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
