// Text layout for the TXF library: UTF-8 text in, positioned glyphs out, in
// lines broken at line feeds and, given a width, wrapped where Unicode's line
// breaking rules allow; a grapheme cluster at a time, composed, with marks
// over their bases, invisible codes invisible, right-to-left text in visual
// order and Arabic joined; aligned, measured, hit-tested for carets, and
// drawn in one batch with each glyph mapped onto its texels exactly.
//
// Units are texels of the font's glyph image, as everywhere in the library.
// The layout origin is the left edge of the layout box on the first line's
// baseline, and y grows upwards as in the glyph quads: line k's baseline lies
// at y = -k x the line height (rounded to a whole texel, see below).
//
//        box.top  +---------------------------------+   half the leading
//                 |  Line 0 text                    |   ascent
//   y = 0 origin  o---------------------------------|   baseline of line 0
//                 |                                 |   descent, then leading
//                 |  Line 1 text                    |
//   y = -lineH    |---------------------------------|   baseline of line 1
//     box.bottom  +---------------------------------+
//
// Use: layOutTxfText with a loaded font (no GL context needed, nothing drawn);
// then any number of drawTxfLayout calls with the context current, or
// writeTxfLayoutVertices into a renderer's own buffer. A layout is a value:
// it owns its tables, may be copied, moved and kept, and refers to its font,
// which must outlive it. Nothing here is ever fatal: every byte string lays
// out, missing glyphs are replaced as drawTxfUtf8Text replaces them, and no
// call prints or aborts.
//
// Line breaking, clusters, normalisation, bidi and Arabic shaping are ICU's
// (BreakIterator for UAX #14 and UAX #29, Normalizer2, ubidi, u_shapeArabic),
// so with this header the library links ICU's common library, icuuc: the
// CMake package and the pkg-config module bring it in.
//
// Installed, this header is <gltour/txf_layout.h>.
#pragma once

#include "txf.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One vertex of a glyph quad for any pipeline: x, y in texels from the layout
// origin; s, t the texture coordinates, 0 to 1 across the font's image, on
// exact texel edges (s = texel column / image width, t = texel row / image
// height, no half-texel shift). Interleaved, 16 bytes: for a vertex buffer,
// position at offset 0 and texture coordinates at offset 8, stride 16.
struct TxfVertex {
  GLfloat x, y, s, t;
};
static_assert(sizeof(TxfVertex) == 16, "TxfVertex is four packed floats");

enum class TxfAlign {
  left,
  centre,
  right,
  // Lines that end at a wrap fill the width, their spaces (U+0020) between
  // words widened; the last line of a paragraph, and every line when there is
  // no width to fill, stays at the paragraph's start (as `start`).
  justified,
  // The side a paragraph starts on: the left for left-to-right paragraphs, the
  // right for right-to-left ones; `end` the other side. Any value not named
  // here is taken as `start`.
  start,
  end,
};

// A paragraph's direction (its base level, UAX #9), and with it which side
// `start` and `end` mean. Text of the other direction inside a paragraph is
// reordered for display either way.
enum class TxfDirection {
  leftToRight,
  rightToLeft,
  // Each paragraph's own: that of its first strong letter (UAX #9 P2, P3),
  // left to right when it has none. Any value not named here is taken as
  // leftToRight.
  automatic,
};

