// Example 39: texture-font text on the faces of a turning cube.
//
// Four green faces stand as the sides of a cube turning about the vertical
// axis. The first carries a ring of "OpenGL OpenGL ", drawn glyph by glyph with
// a turn after each one; the others carry "MAkes", "Text" and "3D", centred by
// measuring the text, the "3D" in a red-to-blue gradient from a colour escape.
// The glyphs lie in the very plane of their face, so without polygon offset
// they would fight the face in the depth buffer; the offset pulls them in
// front. The ring's 'L's get a larger offset, so that where one overlaps the
// glyph turned after it, the 'L' wins the depth test.
// Arguments: a TXF file name (default "Times-Roman.txf", the last one wins),
// -sb for a single-buffered window, -fullscreen for GLUT game mode without
// menus (where game mode cannot be had, a full-screen window without menus).
// Mouse: drag with the left button to turn the cube by hand; the right button
// opens a menu of filtering, edge cutting, polygon offset and animation.
// Keys: space starts and stops the animation; ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/perspective_reshape.h"
#include "frame_end.h"
#include "glyph_edges.h"
#include "launcher/examples.h"
#include "texture_filter_menu.h"
#include "txf/txf.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* fontFile = "Times-Roman.txf";
int doubleBuffered = 1;
int gameMode = 0;
TxfFont* font = nullptr;
float cubeAngle = 20.0f;
int animate = 1;
int useOffset = 1;
int alphaChoice = 0;
int dragX = 0;
int filterMenu = 0;
int alphaMenu = 0;
int offsetMenu = 0;
int animationMenu = 0;
// How many steps of the window's depth buffer make one step of a 24-bit one.
float offsetUnitScale = 1.0f;

constexpr const char* gameModeString = "640x480:16@60";
constexpr int quitValue = 666;

constexpr char ringText[] = "OpenGL OpenGL ";
constexpr int ringLength = sizeof ringText - 1;
// ESC 'T', red for the lower corners and blue for the upper ones, then "3D".
constexpr char gradientText[] = {27, 'T', '\xff', 0, 0, 0, 0, '\xff', '3', 'D'};
constexpr double twoPi = 6.283185307179586;

// The text's polygon offset is a few steps of a 24-bit depth buffer. A deeper
// buffer has finer steps, finer than the error of depth interpolation over the
// face, and an offset of a few of those would leave text and face fighting;
// so the units are scaled up to the same distance.
float depthStepsPer24BitStep() {
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  return depthBits > 24 ? static_cast<float>(1 << (depthBits - 24)) : 1.0f;
}

// Sleeps between steps, until the next or input.
void idle() {
  if (idleStepDue(100)) {
    cubeAngle += 4.0f;
    glutPostRedisplay();
  }
}

void setIdle(bool on) {
  glutIdleFunc(on ? idle : nullptr);
}

// The green square every face's text lies on.
void drawFaceBackground() {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glColor3f(0.3f, 0.7f, 0.3f);
  glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
}

// The face, then the state for its text: edge cutting, the font texture, the
// offset that lifts the text off the face, and the text's blue.
void beginFaceText() {
  drawFaceBackground();
  glPushMatrix();
  cutGlyphEdges(alphaChoice);
  glEnable(GL_TEXTURE_2D);
  if (useOffset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, -3.0f * offsetUnitScale);
  }
  glColor3f(0.2f, 0.2f, 0.9f);
}

void endFaceText() {
  if (useOffset)
    glDisable(GL_POLYGON_OFFSET_FILL);
  glPopMatrix();
}

// One glyph from its precomputed quad, as drawTxfGlyph draws it.
void drawRingGlyph(int code) {
  const TxfGlyphQuad* quad = findTxfQuad(font, code);
  glBegin(GL_QUADS);
  for (const TxfGlyphCorner& corner : quad->corners) {
    glTexCoord2fv(corner.texCoord);
    glVertex2sv(corner.position);
  }
  glEnd();
  glTranslatef(quad->advance, 0.0f, 0.0f);
}

void drawTextRing() {
  beginFaceText();
  int width = 0, ascent = 0, descent = 0, letterWidth = 0;
  measureTxfText(font, ringText, ringLength, &width, &ascent, &descent);
  measureTxfText(font, "O", 1, &letterWidth, &ascent, &descent);
  // The whole ring spans 5.6 units along a circle whose circumference is the
  // text's width, starting at the circle's bottom.
  const float scale = 5.6f / static_cast<float>(width);
  glScalef(scale, scale, scale);
  glTranslatef(-letterWidth / 2.0f, static_cast<float>(-width / twoPi), 0.0f);
  for (int i = 0; i < ringLength; ++i) {
    if (ringText[i] == 'L' && useOffset) {
      glPolygonOffset(0.0f, -4.0f * offsetUnitScale);
      drawTxfGlyph(font, ringText[i]);
      glPolygonOffset(0.0f, -3.0f * offsetUnitScale);
    } else {
      drawRingGlyph(ringText[i]);
    }
    glRotatef(360.0f / ringLength, 0.0f, 0.0f, 1.0f);
  }
  endFaceText();
}

