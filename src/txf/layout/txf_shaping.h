// Text as it is drawn, one paragraph at a time: grapheme clusters, the
// canonical composed form (NFC), invisible codes, combining marks placed over
// their bases, Arabic joining forms, mirrored brackets and bidirectional
// levels, all through ICU. The layout and the UTF-8 calls of txf.h (through
// txf_utf8_walk.h) both shape with it, so that a text comes out in the same
// glyphs, in the same places, from either. Private to the library.
//
// A shaped paragraph is a run of TxfLayoutGlyph entries in text order, a
// grapheme cluster at a time: the cluster's first entry has its bytes
// (offset, length) and stands at the cluster's pen position (x = y = 0); the
// entries after it (length 0, the same offset) are the cluster's further
// codes, x and y then being where their records are drawn from, relative to
// that pen position. Every entry's advance moves the pen: a cluster's advance
// is the sum of its entries'.
#pragma once

#include "txf/txf_layout.h"

#include <cstdint>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <vector>

namespace txf_detail {

// Whether a text needs none of the shaping here: no code from U+0300 on and no
// soft hyphen (so no byte from 0xCC on, and no C2 AD). Every code of such a
// text is a cluster of its own (but CR LF), already composed, without ink of
// its own only where its glyph has none, and left to right: the codes below
// U+0300 hold no right-to-left letter and no explicit direction. U+FFFD for
// an ill-formed sequence is such a code too. One pass over the bytes.
bool isPlainText(const char* text, int length);

// Set on a thread, its plain text is shaped as any other text is: for the
// tests that hold the two paths to the same result, and the benchmark that
// times what the plain path saves. Off unless set.
extern thread_local bool shapePlainText;

// Unicode's mandatory line breaks (UAX #14 classes BK, CR, LF and NL): they end
// a line in a layout and a paragraph for the shaping here.
inline bool isMandatoryBreak(int code) {
  switch (code) {
  case 0x0A:
  case 0x0B:
  case 0x0C:
  case 0x0D:
  case 0x85:
  case 0x2028:
  case 0x2029: return true;
  default: return false;
  }
}

// Where a glyph's advance is decided: what the pen moves by after the glyph
// of `quad` (null: nothing drawn, no advance).
inline GLfloat advanceOf(const TxfGlyphQuad* quad) {
  return quad ? quad->advance : 0;
}

// The text as ICU reads it, UTF-8 in place, indexed by byte offsets.
class Utf8Text {
public:
  Utf8Text(const char* text, int length);
  ~Utf8Text();
  Utf8Text(const Utf8Text&) = delete;
  Utf8Text& operator=(const Utf8Text&) = delete;

  // `iterator` over this text, or null when it cannot be set.
  icu::BreakIterator* attach(icu::BreakIterator* iterator);

private:
  UText text_ = UTEXT_INITIALIZER;
  bool open_ = false;
};

// The calling thread's break iterators (UAX #14 lines, UAX #29 grapheme
// clusters), made on its first use of each and kept; null when ICU cannot make
// them (its data missing).
icu::BreakIterator* lineBreakIterator();
icu::BreakIterator* clusterBreakIterator();

// Shapes the paragraphs of one text. Made for a text and a paragraph
// direction; shape() then takes one paragraph (a range with no mandatory break
// inside) after another, and orderLine() puts the lines of the last one in
// visual order. Scratch space (ICU's bidi objects, code buffers) is the
// calling thread's, kept from text to text, so one Shaper at a time a thread.
class Shaper {
public:
  Shaper(const TxfFont* font, const char* text, int length, TxfDirection direction);
  ~Shaper();
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  // Appends the entries of the paragraph text[begin, end) to `out`, as
  // described above, each with the bidi level the paragraph gives its cluster.
  void shape(int begin, int end, std::vector<TxfLayoutGlyph>& out);

  // The last paragraph shaped: its clusters, its direction, and whether any of
  // its clusters is not at level 0 (so that its lines need reordering).
  int clusterCount() const;
  bool rightToLeft() const;
  bool reorders() const;

  // The line of clusters [first, last) of the last paragraph (indices from its
  // first cluster): writes to order[v] the index of the cluster shown v-th
  // from the left, and to levels[i] the level of cluster first + i once the
  // line's rules (UAX #9 L1: trailing white space at the paragraph's level)
  // are applied.
  void orderLine(int first, int last, int* order, std::uint8_t* levels);

private:
  struct Paragraph;
  std::unique_ptr<Paragraph> p_;
};

// Calls visit(context, code, begin, end, quad) for every glyph of a text that
// is not plain text, as drawTxfUtf8Text draws it: paragraph after paragraph
// (each mandatory break visited between them, as a code of its own with its
// glyph or the replacement), each paragraph shaped left to right and in visual
// order. begin and end are the bytes of the glyph's cluster; quad is null for
// what draws nothing, and for a glyph not drawn where the pen stands (a mark)
// a copy moved onto its place, with the advance its entry has; it lasts only
// for the call.
using ShapedVisit = void (*)(void* context, int code, int begin, int end, const TxfGlyphQuad* quad);
void walkShapedUtf8(const TxfFont* font, const char* text, int length, ShapedVisit visit,
                    void* context);

} // namespace txf_detail