struct TxfLayoutOptions {
  // Lines are wrapped to at most this many texels of advance; 0 or less,
  // infinite or not a number: no wrapping, lines end only at line breaks. Any
  // finite width above 0 wraps, however small (every cluster then stands on a
  // line of its own) or large.
  GLfloat maxWidth = 0;
  // The same as left for left-to-right paragraphs, which is every paragraph
  // unless `direction` says otherwise.
  TxfAlign align = TxfAlign::start;
  // Line height as a factor of the font's ascent + descent. Those two are the
  // extent of the font's glyphs with no gap between lines: lines set that
  // close touch wherever a descender meets an accent or a capital below it.
  // 1.2 is the customary leading of typesetting (10-point type on 12-point
  // lines, CSS's "normal"). 0 or less, infinite or not a number: 1.2. A line
  // height above txfMaxLineHeight texels is cut to it, so that a huge spacing
  // (3e38) still gives finite baselines and a finite box.
  GLfloat lineSpacing = 1.2f;
  // Tab stops every this many space advances from the line's start; below
  // 1: 1.
  int tabWidth = 8;
  TxfDirection direction = TxfDirection::leftToRight;
  // Whether the pairs the font kerns (txfKerning, txf.h: mktxf's fonts and
  // fonts made at run time carry their faces' pairs) stand closer or apart as
  // the face says: between two clusters of one glyph each, next to each other
  // on a line and running left to right (pairs in right-to-left runs, and
  // across a line's end, are not kerned). The kerning is part of the first
  // glyph's advance, so widths, wrapping, alignment, carets and hit tests all
  // include it. false: glyphs stand at their own advances, as drawTxfUtf8Text
  // draws them.
  bool kerning = true;
};

// The largest line height, in texels: 2^24, beyond which a float no longer
// holds every whole texel.
constexpr GLfloat txfMaxLineHeight = 16777216.0f;

// The largest advance a line is measured to, in texels: the largest int. A
// line's pen stops there, so a longer line's width is this and its later
// glyphs all stand at its end.
constexpr double txfMaxLineAdvance = 2147483647.0;

// One glyph of the text, placed. A grapheme cluster (UAX #29: a letter with
// its marks, CR LF, a Hangul syllable, an emoji sequence...) is one glyph, or
// several in a row: its first carries its bytes, the others (marks drawn over
// it, further codes of the cluster) have length 0.
struct TxfLayoutGlyph {
  // The code looked up in the font: the text's code in its canonical composed
  // form (NFC), in its joining form for Arabic and mirrored for a bracket in
  // right-to-left text where the font has those glyphs, U+2010 or '-' for a
  // soft hyphen that ends a line; U+FFFD for an ill-formed sequence (see
  // drawTxfUtf8Text).
  int code;
  int offset; // the first byte of its cluster in the text
  int length; // the cluster's bytes on its first glyph; 0 on the others
  // Where the glyph's record is drawn from: on a cluster's first glyph the pen
  // position on the line's baseline at the left end of the cluster's advance,
  // in whichever direction it reads (so x runs left to right on the screen,
  // and the glyphs of right-to-left text, kept here in text order, have
  // falling x); on a mark, the point that puts it over or under its base.
  // Alignment included.
  GLfloat x, y;
  // Pen movement: the glyph's advance (its own or the replacement's), with
  // its kerning towards the next glyph; to the next tab stop for a tab;
  // widened for a justified space; 0 for a mark, an invisible code and a code
  // that has no glyph and no replacement.
  GLfloat advance;
  // The glyph record drawn, the code's own or the replacement's; null where
  // nothing is drawn: tabs, invisible codes, codes with neither glyph nor
  // replacement, and the spaces and tabs that end a line.
  const TxfGlyph* glyph;
  // Its cluster's bidirectional embedding level (UAX #9), after the line's
  // rules: even for left to right, odd for right to left; 0 throughout a
  // left-to-right paragraph with no right-to-left text in it.
  std::uint8_t level;
};

// One line. Lines follow one another without gaps: the first begins at byte
// 0, each next one where the one before ends, the last ends at the text's
// length.
struct TxfLayoutLine {
  int begin, end; // its bytes, the line break that ends it included
  int textEnd;    // where its text ends: before its line break, else `end`
  int firstGlyph; // its glyphs in TxfLayout::glyphs(), in text order
  int glyphCount;
  GLfloat x;        // left edge of its text: the alignment offset, a whole texel
  GLfloat baseline; // y of its baseline
  // Advance width of its text, alignment included for a justified line; the
  // spaces and tabs that end the line do not count.
  GLfloat width;
  bool rightToLeft; // the direction of its paragraph
};

