// Example 36: a torus drawn as a filled surface with a line grid over it.
//
// The torus comes from one of two renderers: sixteen rational biquadratic
// Bezier patches evaluated by OpenGL's two-dimensional evaluators (glMap2f,
// glEvalMesh2), or one NURBS surface tessellated by GLU into two display lists
// (one filled, one outlined). Evaluators tessellate at every frame with
// `usegments` x `vsegments` quads per patch; GLU tessellates once, when the
// lists are compiled, at a sampling rate taken from the same counts.
// The mouse: drag with the left button to turn the torus; releasing while it
// moves leaves it spinning, a press stops it. The right button opens a menu.
// Keys: g grid, t surface, s smooth shading, n evaluators or GLU NURBS,
// u/U and v/V fewer or more segments, F/f factor, B/b bias, r or R reset,
// h help, ESC, q or Q end the example.
// Arguments: any number of switches beginning with "-f" (accepted, no effect).
#include "common/calendar_frame_counter.h"
#include "common/idle_wait.h"
#include "common/state_words.h"
#include "examples/showcases/torus_surfaces.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Settings, restored by the reset key.
int usegments = 4;
int vsegments = 4;
int showSurface = 1;
int showGrid = 1;
int smooth = 1;
int useglunrubs = 0;
float factor = 0.5f; // printed and changed by keys only
float bias = 0.002f; // printed and changed by keys only

// Mouse rotation.
bool moving = false;
int curX = 0, curY = 0;
int prevX = 0, prevY = 0;
int lastDrawnX = 0, lastDrawnY = 0;
int spinDx = 0, spinDy = 0;
GLfloat rotationMatrix[16];

// Frame counter and the text projection.
int frameCount = 0;
int framesPerSecond = 0;
std::int64_t lastSecond = 0;
int textSide = 0;
char frameText[64];

GLUnurbsObj* nurbsRenderer = nullptr;
GLuint surfaceList = 0;
GLuint gridList = 0;

constexpr float pixelsPerTurn = 600.0f;

// Front and back materials of one kind of drawing.
struct Materials {
  GLfloat frontDiffuse[4], frontAmbient[4], backDiffuse[4], backAmbient[4];
};
constexpr Materials surfaceMaterials = {{0.2f, 0.7f, 0.4f, 1.0f},
                                        {0.1f, 0.1f, 0.1f, 1.0f},
                                        {1.0f, 1.0f, 0.2f, 1.0f},
                                        {0.1f, 0.1f, 0.1f, 1.0f}};
constexpr Materials gridMaterials = {{1.0f, 1.0f, 0.4f, 1.0f},
                                     {0.1f, 0.1f, 0.1f, 1.0f},
                                     {1.0f, 0.0f, 0.0f, 1.0f},
                                     {0.1f, 0.1f, 0.1f, 1.0f}};

void setMaterials(const Materials& m) {
  glMaterialfv(GL_FRONT, GL_DIFFUSE, m.frontDiffuse);
  glMaterialfv(GL_FRONT, GL_AMBIENT, m.frontAmbient);
  glMaterialfv(GL_BACK, GL_DIFFUSE, m.backDiffuse);
  glMaterialfv(GL_BACK, GL_AMBIENT, m.backAmbient);
}

void printHelp() {
  std::printf(" h  - this help.\n");
  std::printf(" F  - increase factor (%f).\n", factor);
  std::printf(" f  - decrease factor (%f).\n", factor);
  std::printf(" B  - increase bias   (%f).\n", bias);
  std::printf(" b  - decrease bias   (%f).\n", bias);
  std::printf(" g  - toggle show grid.  (%s).\n", lowerOnOff(showGrid));
  std::printf(" n  - toggle useglunrubs (%s).\n", lowerOnOff(useglunrubs));
  std::printf(" s  - toggle smooth      (%s).\n", lowerOnOff(smooth));
  std::printf(" t  - toggle show surf.  (%s).\n", lowerOnOff(showSurface));
  std::printf(" u  - decrease usegments.(%d).\n", usegments);
  std::printf(" U  - increase usegments.(%d).\n", usegments);
  std::printf(" v  - decrease vsegments.(%d).\n", vsegments);
  std::printf(" V  - increase vsegments.(%d).\n", vsegments);
  std::printf(" r  - reset defaults.\n");
  std::printf(" ESC (q) = pgm_exit().\n");
}

void compileNurbsList(GLuint list, const Materials& materials) {
  glNewList(list, GL_COMPILE);
  setMaterials(materials);
  gluBeginSurface(nurbsRenderer);
  gluNurbsSurface(nurbsRenderer, static_cast<GLint>(torusKnots.size()),
                  const_cast<GLfloat*>(torusKnots.data()), static_cast<GLint>(torusKnots.size()),
                  const_cast<GLfloat*>(torusKnots.data()), 4, nurbsTorusRowStride,
                  const_cast<GLfloat*>(nurbsTorus.data()), 3, 3, GL_MAP2_VERTEX_4);
  gluEndSurface(nurbsRenderer);
  glEndList();
}

