// Example 40: three lines of texture-font text turning about the viewing axis.
//
// "OpenGL is" in blue, "the best." in red and a live frame counter in green
// are drawn as one textured quad per glyph from a mipmapped font texture. Keys
// and a menu switch the texture's minification filter, to compare how the
// filters treat glyphs as they turn, and the way glyph edges are cut (alpha
// test, blending or neither). The animation is paced by ms_wait milliseconds a
// step; d and D push the text away until it passes the far clipping plane.
// Arguments: a TXF file name (default "default.txf", the last one wins), -sb
// for a single-buffered window.
// Keys: h or ? help; a, b, n edge cutting; N, L, m, M, p, P filters; t steps
// through those nine; + and - pacing; d and D distance; r or R reset; ESC, q
// or Q end the example. Mouse: the right button opens the menu.
#include "common/calendar_frame_counter.h"
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "frame_end.h"
#include "glyph_edges.h"
#include "launcher/examples.h"
#include "texture_filter_menu.h"
#include "txf/txf.h"

#include <GL/freeglut.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

const char* fontFile = "default.txf";
int doubleBuffered = 1;
TxfFont* font = nullptr;
int ms_wait = 50;
float textAngle = 20.0f;
float viewDistance = 0.0f;
int frameCount = 0;
int framesPerSecond = 0;
std::int64_t lastSecond = 0;
char fpsText[32] = "";
constexpr std::string_view cycleKeys = "abnNLmMpP";
int cyclePos = 0;
int filterMenu = 0;
int alphaMenu = 0;

constexpr int quitValue = 666;

// The keys that change one setting each: the key, what it sets (as both the
// help and the key's own message name it), and how.
struct SettingKey {
  char key;
  const char* description;
  void (*apply)();
};

constexpr std::array<SettingKey, 9> settingKeys = {{
    {'a', "Alpha testing(GL_ALPHA_TEST)", [] { cutGlyphEdges(edgesAlphaTested); }},
    {'b', "Alpha blending(GL_BLEND)", [] { cutGlyphEdges(edgesBlended); }},
    {'n', "Alpha Nothing(GL_NONE)", [] { cutGlyphEdges(edgesWhole); }},
    {'N', "Texture Filter Nearest(GL_NEAREST)", [] { setMinificationFilter(GL_NEAREST); }},
    {'L', "Texture Filter Linear(GL_LINEAR)", [] { setMinificationFilter(GL_LINEAR); }},
    {'m', "Nearest mipmap nearest(GL_NEAREST_MIPMAP_NEAREST)",
     [] { setMinificationFilter(GL_NEAREST_MIPMAP_NEAREST); }},
    {'M', "Linear mipmap nearest(GL_LINEAR_MIPMAP_NEAREST)",
     [] { setMinificationFilter(GL_LINEAR_MIPMAP_NEAREST); }},
    {'p', "Nearest mipmap linear(GL_NEAREST_MIPMAP_LINEAR)",
     [] { setMinificationFilter(GL_NEAREST_MIPMAP_LINEAR); }},
    {'P', "Linear mipmap linear(GL_LINEAR_MIPMAP_LINEAR)",
     [] { setMinificationFilter(GL_LINEAR_MIPMAP_LINEAR); }},
}};

void printHelp() {
  printf(" h or ?  - this help.\n");
  for (const SettingKey& setting : settingKeys)
    printf(" %c       - %s\n", setting.key, setting.description);
  printf(" t       - toggle through the above\n");
  printf(" +/-     - increase/decrease rotation\n");
  printf(" d/D     - increase/decrease distance. (near/far clipping)\n");
  printf(" r/R     - reset.\n");
  printf(" Right mouse button for context menu.\n");
  printf(" q/Q/ESC - exit.\n");
}

// Applies the setting of `key` and prints its message; false when `key` is
// not a setting key.
bool applySettingKey(char key) {
  for (const SettingKey& setting : settingKeys) {
    if (setting.key == key) {
      setting.apply();
      printf("%c - %s\n", setting.key, setting.description);
      return true;
    }
  }
  return false;
}

