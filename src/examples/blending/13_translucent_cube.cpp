// Example 13: an opaque sphere and a translucent cube that travel through each
// other along the viewing axis.
//
// The sphere is drawn first, with depth writes, so it hides whatever lies
// behind it. The cube is drawn afterwards with additive blending (source alpha,
// one) and with depth writes off: it is still depth-tested, so the sphere hides
// the part of it behind the sphere, but it never writes depth and so never
// hides the sphere, and its colour adds to what is already there. Both objects
// are compiled once into display lists.
// Keys: a or A starts the travel from the two ends; s or S stops it; r or R
// stops and puts both back; + and - shorten and lengthen the delay between two
// steps (65 ms at first, never below 1); h or ? prints the help; ESC, q or Q
// end the example.
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/ortho_reshape.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

float solidZ = 8.0f;
float translucentZ = -8.0f;
int animDelay = 65;
GLuint sphereListName = 0;
GLuint cubeListName = 0;

constexpr float farEnd = 8.0f;   // where the sphere starts and the cube ends
constexpr float nearEnd = -8.0f; // where the cube starts and the sphere ends
constexpr float travelStep = 0.4f;

void display() {
  constexpr GLfloat zeroEmission[] = {0.0f, 0.0f, 0.0f, 1.0f};
  constexpr GLfloat solidDiffuse[] = {0.75f, 0.75f, 0.0f, 1.0f};
  constexpr GLfloat translucentEmission[] = {0.0f, 0.3f, 0.3f, 0.6f};
  constexpr GLfloat translucentDiffuse[] = {0.0f, 0.8f, 0.8f, 0.6f};

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glPushMatrix();
  glTranslatef(-0.15f, -0.15f, solidZ);
  glMaterialfv(GL_FRONT, GL_EMISSION, zeroEmission);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, solidDiffuse);
  glCallList(sphereListName);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0.15f, 0.15f, translucentZ);
  glRotatef(15.0f, 1.0f, 1.0f, 0.0f);
  glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
  glMaterialfv(GL_FRONT, GL_EMISSION, translucentEmission);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, translucentDiffuse);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE); // tested against the sphere, but never hides it
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glCallList(cubeListName);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glPopMatrix();

  glutSwapBuffers();
}

void resetPositions() {
  solidZ = farEnd;
  translucentZ = nearEnd;
}

// One step of the travel, at most once per animDelay ms, sleeping in between
// until the next step or input, and printed, whether the window shows or not.
// Past the far ends the positions go back to the start and the travel goes on.
void animate() {
  if (!idleStepDue(animDelay))
    return;
  if (solidZ <= nearEnd || translucentZ >= farEnd) {
    std::printf("End animation - reset values\n");
    resetPositions();
    std::printf("reset values solid=%f, trans=%f\n", solidZ, translucentZ);
    glutPostRedisplay();
    return;
  }
  solidZ -= travelStep;
  translucentZ += travelStep;
  std::printf("next  values solid=%f, trans=%f\n", solidZ, translucentZ);
  glutPostRedisplay();
}

void printHelp() {
  std::printf(" h/?   - this help.\n");
  std::printf(" a/A   - start inimation\n");
  std::printf(" s/S   - stop animation\n");
  std::printf(" r/R   - stop animation, and reset\n");
  std::printf(" +/-   - increase/decrease animation speed\n");
  std::printf(" ESC/q - exit.\n");
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 'a':
  case 'A':
    resetPositions();
    std::printf("Start animation - solidZ=%f transparent=%f\n", solidZ, translucentZ);
    glutIdleFunc(animate);
    break;
  case 's':
  case 'S':
    std::printf("Stop Animation!\n");
    glutIdleFunc(nullptr);
    break;
  case 'r':
  case 'R':
    resetPositions();
    std::printf("Stop Animation and Reset\n");
    glutIdleFunc(nullptr);
    glutPostRedisplay();
    break;
  case '+':
    if (animDelay > 1)
      --animDelay;
    break;
  case '-': ++animDelay; break;
  default: break;
  }
}

} // namespace

int main62(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(500, 500);
  glutCreateWindow(argv[0]);

  constexpr GLfloat mat_specular[] = {1.0f, 1.0f, 1.0f, 0.15f};
  constexpr GLfloat mat_shininess[] = {100.0f};
  constexpr GLfloat position[] = {0.5f, 0.5f, 1.0f, 0.0f};
  glMaterialfv(GL_FRONT, GL_SPECULAR, mat_specular);
  glMaterialfv(GL_FRONT, GL_SHININESS, mat_shininess);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);

  sphereListName = glGenLists(1);
  glNewList(sphereListName, GL_COMPILE);
  glutSolidSphere(0.4, 16, 16);
  glEndList();
  cubeListName = glGenLists(1);
  glNewList(cubeListName, GL_COMPILE);
  glutSolidCube(0.6);
  glEndList();

  glutReshapeFunc(orthoReshapeHalfExtent15);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
