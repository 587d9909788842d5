// The 8 x 13 raster font of capital letters, drawn with glBitmap from one
// display list per character code, with its display and reshape callbacks.
//
// Example 21 runs on these alone; example 32 switches to them with a key, so
// the builder may be called any number of times and builds the lists once.
#pragma once

#include <GL/gl.h>

#include <array>

// One glyph: a row byte per pixel row, bottom row first, the most significant
// bit the leftmost pixel (what glBitmap reads with an unpack alignment of 1).
constexpr int rasterGlyphWidth = 8;
constexpr int rasterGlyphHeight = 13;
using RasterGlyph = std::array<GLubyte, rasterGlyphHeight>;

// The glyphs of 'A' to 'Z', in that order.
extern const std::array<RasterGlyph, 26> rasterLetters;

// The glyph compiled for a character code: a letter, the blank glyph for the
// space, or nullptr for every code that has no list of its own.
const RasterGlyph* rasterGlyphFor(unsigned char code);

// First of the 128 list names of the font; the list of code c is base + c.
extern GLuint rasterFontBase;
// The font's lists exist.
extern bool rasterFontBuilt;
// The window is double-buffered, so the raster display swaps rather than
// flushes. True unless the example that opens a single-buffered window clears it.
extern bool doubleBuffered;
// The last window size passed to a reshape callback that records it.
extern int windowWidth;
extern int windowHeight;

// Compiles the 27 glyph lists (the letters and the space) the first time it is
// called; later calls change nothing.
void buildRasterFont();

// Display callback: the two lines of the pangram in white.
void rasterFontDisplay();

// Reshape callback: one unit per pixel, the origin at the bottom-left corner.
void rasterFontReshape(int w, int h);
