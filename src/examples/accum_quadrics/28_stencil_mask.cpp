// Example 28: the stencil buffer as a mask.
//
// Whenever the window changes size, the reshape callback marks a diamond in the
// middle of the window in the stencil buffer: 1 inside, 0 outside. The display
// then draws a blue sphere only where the stencil is 1 and two yellow tori,
// crossed at right angles, only where it is not. The sphere is seen through a
// diamond-shaped hole in the tori, and nowhere else.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

namespace {

// Material-only display lists under fixed names, not taken from glGenLists.
constexpr GLuint yellowMaterial = 1;
constexpr GLuint blueMaterial = 2;

void compileMaterial(GLuint list, const GLfloat (&diffuse)[4], const GLfloat (&specular)[4],
                     GLfloat shininess) {
  glNewList(list, GL_COMPILE);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, shininess);
  glEndList();
}

void init() {
  constexpr GLfloat yellowDiffuse[4] = {0.7f, 0.7f, 0.0f, 1.0f};
  constexpr GLfloat yellowSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat blueDiffuse[4] = {0.1f, 0.1f, 0.7f, 1.0f};
  constexpr GLfloat blueSpecular[4] = {0.1f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat lightPosition[4] = {1.0f, 1.0f, 1.0f, 0.0f}; // directional

  compileMaterial(yellowMaterial, yellowDiffuse, yellowSpecular, 64.0f);
  compileMaterial(blueMaterial, blueDiffuse, blueSpecular, 45.0f);

  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);

  glClearStencil(0);
  glEnable(GL_STENCIL_TEST);
}

void display() {
  // The stencil buffer is left as the last reshape made it.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Inside the diamond: the sphere.
  glStencilFunc(GL_EQUAL, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glCallList(blueMaterial);
  glutSolidSphere(0.5, 15, 15);

  // Outside it: the tori.
  glStencilFunc(GL_NOTEQUAL, 1, 1);
  glPushMatrix();
  glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
  glRotatef(45.0f, 0.0f, 1.0f, 0.0f);
  glCallList(yellowMaterial);
  glutSolidTorus(0.275, 0.85, 15, 15);
  glPushMatrix();
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  glutSolidTorus(0.275, 0.85, 15, 15);
  glPopMatrix();
  glPopMatrix();

  glFlush();
}

void reshape(int w, int h) {
  const GLdouble width = w;
  const GLdouble height = h;
  glViewport(0, 0, w, h);

  // The mask is drawn in a box whose shorter side spans -3 to 3, so the
  // diamond's corners lie one sixth of the shorter window side from the centre
  // in every window shape.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (w <= h)
    gluOrtho2D(-3.0, 3.0, -3.0 * height / width, 3.0 * height / width);
  else
    gluOrtho2D(-3.0 * width / height, 3.0 * width / height, -3.0, 3.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  // Every pixel the diamond covers gets 1, whatever the depth test says. Its
  // colour and depth are cleared away by the next frame.
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilFunc(GL_ALWAYS, 1, 1);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
  glBegin(GL_QUADS);
  glVertex2f(-1.0f, 0.0f);
  glVertex2f(0.0f, 1.0f);
  glVertex2f(1.0f, 0.0f);
  glVertex2f(0.0f, -1.0f);
  glEnd();

  // The projection the scene is drawn with.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, width / height, 3.0, 7.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f);
}

} // namespace

int main101(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_DEPTH | GLUT_STENCIL);
  glutInitWindowSize(400, 400);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  init();

  glutReshapeFunc(reshape);
  glutDisplayFunc(display);
  glutKeyboardFunc(exitKeyHandler);
  glutMainLoop();
  return 0;
}
