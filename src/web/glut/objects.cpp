// GLUT's bitmap fonts and shapes, drawn from the tables glut-capture took
// from the installed freeglut (captured.h): a glyph is one glBitmap at the
// raster position, a shape the same primitives with the same vertices and
// normals freeglut sends.
#include "glut/captured.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>

// The type behind the void* font arguments: callers pass the address of one of the constants
// below, and fontOf() turns it back into the captured table.
struct WebGlutBitmapFont {
  const webglut::CapturedFont* glyphs;
};

const WebGlutBitmapFont webglutBitmap9By15{&webglut::capturedFont9By15};
const WebGlutBitmapFont webglutBitmap8By13{&webglut::capturedFont8By13};
const WebGlutBitmapFont webglutBitmapTimesRoman10{&webglut::capturedFontTimesRoman10};
const WebGlutBitmapFont webglutBitmapTimesRoman24{&webglut::capturedFontTimesRoman24};
const WebGlutBitmapFont webglutBitmapHelvetica10{&webglut::capturedFontHelvetica10};
const WebGlutBitmapFont webglutBitmapHelvetica12{&webglut::capturedFontHelvetica12};
const WebGlutBitmapFont webglutBitmapHelvetica18{&webglut::capturedFontHelvetica18};

namespace {

// The cast cannot be checked, so the argument must be null or the address of a WebGlutBitmapFont.
const webglut::CapturedFont* fontOf(void* font) {
  const auto* f = static_cast<const WebGlutBitmapFont*>(font);
  return f ? f->glyphs : nullptr;
}

// Null means there is nothing to draw. Character 0 is refused too, and the range is tested before
// the table is indexed.
const webglut::CapturedGlyph* glyphOf(void* font, int character) {
  const webglut::CapturedFont* f = fontOf(font);
  if (!f || character < 1 || character > 255 || !f->glyphs[character].present)
    return nullptr;
  return &f->glyphs[character];
}

// The pixel storage glBitmap reads the packed rows with, set for the glyph
// and put back afterwards, as freeglut does.
void drawGlyph(const webglut::CapturedGlyph& g) {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // Rows are packed to whole bytes: a glyph 9 pixels wide takes 2 bytes a row, and GL's default
  // alignment of 4 would read each following row from the wrong place.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBitmap(g.width, g.height, g.xorig, g.yorig, g.xmove, g.ymove, g.bits);
  glPopClientAttrib();
}

// A negative a or b matches any value, while c and d must always agree. The sizes are compared
// exactly, so a radius computed as 0.1 + 0.2 does not find a shape captured with 0.3.
const webglut::CapturedShape* findShape(const char* kind, double a, double b, int c, int d) {
  for (int i = 0; i < webglut::capturedShapeCount; ++i) {
    const webglut::CapturedShape& s = webglut::capturedShapes[i];
    if (std::strcmp(s.kind, kind) == 0 && s.c == c && s.d == d && (a < 0 || s.a == a) &&
        (b < 0 || s.b == b))
      return &s;
  }
  return nullptr;
}

// Draws a captured shape scaled by `scale` (cubes, spheres and the teapot
// were taken at size 1).
void drawShape(const char* kind, double a, double b, int c, int d, double scale) {
  const webglut::CapturedShape* s = findShape(kind, a, b, c, d);
  // Arguments that were not captured draw nothing and leave a message on stderr.
  if (!s) {
    std::fprintf(stderr, "glut%s: not available for these arguments in the browser\n", kind);
    return;
  }
  const auto k = static_cast<float>(scale);
  for (int i = 0; i < s->drawCount; ++i) {
    const webglut::CapturedDraw& draw = s->draws[i];
    glBegin(draw.mode);
    for (int v = 0; v < draw.count; ++v) {
      // The normal goes first because glVertex takes the one current at that moment. It stays
      // unscaled: the same factor on all three axes leaves its direction alone, and its length
      // must not change for lighting.
      glNormal3fv(draw.normals + 3 * v);
      const float* p = draw.positions + 3 * v;
      glVertex3f(p[0] * k, p[1] * k, p[2] * k);
    }
    glEnd();
  }
}

} // namespace

