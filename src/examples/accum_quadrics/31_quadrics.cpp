// Example 31: GLU quadric objects compiled into display lists.
//
// One quadric object draws four figures, each into its own display list and
// each with its own drawing style and kind of normals: a smooth lit sphere
// (lower left), a flat lit cylinder turning about a chosen axis (upper left), a
// wire-frame disk (lower right) and the silhouette of a partial disk turning in
// the plane of the screen (upper right). The lists keep the geometry after the
// quadric is deleted.
// Keys: a pauses and resumes the animation, x, y and z toggle the components of
// the cylinder's rotation axis, s and c flip the shade model of the sphere and
// the cylinder, l moves the light to the other side, r resets everything and
// stops the animation, h or ? prints the help, ESC or q ends the example.
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/ortho_reshape.h"
#include "common/state_words.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

GLuint quadricList = 0; // +0 sphere, +1 cylinder, +2 disk, +3 partial disk
bool animate = true;
GLfloat cylinderAngle = 300.0f;
GLfloat partialDiskAngle = 0.0f;
GLfloat rotationAxis[3] = {1.0f, 0.0f, 0.0f};
GLenum sphereShadeModel = GL_SMOOTH;
GLenum cylinderShadeModel = GL_FLAT;
GLfloat lightPosition[4] = {1.0f, 1.0f, 1.0f, 0.0f}; // directional; x is 1 (right) or -1 (left)

const char* shadeModelName(GLenum model) {
  return model == GL_SMOOTH ? "GL_SMOOTH" : "GL_FLAT";
}

const char* lightSide() {
  return lightPosition[0] > 0.0f ? "right" : "left";
}

void printHelp() {
  printf(" h/?   - this help.\n");
  printf(" a     - toggled animation (now %s)\n", onOff(animate));
  printf(" r     - reset to defaults, and animation off\n");
  printf(" x     - toggle x rotation (now %s)\n", onOff(rotationAxis[0] > 0.0f));
  printf(" y     - toggle y rotation (now %s)\n", onOff(rotationAxis[1] > 0.0f));
  printf(" z     - toggle z rotation (now %s)\n", onOff(rotationAxis[2] > 0.0f));
  printf(" s     - toggle sphere model (now %s)\n", shadeModelName(sphereShadeModel));
  printf(" c     - toggle cylinder model (now %s)\n", shadeModelName(cylinderShadeModel));
  printf(" l     - toggle light position (now %s top)\n", lightSide());
  printf(" ESC/q - exit.\n");
}

void GLAPIENTRY quadricError(GLenum errorCode) {
  fprintf(stderr, "Quadric Error: %s\n", gluErrorString(errorCode));
  exit(0);
}

void initQuadrics() {
  constexpr GLfloat materialAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  constexpr GLfloat materialSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat modelAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};

  printf("Create 4 display lists, each with a different quadric object.\n");
  printf("Different drawing styles and surface normal specifications\n");
  printf("are demonstrated. ESC to exit.\n");

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glMaterialfv(GL_FRONT, GL_AMBIENT, materialAmbient);
  glMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
  glMaterialf(GL_FRONT, GL_SHININESS, 50.0f);
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);

  quadricList = glGenLists(4);
  GLUquadric* quadric = gluNewQuadric();
  if (quadric == nullptr) {
    printf("ERROR: MEMORY ALLOCATION FAILED!\n");
    exit(-1);
  }
  gluQuadricCallback(quadric, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(quadricError));

  // The draw style and normal mode in force when a figure is drawn go into its
  // list with the geometry.
  printf("object 1 - sphere, filled, smooth shaded.\n");
  gluQuadricDrawStyle(quadric, GLU_FILL);
  gluQuadricNormals(quadric, GLU_SMOOTH);
  glNewList(quadricList, GL_COMPILE);
  gluSphere(quadric, 0.75, 15, 10);
  glEndList();

  printf("object 2 - cylinder, filled, but flat shaded.\n");
  gluQuadricDrawStyle(quadric, GLU_FILL);
  gluQuadricNormals(quadric, GLU_FLAT);
  glNewList(quadricList + 1, GL_COMPILE);
  gluCylinder(quadric, 0.5, 0.3, 1.0, 15, 5);
  glEndList();

  printf("object 3 - disk, in wire frame form.\n");
  gluQuadricDrawStyle(quadric, GLU_LINE);
  gluQuadricNormals(quadric, GLU_NONE);
  glNewList(quadricList + 2, GL_COMPILE);
  gluDisk(quadric, 0.25, 1.0, 20, 4);
  glEndList();

  printf("object 4 - partial disk, silhouette.\n");
  gluQuadricDrawStyle(quadric, GLU_SILHOUETTE);
  gluQuadricNormals(quadric, GLU_NONE);
  glNewList(quadricList + 3, GL_COMPILE);
  gluPartialDisk(quadric, 0.0, 1.0, 20, 4, 0.0, 225.0);
  glEndList();

  gluDeleteQuadric(quadric);
}