// GLU tessellates while the lists are compiled, so a change of the segment
// counts needs new lists. The sampling rate is in samples per unit of the knot
// range (0 to 1).
void createlists() {
  std::printf("createlists: %d usegments, %d vsegments\n", usegments, vsegments);
  gluNurbsProperty(nurbsRenderer, GLU_U_STEP, static_cast<GLfloat>(4 * usegments - 4));
  gluNurbsProperty(nurbsRenderer, GLU_V_STEP, static_cast<GLfloat>(4 * vsegments - 4));
  gluNurbsProperty(nurbsRenderer, GLU_DISPLAY_MODE, GLU_FILL);
  compileNurbsList(surfaceList, surfaceMaterials);
  gluNurbsProperty(nurbsRenderer, GLU_DISPLAY_MODE, GLU_OUTLINE_POLYGON);
  compileNurbsList(gridList, gridMaterials);
}

void resetDefaults() {
  std::printf("r - reset defaults...\n");
  usegments = vsegments = 4;
  showSurface = showGrid = smooth = 1;
  useglunrubs = 0;
  factor = 0.5f;
  bias = 0.002f;
  glShadeModel(GL_SMOOTH);
  moving = false;
  spinDx = spinDy = 0;
  createlists(); // the orientation stays as it is
}

// Each 3 x 3 block of the grid is one patch: u runs along a row (4 floats a
// point), v across rows.
void drawEvaluatorTorus() {
  for (int rb = 0; rb < 4; ++rb)
    for (int cb = 0; cb < 4; ++cb) {
      const float* first = &torusPatches[3 * rb * torusPatchRowStride + 3 * cb * 4];
      glMap2f(GL_MAP2_VERTEX_4, 0.0f, 1.0f, 4, 3, 0.0f, 1.0f, torusPatchRowStride, 3, first);
      if (showSurface) {
        setMaterials(surfaceMaterials);
        glEvalMesh2(GL_FILL, 0, usegments, 0, vsegments);
      }
      if (showGrid) {
        setMaterials(gridMaterials);
        glEvalMesh2(GL_LINE, 0, usegments, 0, vsegments);
      }
    }
}

// Turns the accumulated orientation about the axis in the screen plane that is
// perpendicular to the mouse's movement, so the front of the torus follows the
// mouse: 600 pixels make a full turn.
void turnByMouse(int dx, int dy) {
  const float d[3] = {static_cast<float>(dx), static_cast<float>(-dy), 0.0f};
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
  const float n[2] = {d[0] / length, d[1] / length};
  // n x (0, 0, 1)
  const float axis[3] = {n[1], -n[0], 0.0f};
  glLoadIdentity();
  glRotatef(-length / pixelsPerTurn * 360.0f, axis[0], axis[1], axis[2]);
  glMultMatrixf(rotationMatrix);
  glGetFloatv(GL_MODELVIEW_MATRIX, rotationMatrix);
}

void drawFrameText() {
  std::snprintf(frameText, sizeof frameText, "fps=%d v=%d u=%d", framesPerSecond, vsegments,
                usegments);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, textSide, 0, textSide, -1, 1);
  glRasterPos2i(textSide - 100, 15);
  glutBitmapString(GLUT_BITMAP_TIMES_ROMAN_10, reinterpret_cast<const unsigned char*>(frameText));
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void display() {
  countCalendarFrame(frameCount, framesPerSecond, lastSecond);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  int dx = spinDx, dy = spinDy;
  if (moving) {
    dx = curX - lastDrawnX;
    dy = curY - lastDrawnY;
    lastDrawnX = curX;
    lastDrawnY = curY;
  }
  if (dx != 0 || dy != 0)
    turnByMouse(dx, dy);

  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -10.0f);
  glMultMatrixf(rotationMatrix);

  if (useglunrubs) {
    if (showSurface)
      glCallList(surfaceList);
    if (showGrid)
      glCallList(gridList);
  } else {
    glMapGrid2f(usegments, 0.0f, 1.0f, vsegments, 0.0f, 1.0f);
    drawEvaluatorTorus();
  }

  drawFrameText();
  glutSwapBuffers();
}

// The window snaps to a square, with the viewport centred while the resize is
// still on its way.
void reshape(int width, int height) {
  const int side = std::min(width, height);
  glViewport((width - side) / 2, (height - side) / 2, side, side);
  glutReshapeWindow(side, side);
  textSide = side;
  glutPostRedisplay();
}

void mouse(int button, int state, int x, int y) {
  if (button != GLUT_LEFT_BUTTON)
    return;
  if (state == GLUT_DOWN) {
    curX = prevX = lastDrawnX = x;
    curY = prevY = lastDrawnY = y;
    spinDx = spinDy = 0;
    moving = true;
  } else {
    // The last step of the drag becomes the spin of every later frame.
    if (x != prevX || y != prevY) {
      spinDx = x - prevX;
      spinDy = y - prevY;
    }
    moving = false;
    std::printf("spin dx,dy %d,%d\n", spinDx, spinDy);
  }
}