extern "C" {

void glutBitmapCharacter(void* font, int character) {
  if (const webglut::CapturedGlyph* g = glyphOf(font, character))
    drawGlyph(*g);
}

// A newline goes back to where the string started, one font height lower.
void glutBitmapString(void* font, const unsigned char* string) {
  const webglut::CapturedFont* f = fontOf(font);
  if (!f || !string)
    return;
  // The sum of the advances on this line, needed to return to its start.
  float x = 0;
  for (const unsigned char* c = string; *c; ++c) {
    if (*c == '\n') {
      // An empty bitmap draws nothing but still moves the raster position: after 18 pixels of text
      // in a font of height 15, it moves by (-18, -15).
      glBitmap(0, 0, 0, 0, -x, -static_cast<float>(f->height), nullptr);
      x = 0;
    } else if (const webglut::CapturedGlyph* g = glyphOf(font, *c)) {
      drawGlyph(*g);
      x += g->xmove;
    }
  }
}

int glutBitmapWidth(void* font, int character) {
  const webglut::CapturedGlyph* g = glyphOf(font, character);
  // The fraction of the advance is cut off, and a missing glyph counts as 0.
  return g ? static_cast<int>(g->xmove) : 0;
}

// The width of the longest line: with advances of 9, "ab\nc" gives 18. The last line has no
// newline after it, so it is compared at the return. A null string gives 0.
int glutBitmapLength(void* font, const unsigned char* string) {
  int length = 0, line = 0;
  for (const unsigned char* c = string; c && *c; ++c) {
    if (*c == '\n') {
      length = line > length ? line : length;
      line = 0;
    } else {
      line += glutBitmapWidth(font, *c);
    }
  }
  return line > length ? line : length;
}

int glutBitmapHeight(void* font) {
  const webglut::CapturedFont* f = fontOf(font);
  return f ? f->height : 0;
}

// The lookup is for size 1, the real size is the scale, and -1 marks the second size as unused.
// Spheres and teapots work alike, so any size can be drawn.
void glutWireCube(GLdouble size) {
  drawShape("wireCube", 1.0, -1, 0, 0, size);
}
void glutSolidCube(GLdouble size) {
  drawShape("solidCube", 1.0, -1, 0, 0, size);
}
// Any radius will do, but the slice and stack counts must be a captured pair.
void glutWireSphere(GLdouble radius, GLint slices, GLint stacks) {
  drawShape("wireSphere", 1.0, -1, slices, stacks, radius);
}
void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks) {
  drawShape("solidSphere", 1.0, -1, slices, stacks, radius);
}
// The torus is looked up by both radii and drawn at scale 1, so radii as well as counts must match
// a captured set.
void glutWireTorus(GLdouble inner, GLdouble outer, GLint sides, GLint rings) {
  drawShape("wireTorus", inner, outer, sides, rings, 1.0);
}
void glutSolidTorus(GLdouble inner, GLdouble outer, GLint sides, GLint rings) {
  drawShape("solidTorus", inner, outer, sides, rings, 1.0);
}
// With no arguments to match, both sizes are passed as -1 and the kind alone decides.
void glutWireOctahedron() {
  drawShape("wireOctahedron", -1, -1, 0, 0, 1.0);
}
void glutSolidOctahedron() {
  drawShape("solidOctahedron", -1, -1, 0, 0, 1.0);
}
void glutWireTeapot(GLdouble size) {
  drawShape("wireTeapot", 1.0, -1, 0, 0, size);
}
void glutSolidTeapot(GLdouble size) {
  drawShape("solidTeapot", 1.0, -1, 0, 0, size);
}

} // extern "C"
