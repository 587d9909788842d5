// PLIB's texture fonts (fnt) for the browser tour: fntTexFont and
// fntRenderer as example 32 uses them, drawing TXF fonts exactly as PLIB
// draws them (plib/fnt_glyphs.h says how), through the tour's own GL.
// Debian ships PLIB only built for the machine, so the tour has its own.
#pragma once

#include "plib/fnt_glyphs.h"

#include <GL/gl.h>

#define FNTMAX_CHAR 256
#define FNT_TRUE 1
#define FNT_FALSE 0

class fntTexFont {
public:
  fntTexFont() = default;
  // Loads the TXF font at `fname` (see load).
  explicit fntTexFont(const char* fname, GLenum mag = GL_NEAREST,
                      GLenum min = GL_LINEAR_MIPMAP_LINEAR);
  ~fntTexFont();
  fntTexFont(const fntTexFont&) = delete;
  fntTexFont& operator=(const fntTexFont&) = delete;

  // Reads the font and makes its texture, with the given filters; FNT_FALSE
  // (and a message on standard error) when the file cannot be read.
  int load(const char* fname, GLenum mag = GL_NEAREST, GLenum min = GL_LINEAR_MIPMAP_LINEAR);

  int hasGlyph(char c) const { return glyphs[static_cast<unsigned char>(c)].exists; }

  // Between begin and end the texture is bound once for every string.
  void begin();
  void end() { bound = false; }

  // Draws at `curpos` (x, y, z) and moves it on; `italic` is not used.
  void putch(float curpos[3], float pointsize, float italic, char c);
  void puts(float curpos[3], float pointsize, float italic, const char* s);

private:
  void bindTexture();

  GLuint texture = 0;
  bool bound = false;
  std::array<webfnt::Glyph, 256> glyphs{};
};

class fntRenderer {
public:
  void start2f(float x, float y) {
    curpos[0] = x;
    curpos[1] = y;
    curpos[2] = 0.0f;
  }
  void start3f(float x, float y, float z) {
    curpos[0] = x;
    curpos[1] = y;
    curpos[2] = z;
  }
  void getCursor(float* x, float* y, float* z) const {
    if (x)
      *x = curpos[0];
    if (y)
      *y = curpos[1];
    if (z)
      *z = curpos[2];
  }
  void setFont(fntTexFont* f) { font = f; }
  fntTexFont* getFont() const { return font; }
  void setSlant(float i) { italic = i; }
  void setPointSize(float p) { pointsize = p; }
  float getSlant() const { return italic; }
  float getPointSize() const { return pointsize; }
  void begin() {
    if (font)
      font->begin();
  }
  void end() {
    if (font)
      font->end();
  }
  void putch(char c) {
    if (font)
      font->putch(curpos, pointsize, italic, c);
  }
  void puts(const char* s) {
    if (font)
      font->puts(curpos, pointsize, italic, s);
  }

private:
  fntTexFont* font = nullptr;
  float curpos[3] = {0.0f, 0.0f, 0.0f};
  float pointsize = 10.0f;
  float italic = 0.0f;
};