void drawTextLine(GLfloat red, GLfloat green, GLfloat blue, GLfloat y, const char* text) {
  glPushMatrix();
  glColor3f(red, green, blue);
  glTranslatef(0.0f, y, 0.0f);
  drawTxfText(font, text, static_cast<int>(std::strlen(text)));
  glPopMatrix();
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glRotatef(textAngle, 0.0f, 0.0f, 1.0f);
  glTranslatef(-2.0f, 0.0f, -viewDistance);
  // 60 font units (texels) make one unit of the scene.
  glScalef(1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f);
  drawTextLine(0.0f, 0.0f, 1.0f, 60.0f, "OpenGL is");
  drawTextLine(1.0f, 0.0f, 0.0f, 0.0f, "the best.");
  std::snprintf(fpsText, sizeof fpsText, "fps %d", framesPerSecond);
  drawTextLine(0.0f, 1.0f, 0.0f, -60.0f, fpsText);
  glPopMatrix();
  endFrame(doubleBuffered != 0);
}

void idle() {
  // A wait of 0 turns the pacing off: every idle call is a step. Between
  // steps the process sleeps until the next or input.
  if (!idleStepDue(ms_wait))
    return;
  countCalendarFrame(frameCount, framesPerSecond, lastSecond);
  textAngle += 4.0f;
  glutPostRedisplay();
}

void visibility(int state) {
  glutIdleFunc(state == GLUT_VISIBLE ? idle : nullptr);
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    exit(0);
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case '+':
    if (ms_wait != 0) {
      --ms_wait;
      printf("+ ms_wait is %d\n", ms_wait);
    } else {
      printf("+ ms_wait is ZERO!\n");
    }
    break;
  case '-':
    ++ms_wait;
    printf("- ms_wait is %d\n", ms_wait);
    break;
  case 'd':
    viewDistance += 0.1f;
    printf("d - increase distance %0.1f\n", viewDistance);
    break;
  case 'D':
    viewDistance -= 0.1f;
    printf("D - decrease distance %0.1f\n", viewDistance);
    break;
  case 't':
    printf("t - toggle ");
    applySettingKey(cycleKeys[cyclePos]);
    cyclePos = (cyclePos + 1) % static_cast<int>(cycleKeys.size());
    break;
  case 'r':
  case 'R':
    viewDistance = 0.0f;
    ms_wait = 50;
    textAngle = 20.0f;
    printf("r/R - reset ms_wait to %d, angle 20.0, distance 0.0\n", ms_wait);
    applySettingKey('a');
    applySettingKey('N');
    break;
  default: applySettingKey(static_cast<char>(key)); break;
  }
}

void ignoreSpecialKey(int /*key*/, int /*x*/, int /*y*/) {}

void mainMenuChoice(int value) {
  if (value == quitValue)
    exit(0);
}

void createMenus() {
  filterMenu = createFilterMenu();
  // Edge cutting shows at the next animation step; no redraw is asked for.
  alphaMenu = glutCreateMenu(cutGlyphEdges);
  glutAddMenuEntry("Alpha testing", edgesAlphaTested);
  glutAddMenuEntry("Alpha blending", edgesBlended);
  glutAddMenuEntry("Nothing", edgesWhole);
  glutCreateMenu(mainMenuChoice);
  glutAddSubMenu("Filtering", filterMenu);
  glutAddSubMenu("Alpha", alphaMenu);
  glutAddMenuEntry("Quit", quitValue);
  glutAttachMenu(GLUT_RIGHT_BUTTON);
}

} // namespace

int main_tex03(int argc, char** argv) {
  glutInit(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-sb") == 0)
      doubleBuffered = 0;
    else
      fontFile = argv[i];
  }

  font = readTxfFile(fontFile);
  if (font == nullptr) {
    fprintf(stderr, "Problem loading %s\n", fontFile);
    exit(1);
  }

  glutInitDisplayMode(GLUT_RGB | (doubleBuffered ? GLUT_DOUBLE : GLUT_SINGLE) | GLUT_DEPTH);
  glutInitWindowSize(300, 300);
  glutCreateWindow("txf text");

  // No reshape callback: GLUT's own sets the viewport, and the projection
  // below stays as it is.
  glutDisplayFunc(display);
  glutKeyboardFunc(keyboard);
  glutVisibilityFunc(visibility);
  glutSpecialFunc(ignoreSpecialKey);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, 1.0, 0.1, 20.0);
  glMatrixMode(GL_MODELVIEW);
  gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  cutGlyphEdges(edgesAlphaTested);
  // No font texture is bound yet: this filter lands on the default texture,
  // and the font's texture keeps GL's default (mipmapped) minification filter
  // until a filter key or menu entry is used.
  setMinificationFilter(GL_NEAREST);
  setUpTxfTexture(font, 0, true);

  createMenus();
  printHelp();
  glutMainLoop();
  return 0;
}
