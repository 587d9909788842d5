// The tables glut-capture makes at build time from the installed freeglut:
// its bitmap fonts glyph by glyph and its shapes draw by draw, for the
// arguments the examples use. The browser tour's GLUT draws from them.
#pragma once

namespace webglut {

// One glyph as glBitmap draws it: rows bottom first, (width + 7) / 8 bytes a
// row, the leftmost pixel in the most significant bit.
struct CapturedGlyph {
  bool present;
  int width, height;
  float xorig, yorig, xmove, ymove;
  const unsigned char* bits;
};

struct CapturedFont {
  int height; // what glutBitmapHeight returns
  CapturedGlyph glyphs[256];
};

extern const CapturedFont capturedFont9By15;
extern const CapturedFont capturedFont8By13;
extern const CapturedFont capturedFontTimesRoman10;
extern const CapturedFont capturedFontTimesRoman24;
extern const CapturedFont capturedFontHelvetica10;
extern const CapturedFont capturedFontHelvetica12;
extern const CapturedFont capturedFontHelvetica18;

// One draw call of a shape: its primitive and its vertices, each with its
// position and normal (three floats each).
struct CapturedDraw {
  unsigned mode;
  int count;
  const float* positions;
  const float* normals;
};

// A shape drawn with the arguments (a, b, c, d): size or radii first, then
// the slice and stack (or side and ring) counts.
struct CapturedShape {
  const char* kind;
  double a, b;
  int c, d;
  int drawCount;
  const CapturedDraw* draws;
};

extern const CapturedShape capturedShapes[];
extern const int capturedShapeCount;

} // namespace webglut
