// Example 38: a viewer for TXF texture fonts.
//
// The font's whole glyph image is drawn as a grey-scale picture with
// glDrawPixels, straight from the loaded font (no texture is made), centred in
// a window 40 pixels wider and taller than the image. The picture's place is
// kept only in the current raster position: reshape sets it, and a drag moves
// it with zero-size glBitmap calls, which shift the raster position without
// drawing anything and, unlike glRasterPos, never send it through the
// transformations (so it stays valid even beyond the window's edges).
// Arguments: a TXF file name (default "Times-Roman.txf", the last one wins),
// -sb for a single-buffered window, -v (accepted, no effect).
// Mouse: drag with the left button to move the picture; a resize centres it.
// Keys: ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "frame_end.h"
#include "launcher/examples.h"
#include "txf/txf.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* fontFile = "Times-Roman.txf";
int doubleBuffered = 1;
TxfFont* font = nullptr;
int dragging = 0;
int lastMouseX = 0;
int lastMouseY = 0;

// Shifts the raster position by (dx, dy) window pixels.
void moveRasterPosition(int dx, int dy) {
  glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(dx), static_cast<GLfloat>(dy), nullptr);
}

void reshape(int w, int h) {
  const int imageWidth = font->imageWidth;
  const int imageHeight = font->imageHeight;
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0.0, w, 0.0, h);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The origin goes to the image's height below the top edge. In a window
  // lower than the image that point lies below the view, glRasterPos marks
  // the position invalid, and nothing is drawn until the window is tall enough.
  glTranslatef(0.0f, static_cast<GLfloat>(h - imageHeight), 0.0f);
  glRasterPos2i(0, 0);
  moveRasterPosition((w - imageWidth) / 2, -((h - imageHeight) / 2));
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  // Only a one-byte-a-texel image matches GL_LUMINANCE; a font whose file
  // carries no image leaves the window in the clear colour.
  if (font->image != nullptr && font->imageTexelBytes == 1)
    glDrawPixels(font->imageWidth, font->imageHeight, GL_LUMINANCE, GL_UNSIGNED_BYTE, font->image);
  endFrame(doubleBuffered != 0);
}

void mouse(int button, int state, int x, int y) {
  if (button != GLUT_LEFT_BUTTON)
    return;
  if (state == GLUT_DOWN) {
    lastMouseX = x;
    lastMouseY = y;
    dragging = 1;
  } else {
    dragging = 0;
  }
}

void motion(int x, int y) {
  if (!dragging)
    return;
  // Window y grows downwards, GL's upwards.
  moveRasterPosition(x - lastMouseX, lastMouseY - y);
  glutPostRedisplay();
  lastMouseX = x;
  lastMouseY = y;
}

} // namespace

int main_textfont01(int argc, char** argv) {
  glutInit(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-sb") == 0)
      doubleBuffered = 0;
    else if (std::strcmp(argv[i], "-v") != 0)
      fontFile = argv[i];
  }

  printf("Loading font file [%s]\n", fontFile);
  font = readTxfFile(fontFile);
  if (font == nullptr) {
    fprintf(stderr, "Problem loading %s\n", fontFile);
    exit(1);
  }
  printf("Got text width %d, height %d\n", font->imageWidth, font->imageHeight);

  glutInitDisplayMode(GLUT_RGB | (doubleBuffered ? GLUT_DOUBLE : GLUT_SINGLE));
  glutInitWindowSize(font->imageWidth + 40, font->imageHeight + 40);
  glutCreateWindow(fontFile);

  glutReshapeFunc(reshape);
  glutDisplayFunc(display);
  glutMouseFunc(mouse);
  glutMotionFunc(motion);
  glutKeyboardFunc(exitKeyHandler);

  // The image's rows are packed one byte a texel; under the default alignment
  // of 4 GL would skip to a multiple of 4 after every row of an odd width and
  // read past the end of the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
  glutMainLoop();
  return 0;
}
