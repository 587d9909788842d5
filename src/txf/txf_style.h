// How text is coloured and decorated: one description that both the
// fixed-function drawing of distance-field text and the core-profile renderer
// take, so a program can move between them without restating its look.
//
// Units are texels of the font's glyph image, as everywhere in the library.
// Colours are straight (not premultiplied) red, green, blue, alpha, 0 to 1.
//
// A distance-field font stores, per texel, the distance to the glyph's outline
// (128 on the outline, falling by 128 / spread a texel outwards): the outline
// and the shadow are cut from those distances, so they need the spread the font
// was made with (mktxf --spread, 8 unless given). A font that records its kind
// and spread (txfFontInfo, txf.h: mktxf's fonts and fonts made at run time)
// is drawn with them, whatever the style says.
#pragma once

// Values outside these meanings are taken alike by every call that draws a
// style, as the nearest sound style, so that no float can crash, hang or
// garble a draw:
//  - a colour component is cut to 0 to 1; one that is not a number is 0 (a
//    colour whose alpha is not a number is not drawn);
//  - an outline width or a shadow softness below 0, or not a number, is 0;
//    above the spread less 2 texels, infinity included, it is cut to that
//    (both together, the width first);
//  - a shadow whose offset is infinite or not a number is not drawn (huge
//    finite offsets are drawn where they put it, out of sight);
//  - a spread that is not a positive finite number is the spread the font
//    records, else 8 (the default, 0, is so too); a font that records its
//    spread is drawn with it whatever the style says, and the drawing calls
//    say so when the style's differs.

struct TxfColour {
  float red = 1, green = 1, blue = 1, alpha = 1;
};

struct TxfTextStyle {
  TxfColour colour;       // the glyphs themselves
  float outlineWidth = 0; // texels beyond the outline; 0 draws none
  TxfColour outlineColour{0, 0, 0, 1};
  // The shadow: the text's shape with its outline again, moved by the offset
  // (x right, y up) and fading out over the softness beyond that shape, under
  // everything else. A zero offset with some softness is a glow. Alpha 0
  // draws none.
  float shadowOffset[2] = {0, 0};
  float shadowSoftness = 0; // texels over which the shadow fades out
  TxfColour shadowColour{0, 0, 0, 0};
  // Of the distance-field font, in texels. 0 (or less, or not a number): the
  // spread the font records, else 8. A font that records its spread is drawn
  // with it, and a spread given here that differs is reported by the drawing
  // calls (their return value).
  float spread = 0;
};