// A rectangle in layout coordinates. Empty (all four 0) when nothing was drawn.
struct TxfBox {
  GLfloat left = 0, bottom = 0, right = 0, top = 0;
  GLfloat width() const { return right - left; }
  GLfloat height() const { return top - bottom; }
};

struct TxfPoint {
  GLfloat x = 0, y = 0;
};

class TxfLayout;

// Lays out `length` bytes of UTF-8 text with `font`. Never fatal and needs no
// GL context:
//  - Codes are decoded as drawTxfUtf8Text decodes them: an ill-formed sequence
//    is one U+FFFD per maximal subpart. Text is taken a grapheme cluster
//    (UAX #29) at a time, in its canonical composed form (NFC, ICU's
//    normaliser): "e" + U+0301 is drawn with the font's "é". A cluster's first
//    code is found with the case fallback of findTxfQuad; one the font lacks
//    is drawn as its canonical decomposition when the font has the first code
//    of that, else with the font's U+FFFD glyph, else its '?' glyph, else
//    skipped with no advance. The cluster's further codes are drawn only with
//    glyphs of their own (a cluster shows one replacement at most): a
//    combining mark (general category Mn, Me) centred on the ink of the glyph
//    before it, above or below it as its combining class says (a texel,
//    extent / 16, clear of the base and of the marks stacked there before),
//    any other code after the glyph before, advancing the pen. Scripts that
//    need a font's own shaping (Devanagari, Thai, ... ligatures and reordered
//    vowels) thus show their codes one by one.
//  - Invisible codes have no ink and no advance, whatever glyphs the font
//    has: the default-ignorable ones (U+00AD soft hyphen, U+200B to U+200F,
//    U+2060 to U+206F, U+FEFF, the variation selectors, ...) and every other
//    format character but the prepended concatenation marks (U+0600...).
//  - Lines break after "\n", "\r\n" and the other mandatory breaks of Unicode
//    (a lone "\r", U+000B, U+000C, U+0085, U+2028, U+2029); the break belongs
//    to the line it ends, and is not drawn. The text between two breaks is a
//    paragraph: for the direction, for justification and for tabs.
//  - A tab moves the pen to the next multiple of tabWidth x the space's advance
//    (the advance a space is drawn with: its glyph's, or the replacement's),
//    counted in text order from the line's start; with no such advance it
//    moves nothing.
//  - With a maximum width, a line is wrapped before the first cluster whose
//    advance would take it past the width, at the last break opportunity
//    before it (Unicode's line breaking algorithm, UAX #14, as ICU's line
//    BreakIterator finds it for the root locale: after spaces, after hyphens
//    and soft hyphens, between ideographs, ...). A soft hyphen where a line
//    wraps shows as a hyphen (U+2010, else '-') and counts in the line's width;
//    that break is taken only when the line fits with it. Spaces and tabs
//    never wrap a line: they hang past its end. A line with no opportunity is
//    broken between grapheme clusters, and a single cluster wider than the
//    width stands alone on its line, overflowing.
//  - Spaces and tabs (Unicode's space separators but the no-break ones, and
//    U+0009) that end a line count neither towards its width nor are drawn.
//  - Right-to-left text: each paragraph's levels come from ICU's
//    bidirectional algorithm (UAX #9), with the base direction of `direction`;
//    each line is then put in visual order (UAX #9 L1 and L2, ubidi's line
//    rules: the spaces that end it at the paragraph's level). A Hebrew or
//    Arabic phrase inside English reads in its own order, and brackets and
//    the like in right-to-left runs are mirrored where the font has the
//    mirror image. Arabic letters take their joining forms (ICU's
//    u_shapeArabic to the presentation forms U+FB50 to U+FEFF, ZWJ and ZWNJ
//    honoured, a lam-alef as its ligature) where the font has the form, else
//    stay as they are. A right-to-left line's hanging spaces hang on its
//    left, past its start.
//  - Lines are aligned in the layout box, whose width is the maximum width
//    when wrapping, else the widest line's; `start` and `end` by the
//    direction of each line's paragraph. Offsets are whole texels, so a
//    layout at a whole-pixel position keeps its glyphs on whole pixels; a line
//    wider than the box starts at its left edge.
//  - Line height: (ascent + descent) x lineSpacing, at most txfMaxLineHeight,
//    and line k's baseline at -k x line height rounded to the nearest whole
//    texel.
//  - Pairs the font kerns, with `kerning` (the default), stand at their own
//    advances plus the pair's kerning in whole texels (txfKerning, txf.h).
//  - A font that grows (txf_make.h) first gets the glyphs the text needs that
//    it lacks (the text's codes, and the composed, joining and mirrored forms
//    its shaping asks for), rendered into its image; so such a font is written
//    by the layout (txf.h, "Fonts that grow").
//  - Pen positions and widths are summed exactly (in doubles, then stored as
//    floats), and stop at txfMaxLineAdvance: a million glyphs of advance 99
//    make a line 99,000,000 texels wide.
// A length of 0 or less (or a null text) lays out no code, as one empty line.
// A null font gives an empty layout (no lines), as does a text whose tables
// cannot be allocated. Should ICU be unable to make its iterators or its
// normaliser (its data missing), lines wrap after white space and between any
// two codes, and every code is a cluster of its own, as it is.
//
// Costs: text of codes below U+0300 only (ASCII, Western European; no soft
// hyphen) takes one pass: the decoding and one glyph lookup a code, one
// TxfLayoutGlyph (40 bytes) written a code, and a last pass that aligns the
// lines and writes four vertices (64 bytes) a drawn glyph; its clusters are
// its codes, already composed, and it needs no reordering. Any other text is
// shaped a paragraph at a time first: ICU's grapheme clusters, NFC for each
// cluster of more than one code (or a code NFC changes), ubidi for a
// paragraph with right-to-left letters or explicit direction codes (or a
// right-to-left direction), u_shapeArabic for one with Arabic, a lookup of
// each mark's placement; the scratch space for it is the thread's, kept from
// text to text. The glyph table is reserved once from the length (40 bytes a
// byte of text, exact for ASCII), the vertices once they are counted.
// Wrapping adds ICU's line break iteration over the text (its iterator is
// made on a thread's first wrapped layout and reused) and moves the glyphs of
// each wrapped word once. Kerning adds a bit test a glyph (of the bits its
// font keeps for each glyph's pairs), and a hash-table probe where the font
// may kern the pair. Growth, for a font that
// grows, adds a pass over the text's codes, and the rendering of the glyphs
// it lacks. Layouts may be made on several threads at once: each thread has
// its own iterators and scratch space, and a font is only read (a font that
// grows is the exception: it belongs to one thread until its growth stops).
TxfLayout layOutTxfText(const TxfFont* font, const char* utf8, int length,
                        const TxfLayoutOptions& options = {});

