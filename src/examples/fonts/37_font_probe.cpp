// Example 37: a font object that reads either of two font formats, and yellow
// "Hello World" drawn with it near the window's lower-left corner.
//
// The file "arialfont.txf" in the working directory is probed by its first two
// bytes: 'F' '0' marks the simple glyph-strip F0 format, anything else is read
// as a TXF font with the texture-font library. An F0 font is an alpha texture,
// and with no blending or alpha test its glyph cells show as solid yellow
// rectangles; a TXF font is an intensity texture, which modulates the colour
// into yellow glyphs on black. Failures are thrown as message texts, printed,
// and end the example with status 1.
// Keys: ESC, q or Q release the font and end the example.
#include "common/exit_key_handler.h"
#include "f0_font.h"
#include "launcher/examples.h"
#include "txf/txf.h"

#include <GL/freeglut.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

constexpr const char* fontFileName = "arialfont.txf";

// Linear filtering without mipmaps: the texture has only its level 0, and
// GL's default minification filter would need the whole chain (a texture
// without it is incomplete, and texturing is switched off).
void setLinearFilters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

struct TxfFontDeleter {
  void operator()(TxfFont* font) const { releaseTxfFont(font); }
};

class TextFont {
public:
  // Loads the font file; throws FontFileError when it cannot.
  explicit TextFont(const char* fileName);
  ~TextFont() { glDeleteTextures(1, &fontTexture); }
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  // Draws `text` from (x, y) on in the current coordinate system; the current
  // matrix is the same afterwards.
  void drawTextAt(const char* text, float x, float y) const;

private:
  void loadF0(std::istream& in);
  void loadTxf(const char* fileName);

  std::vector<TextGlyph> glyphTable;
  std::array<const TextGlyph*, 256> glyphForChar{};
  std::uint32_t lineHeight = 0;
  GLuint fontTexture = 0;
  float lineTexHeight = 0.0f;
  bool f0Loaded = false;
  bool txfLoaded = false;
  std::unique_ptr<TxfFont, TxfFontDeleter> txf;
};

std::unique_ptr<TextFont> textFont;

TextFont::TextFont(const char* fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in)
    throw FontFileError("Font file NOT available!");
  char magic[2] = {};
  in.read(magic, 2);
  if (in.gcount() == 2 && magic[0] == 'F' && magic[1] == '0') {
    loadF0(in);
  } else {
    in.close();
    loadTxf(fileName);
  }
}

void TextFont::loadF0(std::istream& in) {
  F0Font f0 = readF0Font(in);
  lineHeight = f0.lineHeight;
  lineTexHeight = static_cast<float>(lineHeight) / static_cast<float>(f0.imageHeight);
  glyphTable = std::move(f0.glyphTable);
  for (std::size_t code = 0; code < glyphForChar.size(); ++code)
    glyphForChar[code] = &glyphTable[f0.glyphForChar[code]];

  glGenTextures(1, &fontTexture);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  setLinearFilters();
  // Rows of the strip are packed, whatever its width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, static_cast<GLsizei>(f0.imageWidth),
               static_cast<GLsizei>(f0.imageHeight), 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               f0.texels.data());
  f0Loaded = true;
}

void TextFont::loadTxf(const char* fileName) {
  txf.reset(readTxfFile(fileName));
  if (!txf)
    throw FontFileError("NOT valid Font file (NOT 'FO', nor '0xFFtxf')!");
  fontTexture = setUpTxfTexture(txf.get(), fontTexture, false);
  setLinearFilters();
  txfLoaded = true;
}

void TextFont::drawTextAt(const char* text, float x, float y) const {
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  if (txfLoaded) {
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    drawTxfText(txf.get(), text, static_cast<int>(std::strlen(text)));
    glPopMatrix();
    return;
  }
  const float h = static_cast<float>(lineHeight);
  glBegin(GL_QUADS);
  for (const char* c = text; *c != '\0'; ++c) {
    const TextGlyph& g = *glyphForChar[static_cast<unsigned char>(*c)];
    const float w = static_cast<float>(g.width);
    glTexCoord2f(g.s0, g.t0);
    glVertex2f(x, y);
    glTexCoord2f(g.s0, g.t0 + lineTexHeight);
    glVertex2f(x, y + h);
    glTexCoord2f(g.s1, g.t0 + lineTexHeight);
    glVertex2f(x + w, y + h);
    glTexCoord2f(g.s1, g.t0);
    glVertex2f(x + w, y);
    x += w;
  }
  glEnd();
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 0.0f);
  glEnable(GL_TEXTURE_2D);
  textFont->drawTextAt("Hello World", 20.0f, 20.0f);
  glDisable(GL_TEXTURE_2D);
  glutSwapBuffers();
}

// One unit is one pixel from the lower-left corner; the modelview matrix stays
// the identity.
void reshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0.0, w, 0.0, h);
  glMatrixMode(GL_MODELVIEW);
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (isExitKey(key)) {
    textFont.reset();
    exit(0);
  }
}

void initFont() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_FLAT);
  printf("Loading font file [%s]\n", fontFileName);
  try {
    textFont = std::make_unique<TextFont>(fontFileName);
  } catch (const FontFileError& error) {
    printf("ERROR: FAILED! [%s]!\n", error.what());
    exit(1);
  }
}

} // namespace

int glut_main37(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(600, 400);
  glutCreateWindow("font example - FAILS?");
  initFont();
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutMainLoop();
  return 0;
}
