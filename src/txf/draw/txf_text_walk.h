// The walk over a text with colour escapes that measuring and coloured drawing
// share, kept free of GL calls: callers say what a glyph and a colour change
// do. Escapes are laid out as txf.h describes at drawTxfColouredText.
#pragma once

#include <GL/gl.h>
#include <cstring>

namespace txf_detail {

constexpr char escape = 27;

// Bytes an escape sequence takes, from its letter.
inline int escapeLength(char letter) {
  switch (letter) {
  case 'F': return 14;
  case 'T':
  case 'L': return 8;
  case 'M': return 5;
  default: return 1;
  }
}

// Walks `length` bytes of text: `onEscape` gets each whole escape sequence
// (pointer to its ESC, and its length), `onCharacter` every other byte as a
// signed character code. An escape cut off by the end of the text ends the walk.
template <typename OnEscape, typename OnCharacter>
void walkText(const char* text, int length, OnEscape onEscape, OnCharacter onCharacter) {
  for (int i = 0; i < length;) {
    if (text[i] != escape) {
      onCharacter(static_cast<signed char>(text[i]));
      ++i;
      continue;
    }
    const int size = i + 1 < length ? escapeLength(text[i + 1]) : 1;
    if (size > length - i)
      return;
    onEscape(reinterpret_cast<const GLubyte*>(text + i), size);
    i += size;
  }
}

// walkText with the escapes turned into colours. `onColour` gets the colour of
// an ESC 'M' (three bytes) when it is met. `onCharacter` gets each character
// code with the corner colours to draw its glyph with: per corner (lower left,
// lower right, upper right, upper left) the colour to set before it, or null to
// keep the one in force; a null array in plain mode. The colours point into
// storage of the walk's own, valid until the walk returns. Each walk starts in
// plain mode.
template <typename OnColour, typename OnCharacter>
void walkColouredText(const char* text, int length, OnColour onColour, OnCharacter onCharacter) {
  GLubyte stored[4][3] = {};
  const GLubyte* cornerColours[4] = {};
  bool plain = true;
  walkText(
      text, length,
      [&](const GLubyte* sequence, int size) {
        if (size == 1)
          return; // ESC before an ordinary byte
        const GLubyte* colours = sequence + 2;
        std::memcpy(stored, colours, static_cast<std::size_t>(size - 2));
        plain = false;
        switch (sequence[1]) {
        case 'M':
          onColour(static_cast<const GLubyte*>(stored[0]));
          plain = true;
          break;
        case 'T': // lower corners, then upper corners
          cornerColours[0] = stored[0];
          cornerColours[1] = nullptr;
          cornerColours[2] = stored[1];
          cornerColours[3] = nullptr;
          break;
        case 'L': // left corners, then right corners
          cornerColours[0] = cornerColours[3] = stored[0];
          cornerColours[1] = cornerColours[2] = stored[1];
          break;
        default: // 'F': one colour a corner
          for (int corner = 0; corner < 4; ++corner)
            cornerColours[corner] = stored[corner];
        }
      },
      [&](int code) { onCharacter(code, plain ? nullptr : cornerColours); });
}

} // namespace txf_detail