// Quads a layout draws: one a drawn glyph (TxfLayoutGlyph::glyph not null)
// whose rectangle is not empty. Constant time.
std::size_t txfLayoutQuadCount(const TxfLayout& layout);

// Writes the first min(maxQuads, txfLayoutQuadCount) quads of the layout to
// `out`, four vertices a quad in the order lower left, lower right, upper
// right, upper left (counter-clockwise seen with y up), and returns how many
// quads it wrote. No GL call: the vertices are for any renderer. Drawn as
// triangles, quad q takes the indices 4q + {0, 1, 2} and 4q + {0, 2, 3}.
// Costs one copy of 64 bytes a quad: the vertices are made by layOutTxfText.
std::size_t writeTxfLayoutVertices(const TxfLayout& layout, TxfVertex* out, std::size_t maxQuads);

// Draws the layout with its origin at the current matrix's origin, in one batch,
// with the texel mapping above: at one texel a pixel and a whole-pixel origin
// every glyph reproduces its atlas texels exactly, with GL_NEAREST and with
// GL_LINEAR. Calling order and GL state as for the batched calls of txf.h (a
// current context, GL_TEXTURE_2D enabled and the font's texture bound; client
// array state saved and restored), except that the current matrix is not
// moved: a layout is placed by the caller's matrix, not continued from.
// Costs the draw calls of the batched calls of txf.h (pieces of 16 quads, one
// glMultiDrawArrays for every 4096 quads where the renderer has it) straight
// from the layout's own vertices: no copy, no allocation, no lookup; and for
// a font that grew since its texture was last brought up to date, the upload
// of the rows that changed first (refreshTxfTexture, txf.h).
void drawTxfLayout(const TxfLayout& layout);

