// Example 27: texture coordinates generated from a plane equation.
//
// A lit teapot turns slowly about the viewing axis, striped by a 1D texture
// (a red stripe and a wide green gap per unit of s). No texture coordinates
// are given per vertex: GL computes s from the plane equation in force, either
// in object coordinates (object-linear: the stripes are painted on the teapot
// and turn with it) or in eye coordinates (eye-linear: the stripes stay fixed
// on the screen and the teapot turns through them). The texture colour
// modulates the lit colour, so the stripes keep the teapot's shading.
// Keys: e/E eye-linear, o/O object-linear, s/S the slanted plane x + y + z = 0,
// x/X the plane x = 0, r/R defaults, a/A animation on or off, + and - double or
// halve the turn per frame, h or ? help; ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/state_words.h"
#include "launcher/examples.h"
#include "stripe_texels.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

StripeTexels stripeTexels{};
GLuint stripeTexture = 0;
float teapotAngle = 45.0f;
float angleStep = 0.1f;
bool animating = true;
GLfloat zeroCoefficients[4] = {1.0f, 0.0f, 0.0f, 0.0f};
GLfloat slantedCoefficients[4] = {1.0f, 1.0f, 1.0f, 0.0f};
GLfloat* currentCoefficients = zeroCoefficients;
GLenum planeName = GL_OBJECT_PLANE;

void printHelp() {
  std::printf(" h/?    - this help.\n");
  std::printf(" e/E    - Set Eye Linear.\n");
  std::printf(" o/O    - Set Object Linear.\n");
  std::printf(" s/S    - Set Coef slanted.\n");
  std::printf(" x/X    - Set Coef zero.\n");
  std::printf(" r/R    - Reset defaults.\n");
  std::printf(" a/A    - Toggle animation. (now %s)\n", onOff(animating));
  std::printf(" +/-    - increase/decrease angle change per interations. (now %f)\n", angleStep);
  std::printf(" ESC/q  - exit.\n");
}

// Switches the generation mode and gives the plane to the parameter that
// belongs to it. An eye plane is taken through the inverse of the modelview
// matrix current at this call; keys arrive with the identity loaded (the
// display's push and pop restore it), so the plane stays as written.
void setGenerationMode(GLint mode, GLenum plane) {
  planeName = plane;
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
  glTexGenfv(GL_S, planeName, currentCoefficients);
}

void setCoefficients(GLfloat* coefficients) {
  currentCoefficients = coefficients;
  glTexGenfv(GL_S, planeName, currentCoefficients);
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glRotatef(teapotAngle, 0.0f, 0.0f, 1.0f);
  glBindTexture(GL_TEXTURE_1D, stripeTexture);
  glutSolidTeapot(2.0);
  glPopMatrix();
  glutSwapBuffers();
}

// Stays installed while the animation is off, sleeping until input then. The
// teapot turns a step per idle call, as fast as the frames come, and keeps that
// pace while the window is hidden.
void idle() {
  if (!animating) {
    idlePause();
    return;
  }
  if (!idleStepDue(0))
    return;
  teapotAngle += angleStep;
  if (teapotAngle > 360.0f)
    teapotAngle = 0.0f;
  glutPostRedisplay();
}

void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const GLdouble width = w;
  const GLdouble height = h;
  if (w <= h)
    glOrtho(-3.5, 3.5, -3.5 * height / width, 3.5 * height / width, -3.5, 3.5);
  else
    glOrtho(-3.5 * width / height, 3.5 * width / height, -3.5, 3.5, -3.5, 3.5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 'e':
  case 'E':
    setGenerationMode(GL_EYE_LINEAR, GL_EYE_PLANE);
    std::printf("%c - Set Eye Linear.\n", key);
    glutPostRedisplay();
    break;
  case 'o':
  case 'O':
    setGenerationMode(GL_OBJECT_LINEAR, GL_OBJECT_PLANE);
    std::printf("%c - Set Object Linear.\n", key);
    glutPostRedisplay();
    break;
  case 's':
  case 'S':
    setCoefficients(slantedCoefficients);
    std::printf("%c - Set Coef slanted.\n", key);
    glutPostRedisplay();
    break;
  case 'x':
  case 'X':
    setCoefficients(zeroCoefficients);
    std::printf("%c - Set Coef zero.\n", key);
    glutPostRedisplay();
    break;
  case 'r':
  case 'R':
    currentCoefficients = zeroCoefficients;
    setGenerationMode(GL_OBJECT_LINEAR, GL_OBJECT_PLANE);
    angleStep = 0.1f;
    std::printf("%c - Reset defaults.\n", key);
    glutPostRedisplay();
    break;
  case 'a':
  case 'A':
    animating = !animating;
    std::printf("%c - Toggle animation. (now %s)\n", key, onOff(animating));
    break;
  case '+':
    angleStep *= 2.0f;
    std::printf("+ increased angle change to %f degrees\n", angleStep);
    break;
  case '-':
    angleStep /= 2.0f;
    std::printf("- decreased angle change to %f degrees\n", angleStep);
    break;
  default: break;
  }
}

} // namespace

int main96(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(256, 256);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  stripeTexels = makeStripeTexels();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &stripeTexture);
  glBindTexture(GL_TEXTURE_1D, stripeTexture);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, stripeWidth, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               stripeTexels.data());
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  currentCoefficients = zeroCoefficients;
  setGenerationMode(GL_OBJECT_LINEAR, GL_OBJECT_PLANE);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_1D);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_AUTO_NORMAL);
  glEnable(GL_NORMALIZE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glMaterialf(GL_FRONT, GL_SHININESS, 64.0f);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutIdleFunc(idle);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
