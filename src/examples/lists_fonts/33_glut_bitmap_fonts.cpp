// Example 33: GLUT's built-in bitmap fonts.
//
// The name of the current font, the text colour and every printable ASCII
// character are written in the current font, a caption in Helvetica 18 and a
// frames-per-second counter in Times Roman 10. A bitmap font draws its glyphs
// in window pixels at the raster position, so only the raster positions follow
// the projection: the reshape's top-down projection puts the lines at
// distances from the top edge while the glyphs stay upright. The display
// callback is also the idle callback, so the window is redrawn all the time,
// and the counter shows how many frames the previous calendar second saw
// (while the window is hidden, the frames it goes on counting undrawn).
// Keys: t steps the font and the colour, s switches between one
// glutBitmapString call per line and one glutBitmapCharacter call per
// character, h or ? print the help; ESC, q or Q end the example.
#include "bitmap_font_tables.h"
#include "common/calendar_frame_counter.h"
#include "common/character_table.h"
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/state_words.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

void* currentFont = GLUT_BITMAP_TIMES_ROMAN_24;
int colourIndex = 17; // the first step wraps to the first colour
TextColour textColour = {};
bool useBitmapString = true;
int frameCount = 0;
int framesPerSecond = 0;
std::int64_t lastSecond = 0;
int windowWidth = 0;
int windowHeight = 0;

// The name, colour and character lines; the longest is the colour line.
std::array<char, 64> textLine = {};
std::array<char, 16> counterText = {};

void printHelp() {
  std::printf(" h (?)  - this help.\n");
  std::printf(" t      - change font (cycle=%s)\n", bitmapFontName(currentFont));
  std::printf(" s      - toggle use bitmap string (%s)\n", lowerOnOff(useBitmapString));
  std::printf(" ESC    - exit.\n");
}

void drawText(void* font, const char* text) {
  if (useBitmapString) {
    glutBitmapString(font, reinterpret_cast<const unsigned char*>(text));
    return;
  }
  for (const char* c = text; *c != '\0'; ++c)
    glutBitmapCharacter(font, static_cast<unsigned char>(*c));
}

// The caption is placed in a projection of its own, pushed and popped around
// it, with the same top-down mapping built a second way: bottom-up, flipped
// and moved back up by the window's height.
void drawCaption() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0.0, windowWidth, 0.0, windowHeight);
  glScalef(1.0f, -1.0f, 1.0f);
  glTranslatef(0.0f, static_cast<GLfloat>(-windowHeight), 0.0f);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos3f(50.0f, 300.0f, 1.0f);
  for (const char c : std::string_view("Zelvane"))
    glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, static_cast<unsigned char>(c));
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void display() {
  static const std::vector<std::string> characterLines = characterTableLines(32);

  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(textColour.r, textColour.g, textColour.b);

  std::snprintf(textLine.data(), textLine.size(), "Font: %s", bitmapFontName(currentFont));
  glRasterPos2i(5, 24);
  drawText(currentFont, textLine.data());

  std::snprintf(textLine.data(), textLine.size(), "Color: r=%f, g=%f, b=%f", textColour.r,
                textColour.g, textColour.b);
  glRasterPos2i(5, 48);
  drawText(currentFont, textLine.data());

  int y = 96;
  for (const std::string& line : characterLines) {
    glRasterPos2i(5, y);
    drawText(currentFont, line.c_str());
    y += 24;
  }

  drawCaption();

  countCalendarFrame(frameCount, framesPerSecond, lastSecond);
  glColor3f(1.0f, 1.0f, 1.0f);
  std::snprintf(counterText.data(), counterText.size(), "fps=%d", framesPerSecond);
  // 60 pixels left of the right edge, 10 above the bottom edge.
  glRasterPos2i(windowWidth - 60, windowHeight - 10);
  drawText(GLUT_BITMAP_TIMES_ROMAN_10, counterText.data());

  glutSwapBuffers();
}

// The continuous redraw, a frame per idle call. While the window is hidden
// the frames are counted, undrawn, at the pace they were drawn at, so that the
// counter shows that rate again once the window shows.
void idle() {
  if (!idleStepDue(0))
    return;
  if (windowShown())
    display();
  else
    countCalendarFrame(frameCount, framesPerSecond, lastSecond);
}

void reshape(int w, int h) {
  windowWidth = w;
  windowHeight = h;
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Top and bottom swapped: y counts downwards from the top edge.
  gluOrtho2D(0.0, w, h, 0.0);
  glMatrixMode(GL_MODELVIEW);
}

void keyboard(unsigned char key, int x, int y) {
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 's':
    useBitmapString = !useBitmapString;
    if (useBitmapString)
      std::printf("Switch to using gluBitmapString extension.\n");
    else
      std::printf("Switch to using gluBitmapCharacter normal.\n");
    glutPostRedisplay();
    break;
  case 't':
    currentFont = nextBitmapFont(currentFont);
    colourIndex = nextColourIndex(colourIndex);
    textColour = textColours[colourIndex];
    std::printf("Color: r,g,b=%1.2f,%1.2f,%1.2f\n", textColour.r, textColour.g, textColour.b);
    std::printf("Font: %s\n", bitmapFontName(currentFont));
    glutPostRedisplay();
    break;
  default: exitKeyHandler(key, x, y);
  }
}

} // namespace

int glut_main33(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowSize(600, 400);
  glutCreateWindow("GLUT bitmap font example");

  textColour = {1.0f, 1.0f, 1.0f};
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutIdleFunc(idle);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
