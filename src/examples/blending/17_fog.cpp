// Example 17: five red spheres receding into grey fog.
//
// Fog blends each fragment's colour towards the fog colour by a factor that
// falls with its eye distance z: exp(-density z) for GL_EXP, exp(-(density z)^2)
// for GL_EXP2, and (end - z) / (end - start) for GL_LINEAR. The spheres sit at
// eye distances 1 to 5, the span from fog start to end, and the fog colour is
// also the clear colour, so the far spheres fade into the background.
// Keys: f or F cycles the fog equation GL_EXP -> GL_EXP2 -> GL_LINEAR; ESC, q or
// Q end the example.
#include "common/exit_key_handler.h"
#include "common/ortho_reshape.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

GLint fogMode = GL_EXP;

struct SpherePosition {
  GLfloat x, y, z;
};

// A diagonal row, nearest at the left.
constexpr std::array<SpherePosition, 5> spherePositions = {{
    {-2.0f, -0.5f, -1.0f},
    {-1.0f, -0.5f, -2.0f},
    {0.0f, -0.5f, -3.0f},
    {1.0f, -0.5f, -4.0f},
    {2.0f, -0.5f, -5.0f},
}};

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const SpherePosition& p : spherePositions) {
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glutSolidSphere(0.4, 16, 16);
    glPopMatrix();
  }
  glFlush();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    std::exit(0);
  switch (key) {
  case 'f':
  case 'F':
    if (fogMode == GL_EXP) {
      fogMode = GL_EXP2;
      std::printf("Fog mode is GL_EXP2\n");
    } else if (fogMode == GL_EXP2) {
      fogMode = GL_LINEAR;
      std::printf("Fog mode is GL_LINEAR\n");
    } else if (fogMode == GL_LINEAR) {
      fogMode = GL_EXP;
      std::printf("Fog mode is GL_EXP\n");
    }
    glFogi(GL_FOG_MODE, fogMode);
    glutPostRedisplay();
    break;
  default: break;
  }
}

} // namespace

int main66(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(500, 500);
  glutCreateWindow(argv[0]);

  constexpr GLfloat position[] = {0.5f, 0.5f, 3.0f, 0.0f};
  constexpr GLfloat mat_ambient[] = {0.1745f, 0.01175f, 0.01175f, 1.0f};
  constexpr GLfloat mat_diffuse[] = {0.61424f, 0.04136f, 0.04136f, 1.0f};
  constexpr GLfloat mat_specular[] = {0.727811f, 0.626959f, 0.626959f, 1.0f};
  constexpr GLfloat fogColor[] = {0.5f, 0.5f, 0.5f, 1.0f};

  glEnable(GL_DEPTH_TEST);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);

  glMaterialfv(GL_FRONT, GL_AMBIENT, mat_ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, mat_diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, mat_specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 76.8f);

  glEnable(GL_FOG);
  fogMode = GL_EXP;
  glFogi(GL_FOG_MODE, fogMode);
  glFogfv(GL_FOG_COLOR, fogColor);
  glFogf(GL_FOG_DENSITY, 0.35f);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glFogf(GL_FOG_START, 1.0f);
  glFogf(GL_FOG_END, 5.0f);

  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);

  glutReshapeFunc(orthoReshapeHalfExtent25);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
