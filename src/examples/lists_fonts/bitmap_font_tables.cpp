/*
 * Holds two constant tables, GLUT bitmap fonts and text colours, and steps through each in a
 * cycle. The current font is known by its handle, so a lookup scans the table for it; the current
 * colour is known by its index and needs no search.
 */
#include "bitmap_font_tables.h"

#include <GL/freeglut.h>

const std::array<BitmapFontEntry, 7> bitmapFonts = {{
    {GLUT_BITMAP_9_BY_15, "GLUT_BITMAP_9_BY_15"},
    {GLUT_BITMAP_TIMES_ROMAN_10, "GLUT_BITMAP_TIMES_ROMAN_10"},
    {GLUT_BITMAP_TIMES_ROMAN_24, "GLUT_BITMAP_TIMES_ROMAN_24"},
    {GLUT_BITMAP_8_BY_13, "GLUT_BITMAP_8_BY_13"},
    {GLUT_BITMAP_HELVETICA_10, "GLUT_BITMAP_HELVETICA_10"},
    {GLUT_BITMAP_HELVETICA_12, "GLUT_BITMAP_HELVETICA_12"},
    {GLUT_BITMAP_HELVETICA_18, "GLUT_BITMAP_HELVETICA_18"},
}};

namespace {
// Three shades of each hue: full, 238/255 and 205/255.
constexpr float full = 1.0f;
constexpr float light = 238.0f / 255.0f;
constexpr float dark = 205.0f / 255.0f;
} // namespace

const std::array<TextColour, 18> textColours = {{
    {full, 0, 0},
    {light, 0, 0},
    {dark, 0, 0}, // red
    {0, full, 0},
    {0, light, 0},
    {0, dark, 0}, // green
    {0, 0, full},
    {0, 0, light},
    {0, 0, dark}, // blue
    {full, full, 0},
    {light, light, 0},
    {dark, dark, 0}, // yellow
    {0, full, full},
    {0, light, light},
    {0, dark, dark}, // cyan
    {full, 0, full},
    {light, 0, light},
    {dark, 0, dark}, // magenta
}};

const char* bitmapFontName(void* font) {
  for (const BitmapFontEntry& entry : bitmapFonts)
    if (entry.font == font)
      return entry.name;
  return "Unknown";
}

void* nextBitmapFont(void* font) {
  // For the last entry, i = 6, (6 + 1) % 7 gives 0, the first font.
  for (std::size_t i = 0; i < bitmapFonts.size(); ++i)
    if (bitmapFonts[i].font == font)
      return bitmapFonts[(i + 1) % bitmapFonts.size()].font;
  return font;
}

// Index 17 gives 18 % 18 = 0. The index must not be negative: % keeps the sign, so -2 would give
// -1.
int nextColourIndex(int index) {
  return (index + 1) % static_cast<int>(textColours.size());
}
