// Example 9: a shiny sphere under a directional light that walks around it.
//
// The light's direction (w = 0) walks counter-clockwise around the square with
// corners (±1, ±1) in the x-y plane, z staying 1, so the highlight circles the
// sphere's front. The position is given while the modelview matrix is the
// identity, so it is fixed in eye coordinates; the sphere's diffuse and
// ambient reflectance are the GL defaults, with a white specular highlight.
// Keys: l moves the light a step of 0.1 and prints its position; a starts and
// stops the slow walk of 0.003 per idle call; h or ? prints the help; ESC, q
// or Q end the example.
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/ortho_reshape.h"
#include "common/solid_sphere_display.h"
#include "common/state_words.h"
#include "examples/lighting/light_walk.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

std::array<GLfloat, 4> light_position = {1.0f, 1.0f, 1.0f, 0.0f};
bool animateLight = true;

constexpr double keyStep = 0.1;
constexpr double idleStep = 0.003;

void printLightPosition() {
  std::printf("light_position(x=%0.3f,y=%0.3f,z=%0.3f\n", light_position[0], light_position[1],
              light_position[2]);
}

// What `l` prints for each edge, in the order of LightEdge: the sign of the
// move and the coordinate it changes (0 for x, 1 for y).
constexpr std::array<const char*, 4> edgeMessages = {
    "l -[0]: ", "l -[1]: ", "l +[0]: ", "l +[1]: "};

void moveLight(double step, bool withMessages) {
  const LightEdge edge = stepLightAroundSquare(light_position[0], light_position[1], step);
  if (withMessages)
    std::printf("%s", edgeMessages[static_cast<std::size_t>(edge)]);
  // The modelview matrix is the identity here: the new direction is in eye
  // coordinates, like the first one.
  glLightfv(GL_LIGHT0, GL_POSITION, light_position.data());
  if (withMessages)
    printLightPosition();
  glutPostRedisplay();
}

void printHelp() {
  std::printf(" h/?    - this help.\n");
  std::printf(" l      - move light source\n");
  std::printf(" a      - animate light source\n");
  std::printf(" ESC/q  - exit.\n");
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 'a':
    animateLight = !animateLight;
    std::printf("a - toggle animation (now %s)\n", onOff(animateLight));
    break;
  case 'l': moveLight(keyStep, true); break;
  default: break;
  }
}

// Stays installed while the animation is off, sleeping until input then. The
// walk takes a step per idle call, as fast as the frames come, and keeps that
// pace while the window is hidden.
void idle() {
  if (!animateLight)
    idlePause();
  else if (idleStepDue(0))
    moveLight(idleStep, false);
}

} // namespace

int main51(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  constexpr GLfloat mat_specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat mat_shininess[] = {50.0f};
  glClearColor(0.0f, 1.0f, 0.0f, 0.0f);
  glShadeModel(GL_SMOOTH);
  glMaterialfv(GL_FRONT, GL_SPECULAR, mat_specular);
  glMaterialfv(GL_FRONT, GL_SHININESS, mat_shininess);
  std::printf("Initial: ");
  glLightfv(GL_LIGHT0, GL_POSITION, light_position.data());
  printLightPosition();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);

  glutDisplayFunc(solidSphereDisplay);
  glutReshapeFunc(orthoReshapeHalfExtent15);
  glutKeyboardFunc(keyboard);
  glutIdleFunc(idle);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
