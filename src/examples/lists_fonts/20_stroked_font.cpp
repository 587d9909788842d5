// Example 20: text in a stroked (vector) font, one display list per letter.
//
// Each letter's list draws its line strips and ends with a translation to the
// next character cell, so glCallLists over the bytes of a string, with the
// list base set once to the first of 128 reserved names, writes the string.
// Codes without a compiled list draw nothing and leave the pen where it is.
// The reshape leaves the projection matrix selected: the scale, the move to
// the line's start and the letters' translations all land on the projection
// matrix, which draws the same picture as the modelview matrix would.
// Keys: space redraws; ESC, q or Q end the example.
#include "common/exit_key_handler.h"
#include "common/raster_font.h"
#include "launcher/examples.h"
#include "stroke_font.h"

#include <GL/freeglut.h>

#include <string_view>

namespace {

void compileLetter(const std::vector<StrokePoint>& points) {
  const StrokeOutline outline = strokeOutline(points);
  for (const auto& strip : outline.strips) {
    glBegin(GL_LINE_STRIP);
    for (const StrokePoint& p : strip)
      glVertex2f(p.x, p.y);
    glEnd();
  }
  if (outline.advances)
    glTranslatef(strokePenAdvance, 0.0f, 0.0f);
}

// One line of text, twice the font's size, starting at (x, y) font units.
void drawLine(float x, float y, std::string_view text) {
  glPushMatrix();
  glScalef(2.0f, 2.0f, 2.0f);
  glTranslatef(x, y, 0.0f);
  glCallLists(static_cast<GLsizei>(text.size()), GL_BYTE, text.data());
  glPopMatrix();
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  drawLine(10.0f, 30.0f, "A SPARE SERAPE APPEARS AS");
  drawLine(10.0f, 13.0f, "APES PREPARE RARE PEPPERS");
  glFlush();
}

void reshape(int w, int h) {
  windowWidth = w;
  windowHeight = h;
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0.0, w, 0.0, h);
}

void keyboard(unsigned char key, int x, int y) {
  if (key == ' ')
    glutPostRedisplay();
  else
    exitKeyHandler(key, x, y);
}

} // namespace

int main75(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(440, 120);
  glutCreateWindow(argv[0]);

  glShadeModel(GL_FLAT);
  const GLuint base = glGenLists(128);
  glListBase(base);
  for (const StrokeLetter& letter : strokeLetters()) {
    glNewList(base + static_cast<GLuint>(letter.code), GL_COMPILE);
    compileLetter(letter.points);
    glEndList();
  }
  glNewList(base + ' ', GL_COMPILE);
  glTranslatef(strokePenAdvance, 0.0f, 0.0f);
  glEndList();

  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
