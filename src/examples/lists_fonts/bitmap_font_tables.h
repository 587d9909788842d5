// The fonts and colours that example 33 steps through, and its step rules.
#pragma once

#include <array>

struct BitmapFontEntry {
  void* font;       // a GLUT bitmap font
  const char* name; // the GLUT name of the font
};

extern const std::array<BitmapFontEntry, 7> bitmapFonts;

struct TextColour {
  float r, g, b;
};

extern const std::array<TextColour, 18> textColours;

// The font's GLUT name, or "Unknown" for a font not in the table.
const char* bitmapFontName(void* font);

// The table entry after `font`, wrapping from the last to the first; a font
// not in the table is kept.
void* nextBitmapFont(void* font);

// The colour index after `index`, wrapping from the last colour to the first.
int nextColourIndex(int index);
