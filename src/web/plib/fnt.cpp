// The browser tour's PLIB texture fonts: a TXF font read by the TXF
// library, its texture and its glyphs made as PLIB makes them, and each
// glyph drawn as a strip of two triangles.
#include "txf/txf.h"

#include <plib/fnt.h>

#include <cstdio>

// The result of load is dropped: after a failure each glyph is still marked missing, so drawing
// text produces no quads.
fntTexFont::fntTexFont(const char* fname, GLenum mag, GLenum min) {
  load(fname, mag, min);
}

fntTexFont::~fntTexFont() {
  if (texture != 0)
    glDeleteTextures(1, &texture);
}

int fntTexFont::load(const char* fname, GLenum mag, GLenum min) {
  TxfFont* font = readTxfFile(fname);
  if (!font) {
    std::fprintf(stderr, "fntLoadTXF: Failed to open '%s' for reading.\n", fname);
    return FNT_FALSE;
  }
  glyphs = webfnt::glyphsOf(*font);
  const std::vector<webfnt::Level> levels = webfnt::textureLevels(*font);
  // The glyphs and levels hold their own data, so the font can go before the upload.
  releaseTxfFont(font);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed: a level one texel wide has rows of 2 bytes, which the default alignment of 4
  // would read as padded.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The default minifying filter needs the chain complete down to 1 x 1; with a level missing, GL
  // would draw as if untextured.
  for (std::size_t i = 0; i < levels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 2, levels[i].width, levels[i].height, 0,
                 GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, levels[i].texels.data());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mag));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glBindTexture(GL_TEXTURE_2D, 0);
  return FNT_TRUE;
}

// Texturing stays enabled afterwards, as end() only clears the flag.
void fntTexFont::bindTexture() {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
}

void fntTexFont::begin() {
  bindTexture();
  // From here puts trusts the binding, so binding another texture before end() would draw the
  // glyphs from that one.
  bound = true;
}

void fntTexFont::putch(float curpos[3], float pointsize, float italic, char c) {
  const char text[2] = {c, '\0'};
  puts(curpos, pointsize, italic, text);
}

void fntTexFont::puts(float curpos[3], float pointsize, float, const char* s) {
  if (!bound)
    bindTexture();
  webfnt::walkText(glyphs, curpos, pointsize, s, [&](const webfnt::Glyph& g, const float* pen) {
    const float left = webfnt::cornerX(pen, pointsize, g.vLeft);
    const float right = webfnt::cornerX(pen, pointsize, g.vRight);
    const float bottom = webfnt::cornerY(pen, pointsize, g.vBottom);
    const float top = webfnt::cornerY(pen, pointsize, g.vTop);
    // The order bottom left, top left, bottom right, top right makes two triangles that share the
    // diagonal from top left to bottom right.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(g.tLeft, g.tBottom);
    glVertex3f(left, bottom, pen[2]);
    glTexCoord2f(g.tLeft, g.tTop);
    glVertex3f(left, top, pen[2]);
    glTexCoord2f(g.tRight, g.tBottom);
    glVertex3f(right, bottom, pen[2]);
    glTexCoord2f(g.tRight, g.tTop);
    glVertex3f(right, top, pen[2]);
    glEnd();
  });
}
