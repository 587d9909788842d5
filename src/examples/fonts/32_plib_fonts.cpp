// Example 32: texture-font text through PLIB's font library.
//
// Two TXF fonts from the working directory, "Courier.txf" and
// "Times-Roman.txf", become PLIB fntTexFont objects: each reads its file and
// makes a texture of the glyph image. An fntRenderer is a text cursor with a
// font and a point size; every string it puts is a row of textured quads,
// one per glyph, after which the cursor stands behind the last glyph. The
// reshape projects one unit to one window pixel, so the point size of 24 is 24
// pixels and the lines are laid out 30 pixels apart from the top edge down.
// The font view is also the idle callback and is redrawn continuously; T
// switches to the raster font view (glBitmap letters from display lists) and
// back.
// Keys: t shows less and then all again (the fps line; "Hello"/"World"; the
// Courier table; the Times-Roman table), T toggles the raster font view,
// h or ? print the help; ESC, q or Q end the example.
#include "common/character_table.h"
#include "common/exit_key_handler.h"
#include "common/idle_wait.h"
#include "common/raster_font.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>
#include <plib/fnt.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* courierFileName = "Courier.txf";
constexpr const char* timesFileName = "Times-Roman.txf";
constexpr float pointSize = 24.0f;
constexpr float linePitch = 30.0f;

int showLevel = 3;
bool showRaster = false;
bool fontsLoaded = false;
// Never deleted: a font's destructor deletes its texture, which must not
// happen after the window and its GL context are gone at exit.
fntTexFont* courierFont = nullptr;
fntTexFont* timesFont = nullptr;
fntRenderer courierText;
fntRenderer timesText;
std::array<char, 256> lineBuffer = {};
// Nothing here measures the frame rate: the fps line always shows 0.
int framesPerSecond = 0;
const char* programName = "";

void printHelp() {
  std::printf(" h (?) - output this help.\n");
  std::printf(" t     - show font 1, 2, 3\n");
  std::printf(" T     - toggle toggle show raster font.\n");
  std::printf(" ESC   - exit.\n");
}

// PLIB reports a font it cannot read only through its own error messages, so
// both files are looked for first and a missing one ends the example.
void loadFonts() {
  for (const char* fileName : {courierFileName, timesFileName}) {
    if (std::FILE* file = std::fopen(fileName, "rb")) {
      std::fclose(file);
      continue;
    }
    if (!getcwd(lineBuffer.data(), lineBuffer.size()))
      lineBuffer[0] = '\0'; // a directory name longer than the buffer
    std::printf("Application: %s, running in %s\n", programName, lineBuffer.data());
    std::printf("ERROR: can NOT locate font file [%s]! Aborting\n", fileName);
    std::exit(1);
  }
  // The fonts make their textures at once: the window's context must exist.
  courierFont = new fntTexFont(courierFileName);
  timesFont = new fntTexFont(timesFileName);
  courierText.setFont(courierFont);
  courierText.setPointSize(pointSize);
  timesText.setFont(timesFont);
  timesText.setPointSize(pointSize);
  fontsLoaded = true;
}

void putText(fntRenderer& text, float x, float y, const char* s) {
  text.start2f(x, y);
  text.puts(s);
}

// The font's title line at `titleLine` pitches below y, then its printable
// characters, thirty to a line, on the lines below.
void putCharacterTable(fntRenderer& text, const char* fileName, float y, int titleLine) {
  static const std::vector<std::string> tableLines = characterTableLines(30);
  std::snprintf(lineBuffer.data(), lineBuffer.size(), "Font: %s %d", fileName,
                static_cast<int>(pointSize));
  putText(text, 5.0f, y - linePitch * titleLine, lineBuffer.data());
  int line = titleLine + 1;
  for (const std::string& characters : tableLines)
    putText(text, 5.0f, y - linePitch * line++, characters.c_str());
}

void fontViewDisplay() {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  if (!fontsLoaded)
    loadFonts();

  const float y = static_cast<float>(windowHeight) - 30.0f;
  const float x = static_cast<float>(windowWidth) - 160.0f;

  // begin() binds the font's texture once for all the strings up to end().
  if (showLevel >= 1) {
    courierText.begin();
    putText(courierText, 50.0f, y, "Hello");
    putText(courierText, 50.0f, y - linePitch, "World");
    courierText.end();
  }
  if (showLevel >= 2) {
    glColor3f(0.0f, 1.0f, 0.0f);
    courierText.begin();
    putCharacterTable(courierText, courierFileName, y, 3);
    courierText.end();
  }
  if (showLevel >= 3) {
    glColor3f(1.0f, 1.0f, 0.0f);
    timesText.begin();
    putCharacterTable(timesText, timesFileName, y, 9);
  }
  // Outside a batch the font binds its texture itself.
  glColor3f(1.0f, 0.0f, 0.0f);
  std::snprintf(lineBuffer.data(), lineBuffer.size(), "fps: %d", framesPerSecond);
  putText(timesText, x, y - 570.0f, lineBuffer.data());
  lineBuffer[0] = '\0';
  timesText.end();

  if (doubleBuffered)
    glutSwapBuffers();
  else
    glFlush();
}

// The continuous redraw. The view has nothing that moves (its fps line shows
// 0), so while the window is hidden there is nothing to do, and it sleeps.
void fontViewIdle() {
  if (windowShown())
    fontViewDisplay();
  else
    idlePause();
}

void keyboard(unsigned char key, int x, int y) {
  switch (key) {
  case 'h':
  case '?': printHelp(); break;
  case 't':
    // The continuous redraw shows the change; no redisplay is needed.
    showLevel = (showLevel + 1) % 4;
    break;
  case 'T':
    showRaster = !showRaster;
    if (showRaster) {
      glShadeModel(GL_FLAT);
      buildRasterFont();
      // glBitmap fragments are textured like any others: the font texture
      // would colour the raster letters.
      glDisable(GL_TEXTURE_2D);
      glutDisplayFunc(rasterFontDisplay);
      glutIdleFunc(nullptr);
    } else {
      glEnable(GL_TEXTURE_2D);
      glutDisplayFunc(fontViewDisplay);
      glutIdleFunc(fontViewIdle);
    }
    glutPostRedisplay();
    break;
  default: exitKeyHandler(key, x, y);
  }
}

} // namespace

int main82b(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(600, 600);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);
  programName = argv[0];

  glShadeModel(GL_FLAT);
  loadFonts();

  glutReshapeFunc(rasterFontReshape);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(fontViewDisplay);
  glutIdleFunc(fontViewIdle);
  watchWindowVisibility();
  printHelp();
  glutMainLoop();
  return 0;
}