bool rotationAxisIsZero() {
  return rotationAxis[0] == 0.0f && rotationAxis[1] == 0.0f && rotationAxis[2] == 0.0f;
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glEnable(GL_LIGHTING);

  glShadeModel(sphereShadeModel);
  glTranslatef(-1.0f, -1.0f, 0.0f);
  glCallList(quadricList);

  glShadeModel(cylinderShadeModel);
  glTranslatef(0.0f, 2.0f, 0.0f);
  glPushMatrix();
  // A rotation about the zero vector has no direction: with every axis
  // component off the cylinder simply stays unturned.
  if (!rotationAxisIsZero())
    glRotatef(cylinderAngle, rotationAxis[0], rotationAxis[1], rotationAxis[2]);
  glCallList(quadricList + 1);
  glPopMatrix();

  glDisable(GL_LIGHTING);
  glColor3f(0.0f, 1.0f, 1.0f);
  glTranslatef(2.0f, -2.0f, 0.0f);
  glCallList(quadricList + 2);

  glColor3f(1.0f, 1.0f, 0.0f);
  glTranslatef(0.0f, 2.0f, 0.0f);
  glPushMatrix();
  glRotatef(partialDiskAngle, 0.0f, 0.0f, 1.0f);
  glCallList(quadricList + 3);
  glPopMatrix();

  glPopMatrix();
  glutSwapBuffers();
}

// Adds 0.2 degrees; past 360 the angle starts again from 0.
void advance(GLfloat& angle) {
  angle += 0.2f;
  if (angle > 360.0f)
    angle = 0.0f;
}

// Stays installed while the animation is off, sleeping until input then. The
// angles advance a step per idle call, as fast as the frames come, and keep
// that pace while the window is hidden.
void idle() {
  if (!animate) {
    idlePause();
    return;
  }
  if (!idleStepDue(0))
    return;
  advance(cylinderAngle);
  advance(partialDiskAngle);
  glutPostRedisplay();
}

// Sets light 0 from lightPosition; the modelview matrix is the identity
// outside the display callback, so the direction is taken as it stands.
void applyLightPosition() {
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
}

void toggleAxis(int component, char key) {
  rotationAxis[component] = rotationAxis[component] == 1.0f ? 0.0f : 1.0f;
  printf("%c - rotation to %s\n", key, onOff(rotationAxis[component] == 1.0f));
  glutPostRedisplay();
}

GLenum otherShadeModel(GLenum model) {
  return model == GL_SMOOTH ? GL_FLAT : GL_SMOOTH;
}

void keyboard(unsigned char key, int x, int y) {
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 'a':
    animate = !animate;
    printf("a - toggled animation to %s\n", onOff(animate));
    break;
  case 'r':
    cylinderAngle = 300.0f;
    animate = false;
    rotationAxis[0] = 1.0f;
    rotationAxis[1] = 0.0f;
    rotationAxis[2] = 0.0f;
    partialDiskAngle = 0.0f;
    sphereShadeModel = GL_SMOOTH;
    cylinderShadeModel = GL_FLAT;
    lightPosition[0] = 1.0f;
    applyLightPosition();
    printf("r - reset - animation to %s\n", onOff(animate));
    glutPostRedisplay();
    break;
  case 'x': toggleAxis(0, 'x'); break;
  case 'y': toggleAxis(1, 'y'); break;
  case 'z': toggleAxis(2, 'z'); break;
  case 's':
    sphereShadeModel = otherShadeModel(sphereShadeModel);
    printf("s - toggle sphere model to %s\n", shadeModelName(sphereShadeModel));
    glutPostRedisplay();
    break;
  case 'c':
    cylinderShadeModel = otherShadeModel(cylinderShadeModel);
    printf("c - toggle cylinder model to %s\n", shadeModelName(cylinderShadeModel));
    glutPostRedisplay();
    break;
  case 'l':
    lightPosition[0] = lightPosition[0] > 0.0f ? -1.0f : 1.0f;
    applyLightPosition();
    printf("l - toggled light position (now %s top)\n", lightSide());
    glutPostRedisplay();
    break;
  default: exitKeyHandler(key, x, y); break;
  }
}

} // namespace

int main114(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  initQuadrics();

  glutDisplayFunc(display);
  glutReshapeFunc(orthoReshapeHalfExtent25);
  glutKeyboardFunc(keyboard);
  glutIdleFunc(idle);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
