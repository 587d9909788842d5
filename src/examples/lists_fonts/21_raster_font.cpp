// Example 21: text in a raster (bitmap) font of capital letters.
//
// Each letter is an 8 x 13 bitmap compiled into a display list of its own,
// at the list base plus its character code. glBitmap draws at the current
// raster position and then moves it on, so glCallLists over a string's bytes
// writes the string. The positions are window pixels: the text does not scale
// with the window, and a line whose start falls outside is skipped whole.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/raster_font.h"
#include "launcher/examples.h"

#include <GL/freeglut.h>

int main82(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  doubleBuffered = false;
  glutInitWindowSize(300, 100);
  glutInitWindowPosition(100, 100);
  glutCreateWindow(argv[0]);

  glShadeModel(GL_FLAT);
  buildRasterFont();

  glutReshapeFunc(rasterFontReshape);
  glutKeyboardFunc(exitKeyHandler);
  glutDisplayFunc(rasterFontDisplay);
  glutMainLoop();
  return 0;
}