// Hit testing for carets. A caret stands before a grapheme cluster, never
// inside one, or at the end of a line's text. The end of a wrapped line is the
// beginning of the next one, so its carets are the ones before its clusters.
//
// Carets are offsets in text order; on the screen, a caret between two
// clusters of one direction stands on the edge they share. Between runs of
// two directions (two levels), the two clusters' edges are apart: the caret
// stands on the edge of the run of the lower level, the one nearer the
// paragraph's direction (in a left-to-right paragraph, with the English, not
// the Hebrew inside it), which is where text typed in the paragraph's
// direction appears, and which gives every edge of a simple mixed line
// exactly one caret. A caret at a line's start stands on its starting edge,
// one at its end on its ending edge (the left and right of a left-to-right
// line, past the spaces that hang at its end).

// The line holding byte `offset`: the one with begin <= offset < end, the last
// line for the text's length; offsets outside the text are clamped into it.
// -1 for an empty layout. Costs a binary search over the lines.
int txfLayoutLineAt(const TxfLayout& layout, int offset);

// Pen position, on the baseline, of the caret at byte `offset`: before the
// cluster holding that byte (an offset inside a cluster's bytes goes to its
// start), or at the end of the line's text for an offset in its line break or
// at the text's length. Offsets outside the text are clamped into it. Costs
// two binary searches and a look at the clusters either side.
TxfPoint txfLayoutPenAt(const TxfLayout& layout, int offset);

// Byte offset of the caret nearest to (x, y): on the line whose band (its
// line height, the baseline `ascent + half the leading` below the band's top;
// but never reaching above its own baseline nor down to the next line's, so
// that a band holds its baseline at any line spacing) holds y, the first line
// above the box and the last below it; there, the caret nearest in x (NaN:
// the line's end, or its first caret if it wraps). txfLayoutPenAt of the
// result lies on that line, and txfLayoutOffsetAt of txfLayoutPenAt(o) is o
// for every caret o (where carets fall on distinct positions: lines on
// distinct baselines, carets of a line at distinct x). 0 for an empty layout.
// Costs one pass over the
// line's glyphs.
int txfLayoutOffsetAt(const TxfLayout& layout, GLfloat x, GLfloat y);

// A text laid out. Made by layOutTxfText; a default-made layout is empty (no
// font, no lines) and draws nothing.
class TxfLayout {
public:
  const TxfFont* font() const { return font_; }
  int length() const { return length_; } // bytes of text laid out
  const std::vector<TxfLayoutLine>& lines() const { return lines_; }
  const std::vector<TxfLayoutGlyph>& glyphs() const { return glyphs_; }
  GLfloat lineHeight() const { return lineHeight_; }
  // The layout box: left edge 0, width as described at layOutTxfText, top at
  // ascent + half the leading, one line height a line.
  const TxfBox& box() const { return box_; }
  // The ink: the union of the glyph rectangles drawn.
  const TxfBox& ink() const { return ink_; }

private:
  friend struct TxfLayoutBuilder;
  friend std::size_t txfLayoutQuadCount(const TxfLayout&);
  friend std::size_t writeTxfLayoutVertices(const TxfLayout&, TxfVertex*, std::size_t);
  friend void drawTxfLayout(const TxfLayout&);

  const TxfFont* font_ = nullptr;
  int length_ = 0;
  std::vector<TxfLayoutLine> lines_;
  std::vector<TxfLayoutGlyph> glyphs_;
  std::vector<TxfVertex> vertices_; // four a quad
  GLfloat lineHeight_ = 0;
  TxfBox box_, ink_;
};
