// Example 11: a lit sphere whose diffuse colour follows the current colour.
//
// With GL_COLOR_MATERIAL enabled for the front diffuse reflectance, every
// glColor call sets the material as well, so changing the colour is enough to
// recolour the lit sphere. Tracking is switched on after the grey diffuse
// material was set; whether the enable itself copies the current colour (still
// the initial white) into the material differs between implementations (Mesa's
// does not), so the first picture shows white or grey. Every change after that
// is tracked.
// Mouse: the left, middle and right buttons shift red, green and blue by 0.1,
// wrapping past 1.0 to 0.0.
// Keys: + and - raise and lower all three together, held within 0.0 to 1.0;
// h or ? prints the help; ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/ortho_reshape.h"
#include "common/solid_sphere_display.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

std::array<GLfloat, 4> diffuseMaterial = {0.5f, 0.5f, 0.5f, 1.0f};

constexpr double colourStep = 0.1;

// Components live in single precision; each change is summed in double
// precision and stored back as a float, and the limits look at the stored value.
float shifted(float component, double delta) {
  return static_cast<float>(static_cast<double>(component) + delta);
}

void applyDiffuseMaterial() {
  glColor4fv(diffuseMaterial.data());
  glutPostRedisplay();
}

void printHelp() {
  std::printf(" h/? - this help\n");
  std::printf(" +/- - increase/decrease diffused Material\n");
  std::printf(" Left click - RED shift\n");
  std::printf(" Middle click - GREEN shift\n");
  std::printf(" Right click - BLUE shift\n");
  std::printf(" ESC/q = exit.\n");
}

void mouse(int button, int state, int /*x*/, int /*y*/) {
  if (state != GLUT_DOWN)
    return;
  int component = 0;
  switch (button) {
  case GLUT_LEFT_BUTTON:
    std::printf("RED shift...\n");
    component = 0;
    break;
  case GLUT_MIDDLE_BUTTON:
    std::printf("GREEN shift...\n");
    component = 1;
    break;
  case GLUT_RIGHT_BUTTON:
    std::printf("BLUE shift...\n");
    component = 2;
    break;
  default: return;
  }
  GLfloat& value = diffuseMaterial[component];
  value = shifted(value, colourStep);
  if (value > 1.0f)
    value = 0.0f;
  applyDiffuseMaterial();
}

bool allEqual(float limit) {
  return diffuseMaterial[0] == limit && diffuseMaterial[1] == limit && diffuseMaterial[2] == limit;
}

void printDiffuseMaterial(const char* note) {
  std::printf("diffuseMaterial %0.1f,%0.1f.%0.1f%s\n", diffuseMaterial[0], diffuseMaterial[1],
              diffuseMaterial[2], note);
}

// `+` and `-`: all three components a step towards `limit` (1.0 or 0.0), each
// held at the limit once it would pass it. With all three at the limit already
// only the values are shown, with `atLimitNote`.
void shiftAll(double delta, float limit, const char* atLimitNote) {
  if (allEqual(limit)) {
    printDiffuseMaterial(atLimitNote);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    GLfloat& value = diffuseMaterial[i];
    value = shifted(value, delta);
    if (delta > 0.0 ? value > limit : value < limit)
      value = limit;
  }
  printDiffuseMaterial("");
  applyDiffuseMaterial();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case '+': shiftAll(colourStep, 1.0f, " - at MAXIMUM"); break;
  case '-': shiftAll(-colourStep, 0.0f, " at MINIMUM"); break;
  default: break;
  }
}

} // namespace

int main59(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(500, 500);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  constexpr GLfloat mat_specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat light_position[] = {1.0f, 1.0f, 1.0f, 0.0f};
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuseMaterial.data());
  glMaterialfv(GL_FRONT, GL_SPECULAR, mat_specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 25.0f);
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glColorMaterial(GL_FRONT, GL_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);

  glutDisplayFunc(solidSphereDisplay);
  glutReshapeFunc(orthoReshapeHalfExtent15);
  glutMouseFunc(mouse);
  glutKeyboardFunc(keyboard);
  printHelp();
  glutMainLoop();
  return 0;
}
