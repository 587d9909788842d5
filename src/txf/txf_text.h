// Text for programs: a font's texture set up ready to draw with, and
// distance-field text drawn in any colour, with an outline and a drop shadow,
// on the fixed-function pipeline of GL 1.1. A layer beside the calls of txf.h,
// which keep their behaviour; same units (texels of the glyph image) and the
// same calling order, with setUpTxfReadyTexture in place of setUpTxfTexture.
//
// Installed, this header is <gltour/txf_text.h>, in the same library; the
// styled drawing takes laid-out text too (txf_layout.h).
#pragma once

#include "txf.h"
#include "txf_style.h"

class TxfLayout; // txf_layout.h

// ---------------------------------------------------------------------------
// A texture ready to draw with
//
// setUpTxfTexture uploads the image as GL_INTENSITY4 and sets no texture
// parameter: the examples set their own. A program that draws straight after
// it gets a solid box for every glyph, since GL's default minifying filter
// wants mipmaps that were never made; and GL_INTENSITY under GL_MODULATE
// multiplies the colour by the texel, which turns a distance field grey
// inside. The call below leaves nothing for the program to set.
//
// Alpha only. The texture holds the texel values as alpha (GL_ALPHA8, 8 bits
// whatever a driver does with 4-bit formats), so under GL_MODULATE (GL's
// default texture environment) a fragment has the current colour whole and
// the texel as its alpha:
//  - a coverage font is drawn with blending (GL_SRC_ALPHA,
//    GL_ONE_MINUS_SRC_ALPHA): a pixel becomes colour x coverage + background x
//    (1 - coverage), the exact mix. Intensity would weigh the colour by the
//    coverage once more, so every glyph edge would come out darker than its
//    colour: white text on white would show a grey rim (191 where the coverage
//    is one half).
//  - a distance-field font is cut with the alpha test (GL_GEQUAL 0.5): what
//    passes is the colour itself, inside as at the edge; drawTxfStyledText
//    below does that, with an outline and a shadow.
// Drawn with neither blending nor the alpha test, an alpha texture shows every
// glyph as a box of the current colour. Both kinds of font are uploaded alike,
// so the call is not told which kind a font is.
//
// A font that grows (txf_make.h) keeps its texture up to date by itself: the
// calls that draw UTF-8 text or layouts upload the rows a growth changed
// (refreshTxfTexture, txf.h), with no whole upload again.

// Gives the font a texture name (a generated one, unless the font has one),
// binds it to GL_TEXTURE_2D, uploads the image as GL_ALPHA8 and sets the
// texture's parameters:
//   GL_TEXTURE_MAG_FILTER   GL_LINEAR
//   GL_TEXTURE_MIN_FILTER   GL_LINEAR; with `withMipmaps`, GL_LINEAR_MIPMAP_LINEAR
//                           over a mipmap chain made here (gluBuild2DMipmaps),
//                           for text drawn smaller than a texel a pixel
//   GL_TEXTURE_WRAP_S, _T   GL_CLAMP_TO_EDGE (GL_CLAMP on a GL 1.1 renderer,
//                           which has no edge clamp), so that a glyph at the
//                           image's edge takes in no texels of the far side
// A font holding two bytes a texel (read while txfLuminanceAlpha was on) is
// uploaded from its alpha bytes. The call never switches txfLuminanceAlpha on.
// Like setUpTxfTexture it writes the font's textureName, so no other thread may
// use the font meanwhile.
// Returns the font's textureName; or 0 when there is nothing to draw with: the
// font is null or has no image, or no GL context is current (nothing is done
// then, the font is left as it was), or GL took no image (too large, or not a
// power of two on a GL 1.x renderer without mipmaps), in which case a name the
// call generated is deleted again and GL's error is left for glGetError.
// Cost: the upload of W x H bytes, a third more with mipmaps, plus making the
// chain.
GLuint setUpTxfReadyTexture(TxfFont* font, bool withMipmaps);

// Deletes the font's texture, when it has one (which needs the GL context the
// texture was made in to be current), then frees the font as releaseTxfFont
// does. Null is allowed.
void releaseTxfFontAndTexture(TxfFont* font);

// ---------------------------------------------------------------------------
// Distance-field text in colour, outlined and shadowed
//
// A distance-field font (mktxf --distance-field) holds, per texel, the
// distance to the glyph's outline: 128 on it, falling by 128 / spread a texel
// outwards (txf_style.h). With the texture of setUpTxfReadyTexture, the alpha
// test at 0.5 cuts the glyph; at a lower threshold it cuts the glyph grown by
// so many texels, which is the outline; the shadow is the same again, moved.
// Each of them is one more pass over the text with the alpha test at its own
// threshold, so all of it runs on GL 1.1 without shaders.
//
// Colours are drawn as they are: every pixel a pass lets through is the
// pass's colour, mixed with what is under it by the colour's alpha. The alpha
// test and blending would both read the texel's alpha, so a translucent colour
// takes two passes over the same pixels instead: one multiplies what is there
// by 1 - alpha (glBlendFunc(GL_ZERO, GL_SRC_COLOR)), one adds colour x alpha
// (GL_ONE, GL_ONE). Opaque colours take one pass, without blending. Where the
// shapes of two glyphs overlap, a translucent layer is mixed in twice.
//
// The edges are the alpha test's: sharp at any scale, one pixel or the other,
// not smoothed.
//
// The font's kind and spread: a font that records them (mktxf's fonts, fonts
// made at run time; txfFontInfo) is drawn as what it is, with its own spread.
// A style's spread that differs from the one the font records is not used, and
// the call returns why ("the style's spread is not the one the font records:
// drawn with the font's"); otherwise it returns null. A font that records it
// is coverage has no distances to cut: its glyphs are blended in their colour
// (alpha times the texel), over a shadow of the same glyphs moved by the
// offset, with no outline and no softness, as the core-profile renderer draws
// it. A font that records nothing is taken as a distance field of the style's
// spread, or 8 when the style gives none.