void motion(int x, int y) {
  prevX = curX;
  prevY = curY;
  curX = x;
  curY = y;
  if (curX != lastDrawnX || curY != lastDrawnY)
    glutPostRedisplay();
}

// Keeps a released spin going; with nothing spinning (or the torus held by a
// drag, whose motion draws) it sleeps a moment, or until input. The spin steps
// as its frames are drawn, and GLUT draws none for a hidden window: then too
// it sleeps, and the torus waits for the window to show again.
void idle() {
  if (windowShown() && !moving && (spinDx != 0 || spinDy != 0))
    glutPostRedisplay();
  else
    idlePause();
}

// Serves both the keyboard and the menu, whose entries carry their keys.
void handleKey(int key) {
  switch (key) {
  case 27: std::exit(0);
  case 'F':
    factor += 0.1f;
    std::printf("F - factor: %8.4f\n", factor);
    break;
  case 'f':
    factor -= 0.1f;
    std::printf("f - factor: %8.4f\n", factor);
    break;
  case 'B':
    bias += 0.0001f;
    std::printf("B - bias:  %8.4f\n", bias);
    break;
  case 'b':
    bias -= 0.0001f;
    std::printf("b - bias:  %8.4f\n", bias);
    break;
  case 'g':
    showGrid = !showGrid;
    std::printf("g - show grid %s\n", onOff(showGrid));
    break;
  case 'n':
    useglunrubs = !useglunrubs;
    std::printf("n - use glu nurds %s\n", onOff(useglunrubs));
    break;
  case 's':
    smooth = !smooth;
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    std::printf("s - smooth %s\n", onOff(smooth));
    break;
  case 't':
    showSurface = !showSurface;
    std::printf("t - show surface %s\n", onOff(showSurface));
    break;
  case 'u':
    usegments = std::max(usegments - 1, 1);
    createlists();
    break;
  case 'U':
    ++usegments;
    createlists();
    break;
  case 'v':
    vsegments = std::max(vsegments - 1, 1);
    createlists();
    break;
  case 'V':
    ++vsegments;
    createlists();
    break;
  case 'h': printHelp(); break;
  case 'r':
  case 'R': resetDefaults(); break;
  default: break;
  }
  glutPostRedisplay();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  handleKey(key);
  if (key == 'q' || key == 'Q')
    std::exit(0);
}

void createMenu() {
  struct Entry {
    const char* label;
    int key;
  };
  constexpr Entry entries[] = {
      {"F: increase factor", 'F'},      {"f: decrease factor", 'f'},
      {"B: increase bias", 'B'},        {"b: decrease bias", 'b'},
      {"g: toggle grid", 'g'},          {"s: toggle smooth shading", 's'},
      {"t: toggle surface", 't'},       {"n: toggle GL evalutators/GLU nurbs", 'n'},
      {"u: decrement u segments", 'u'}, {"U: increment u segments", 'U'},
      {"v: decrement v segments", 'v'}, {"V: increment v segments", 'V'},
      {"<esc>: pgm_exit program", 27},
  };
  glutCreateMenu(handleKey);
  for (const Entry& e : entries)
    glutAddMenuEntry(e.label, e.key);
  glutAttachMenu(GLUT_RIGHT_BUTTON);
}

} // namespace

int glut_main16(int argc, char** argv) {
  glutInit(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "-f", 2) != 0) {
      std::printf("usage: meshring [-f]\n");
      std::exit(-1);
    }
  glutInitWindowSize(600, 600);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutCreateWindow("surface grid on torus");

  createMenu();
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMouseFunc(mouse);
  glutMotionFunc(motion);
  glutIdleFunc(idle);
  watchWindowVisibility();

  std::printf("Warning: not compiled with GL_EXT_polygon_offset support.\n");

  constexpr GLfloat lightAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  constexpr GLfloat lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  constexpr GLfloat lightPosition[4] = {90.0f, 90.0f, -150.0f, 0.0f}; // directional
  constexpr GLfloat modelAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(40.0, 1.0, 2.0, 200.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glGetFloatv(GL_MODELVIEW_MATRIX, rotationMatrix);

  glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_AUTO_NORMAL); // evaluators and GLU derive the normals from the surface
  glFrontFace(GL_CCW);
  glEnable(GL_MAP2_VERTEX_4);
  glClearColor(0.25f, 0.25f, 0.5f, 0.0f);

  nurbsRenderer = gluNewNurbsRenderer();
  gluNurbsProperty(nurbsRenderer, GLU_SAMPLING_METHOD, GLU_DOMAIN_DISTANCE);
  surfaceList = glGenLists(1);
  gridList = glGenLists(1);
  createlists();
  printHelp();

  glutMainLoop();
  return 0;
}