void drawCentredText(const char* text, int length) {
  beginFaceText();
  int width = 0, ascent = 0, descent = 0;
  measureTxfText(font, text, length, &width, &ascent, &descent);
  // 1.8 units wide, centred across and between the font's ascent and descent.
  const float scale = 1.8f / static_cast<float>(width);
  glScalef(scale, scale, scale);
  glTranslatef(-width / 2.0f, descent - (ascent + descent) / 2.0f, 0.0f);
  drawTxfColouredText(font, text, length);
  endFaceText();
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glRotatef(-cubeAngle, 0.0f, 1.0f, 0.0f);
  for (int face = 0; face < 4; ++face) {
    glPushMatrix();
    glRotatef(90.0f * face, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, 1.0f);
    switch (face) {
    case 0: drawTextRing(); break;
    case 1: drawCentredText("MAkes", 5); break;
    case 2: drawCentredText("Text", 4); break;
    default: drawCentredText(gradientText, sizeof gradientText); break;
    }
    glPopMatrix();
  }
  glPopMatrix();
  endFrame(doubleBuffered != 0);
}

void visibility(int state) {
  if (state == GLUT_VISIBLE)
    setIdle(animate != 0);
  else
    setIdle(false);
}

// A left-button drag holds the animation, so the cube stays where the hand
// puts it.
void mouse(int button, int state, int x, int /*y*/) {
  if (button != GLUT_LEFT_BUTTON)
    return;
  if (state == GLUT_DOWN) {
    setIdle(false);
    dragX = x;
  } else {
    setIdle(animate != 0);
  }
}

void motion(int x, int /*y*/) {
  cubeAngle += static_cast<float>(dragX - x);
  dragX = x;
  glutPostRedisplay();
}

void setAnimation(int on) {
  animate = on;
  setIdle(animate != 0);
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key))
    exit(0);
  if (key == ' ')
    setAnimation(1 - animate);
}

void alphaMenuChoice(int value) {
  alphaChoice = value;
  glutPostRedisplay();
}

void offsetMenuChoice(int value) {
  useOffset = value;
  glutPostRedisplay();
}

void mainMenuChoice(int value) {
  if (value == quitValue)
    exit(0);
}

void createMenus() {
  filterMenu = createFilterMenu();
  alphaMenu = glutCreateMenu(alphaMenuChoice);
  glutAddMenuEntry("Alpha testing", edgesAlphaTested);
  glutAddMenuEntry("Alpha blending", edgesBlended);
  glutAddMenuEntry("Both", edgesTestedAndBlended);
  glutAddMenuEntry("Nothing", edgesWhole);
  offsetMenu = glutCreateMenu(offsetMenuChoice);
  glutAddMenuEntry("Enable", 1);
  glutAddMenuEntry("Disable", 0);
  animationMenu = glutCreateMenu(setAnimation);
  glutAddMenuEntry("Start", 1);
  glutAddMenuEntry("Stop", 0);
  glutCreateMenu(mainMenuChoice);
  glutAddSubMenu("Filtering", filterMenu);
  glutAddSubMenu("Alpha", alphaMenu);
  glutAddSubMenu("Polygon Offset", offsetMenu);
  glutAddSubMenu("Animation", animationMenu);
  glutAddMenuEntry("Quit", quitValue);
  glutAttachMenu(GLUT_RIGHT_BUTTON);
}

// Game mode needs a display whose mode can be changed. Where it cannot (a
// virtual X server, for one), glutEnterGameMode would leave the program with
// no window at all; a window made full screen takes its place, with no menus
// either, as in game mode.
void enterGameMode() {
  glutGameModeString(gameModeString);
  if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) && glutEnterGameMode() != 0)
    return;
  fprintf(stderr, "Game mode %s is not possible here: using a full-screen window instead\n",
          gameModeString);
  glutCreateWindow("txf cube");
  glutFullScreen();
}

} // namespace

int main_tex02(int argc, char** argv) {
  glutInit(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-sb") == 0)
      doubleBuffered = 0;
    else if (std::strcmp(argv[i], "-fullscreen") == 0)
      gameMode = 1;
    else
      fontFile = argv[i];
  }

  font = readTxfFile(fontFile);
  if (font == nullptr) {
    fprintf(stderr, "Problem loading %s, %s\n", fontFile, txfLoadFailure);
    exit(1);
  }

  glutInitDisplayMode(GLUT_RGB | (doubleBuffered ? GLUT_DOUBLE : GLUT_SINGLE) | GLUT_DEPTH |
                      GLUT_MULTISAMPLE);
  glutInitWindowSize(300, 300);
  if (gameMode)
    enterGameMode();
  else
    glutCreateWindow("txf cube");

  glutDisplayFunc(display);
  glutMouseFunc(mouse);
  glutMotionFunc(motion);
  glutKeyboardFunc(keyboard);
  glutVisibilityFunc(visibility);
  glutReshapeFunc(perspectiveReshape);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, 1.0, 0.1, 20.0);
  glMatrixMode(GL_MODELVIEW);
  gluLookAt(0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  offsetUnitScale = depthStepsPer24BitStep();
  alphaChoice = edgesAlphaTested;
  glutPostRedisplay();
  // No font texture is bound yet: this filter lands on the default texture,
  // and the font's texture keeps GL's default (mipmapped) minification filter
  // until the Filtering menu is used.
  setMinificationFilter(GL_NEAREST);
  // Texture 1 stays bound for the rest of the run.
  setUpTxfTexture(font, 1, true);

  if (!gameMode)
    createMenus();
  glutMainLoop();
  return 0;
}