// Draws `length` bytes of UTF-8 text as drawTxfUtf8Text does (never fatal; the
// same glyphs, replacements and skipped codes) from a distance-field font whose
// texture setUpTxfReadyTexture made, in `style`'s look, bottom to top:
//  1. The shadow, when its colour's alpha is above 0: the text's shape with
//     its outline, moved by the shadow offset. With softness, it fades from
//     the colour to nothing over that many texels beyond the shape, in steps
//     of half a texel (at most 8 of them), each step a pass.
//  2. The outline, when its width and its colour's alpha are above 0: the
//     glyphs grown by the width in the outline colour.
//  3. The glyphs, when their colour's alpha is above 0, cut at the outline.
// Each layer covers the whole text before the next begins, so no glyph's
// outline or shadow lies over its neighbour. The outline width and the
// softness after it are cut to the style's spread less 2 texels, which must
// be the font's: farther out the field holds no distance, and the glyph
// rectangles would show. Values out of range (not numbers, infinities,
// negative widths, colours beyond 0 to 1, a spread that is no positive
// number) are taken as txf_style.h says: never more passes than above, never
// a crash. The core-profile renderer draws the same layers with the same cut
// and the same rules. A null font, a null text or a length of 0 or less draws
// nothing and leaves the matrix as it was.
//
// GL state: the call binds the font's texture and enables GL_TEXTURE_2D itself
// (on the active texture unit), sets GL_MODULATE, the alpha test, blending,
// the current colour and GL_LEQUAL as the depth function (so that the later
// passes over the same depths pass), and restores all of it afterwards with
// glPushAttrib / glPopAttrib (one entry of the attribute stack). The only state
// left changed is the current matrix, translated by the text's advance as
// drawTxfUtf8Text leaves it (each pass is drawn between glPushMatrix and
// glPopMatrix: one entry of the current matrix's stack). The client array state
// is that of drawTxfUtf8Text.
//
// Cost: one drawTxfUtf8Text a pass (decoding, lookups and its draw calls),
// plus a measure of the text. Opaque colours: one pass a layer, so the glyphs
// alone take one, outlined two, with a hard shadow three; a translucent layer
// takes two, a soft shadow two for each band of it and one more for its
// inside: 22 passes at most.
const char* drawTxfStyledText(const TxfFont* font, const char* text, int length,
                              const TxfTextStyle& style);

// Draws a layout (txf_layout.h) as drawTxfLayout does, its origin at the
// current matrix's origin and each glyph on its exact texels, in `style`: the
// layers, passes and GL state of the call above, except that the current
// matrix is left as it was, as drawTxfLayout leaves it. An empty layout draws
// nothing. Cost: one drawTxfLayout a pass, straight from the layout's own
// vertices.
const char* drawTxfStyledText(const TxfLayout& layout, const TxfTextStyle& style);

// ---------------------------------------------------------------------------
// Text in one call

// Draws NUL-terminated UTF-8 `utf8` with its first line's baseline starting at
// window pixel (x, y) of the viewport (GL's window coordinates: from its lower
// left corner, y up), `size` pixels to the em, in `colour`; the lines that
// follow go below, as layOutTxfText lays them out (txf_layout.h: line feeds,
// no wrapping; kerned, and for a font that grows, with the glyphs it lacks
// added). `size` 0 (or less, or not a number) draws one texel a pixel, on
// whole pixels; any other size scales the font's texels by size / the pixel
// size the font records (for a font that records none, its ascent plus
// descent). A font that records it is a distance field is cut by the alpha
// test in the colour (drawTxfStyledText); any other is blended.
//
// For fixed-function programs: it needs a current context, and sets up the
// font's ready texture (setUpTxfReadyTexture, no mipmaps) when the font has
// no texture yet; a font that has one is drawn with it. Everything it sets is
// put back: it draws under a projection of the viewport in pixels of its own
// (the projection, model-view and texture matrices are pushed, loaded and
// popped: one entry of each stack), with the depth test, lighting, fog, face
// culling, texture generation and logic ops off, polygons filled, GL_MODULATE,
// and blending or the alpha test on, all restored with glPushAttrib (one
// entry of the attribute stack). Scissor and stencil tests, the viewport and
// the colour mask are the program's, and apply.
//
// Returns the text's width in pixels (its widest line's advance, kerning
// included); 0, drawing nothing, for a null font or text, no current context,
// an empty viewport, or a font whose texture cannot be made. Cost: a layout
// of the text (txf_layout.h) and its drawing, one batch; prepare a text that
// stays the same with layOutTxfText and draw it with drawTxfLayout instead.
float drawTxfTextAt(TxfFont* font, const char* utf8, float x, float y, float size,
                    const TxfColour& colour = {});
