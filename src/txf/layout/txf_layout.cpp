// Text laid out in lines. One pass over the codes places them on the current
// line; with a maximum width, the first code that would pass it makes the line
// wrap at the last break opportunity ICU reported before it (the glyphs after
// that point move to the new line), or, in a word longer than the width,
// before the grapheme cluster it belongs to. When every line is known, a last
// pass aligns them and writes the vertices and the ink box.
#include "txf/txf_layout.h"

#include "txf/draw/txf_batch.h"
#include "txf/read/txf_storage.h"
#include "txf/text/txf_utf8_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

// Unicode's mandatory breaks (UAX #14 classes BK, CR, LF and NL).
bool isMandatoryBreak(int code) {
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

// The white space that hangs at the end of a line, never wraps it and is not
// drawn there: tabs and the space separators, but the no-break ones, which
// hold words together.
bool isSpace(int code) {
  if (code < 0x80)
    return code == ' ' || code == '\t';
  if (code == 0xA0 || code == 0x2007 || code == 0x202F)
    return false;
  return u_charType(code) == U_SPACE_SEPARATOR;
}

// ICU's break iterators: one of each kind made for the process on first use,
// under C++'s thread-safe initialisation of statics, and a clone of it for
// each thread, made on the thread's first wrapped layout and reused by every
// later one. Making an iterator reads and compiles its rules, which costs far
// more than the iteration over a paragraph; a clone shares them. (ICU makes
// its own first-use set-up safe, but a race checker cannot see inside ICU:
// this way every thread visibly waits for the set-up.) Null when ICU cannot
// make one (no data); layout then falls back to breaking after white space
// and between any two codes.
using MakeIterator = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

template <MakeIterator make>
const icu::BreakIterator* sharedIterator() {
  static const std::unique_ptr<icu::BreakIterator> made = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(make(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
      iterator.reset();
    return iterator;
  }();
  return made.get();
}

class BreakIterators {
public:
  icu::BreakIterator* lines() {
    return get<&icu::BreakIterator::createLineInstance>(lines_, linesTried_);
  }
  icu::BreakIterator* clusters() {
    return get<&icu::BreakIterator::createCharacterInstance>(clusters_, clustersTried_);
  }

private:
  template <MakeIterator make>
  static icu::BreakIterator* get(std::unique_ptr<icu::BreakIterator>& iterator, bool& tried) {
    if (!tried) {
      tried = true;
      if (const icu::BreakIterator* shared = sharedIterator<make>())
        iterator.reset(shared->clone());
    }
    return iterator.get();
  }

  std::unique_ptr<icu::BreakIterator> lines_, clusters_;
  bool linesTried_ = false, clustersTried_ = false;
};

thread_local BreakIterators breakIterators;

// The text as ICU reads it, UTF-8 in place, indexed by byte offsets.
class Utf8Text {
public:
  Utf8Text(const char* text, int length) {
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&text_, text, length, &status);
    open_ = U_SUCCESS(status);
  }
  ~Utf8Text() { utext_close(&text_); }
  Utf8Text(const Utf8Text&) = delete;
  Utf8Text& operator=(const Utf8Text&) = delete;

  // `iterator` over this text, or null when it cannot be set.
  icu::BreakIterator* attach(icu::BreakIterator* iterator) {
    if (!iterator || !open_)
      return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    iterator->setText(&text_, status);
    return U_SUCCESS(status) ? iterator : nullptr;
  }

private:
  UText text_ = UTEXT_INITIALIZER;
  bool open_ = false;
};

GLfloat wholeTexels(GLfloat value) {
  return std::floor(value);
}

// Ascent + descent, summed in floats: the header's numbers may be anything.
GLfloat extent(const TxfFont* font) {
  return static_cast<GLfloat>(font->ascent) + static_cast<GLfloat>(font->descent);
}

} // namespace

// Builds a TxfLayout; the friend of TxfLayout that fills in its tables.
struct TxfLayoutBuilder {
  TxfLayoutBuilder(TxfLayout& layout, const TxfFont* font, const char* text, int length,
                   const TxfLayoutOptions& options)
      : out(layout), glyphs(layout.glyphs_), font(font), text(text), length(length),
        options(options), wrapping(std::isfinite(options.maxWidth) && options.maxWidth > 0) {
    const GLfloat spacing = std::isfinite(options.lineSpacing) && options.lineSpacing > 0
                                ? options.lineSpacing
                                : TxfLayoutOptions{}.lineSpacing;
    lineHeight = extent(font) * spacing;
    // What a space is drawn with, as walkUtf8 would find it.
    const TxfGlyphQuad* space = txf_detail::lookUpQuad(font, ' ');
    if (!space)
      space = txf_detail::replacementQuad(font);
    tabStop = space ? space->advance * static_cast<GLfloat>(std::max(options.tabWidth, 1)) : 0;
  }

  void build() {
    out.font_ = font;
    out.length_ = length;
    out.lineHeight_ = lineHeight;
    glyphs.reserve(static_cast<std::size_t>(length));
    std::optional<Utf8Text> utf8;
    if (wrapping) {
      utf8.emplace(text, length);
      lineBreaks = utf8->attach(breakIterators.lines());
      if (lineBreaks) {
        lineBreaks->first();
        nextBreak = lineBreaks->next();
      }
      utf8Text = &*utf8;
    }
    txf_detail::walkUtf8(font, text, length,
                         [&](int code, int begin, int end, const TxfGlyphQuad* quad) {
                           place(code, begin, end, quad);
                         });
    closeLine(length, length, glyphs.size());
    finish();
  }

private:
  void place(int code, int begin, int end, const TxfGlyphQuad* quad) {
    // "\r\n" is one break: the line the "\r" ended takes the "\n" too.
    if (code == '\n' && afterCarriageReturn && begin == lineBegin) {
      afterCarriageReturn = false;
      out.lines_.back().end = end;
      lineBegin = end;
      return;
    }
    afterCarriageReturn = false;
    if (isMandatoryBreak(code)) {
      closeLine(begin, end, glyphs.size());
      afterCarriageReturn = code == '\r';
      return;
    }
    const bool space = isSpace(code);
    const TxfGlyph* glyph = quad ? font->glyphs + (quad - font->quads) : nullptr;
    GLfloat advance = quad ? quad->advance : 0;
    if (code == '\t') {
      glyph = nullptr;
      advance = tabAdvance(pen);
    }
    const std::size_t index = glyphs.size();
    if (wrapping) {
      if (opportunityBefore(begin, space) && index > lineFirst)
        opportunity = index;
      if (!space)
        wrapBefore(index, begin, advance);
    }
    previousWasSpace = space;
    glyphs.push_back({code, begin, end - begin, pen, 0, advance, glyph});
    pen += advance;
  }

  GLfloat tabAdvance(GLfloat from) const {
    if (!(tabStop > 0))
      return 0;
    return (std::floor(from / tabStop) + 1) * tabStop - from;
  }

  // Whether a line may break before the code at byte `begin`.
  bool opportunityBefore(int begin, bool space) {
    if (!lineBreaks)
      return previousWasSpace && !space;
    bool found = false;
    // ICU's boundaries come in order; one that falls inside a code (never, for
    // well-formed text) counts before the next code.
    while (nextBreak != icu::BreakIterator::DONE && nextBreak <= begin) {
      found = true;
      nextBreak = lineBreaks->next();
    }
    return found;
  }

  // Wraps the line until the code about to be placed at `index`, with its
  // `advance`, fits, or nothing earlier on the line may go.
  void wrapBefore(std::size_t index, int begin, GLfloat advance) {
    while (pen + advance > options.maxWidth && index > lineFirst) {
      const std::size_t at = opportunity != none ? opportunity : clusterBreak(index, begin);
      if (at == none)
        return;
      wrapAt(at, at < index ? glyphs[at].offset : begin);
    }
  }

  // Where a line with no break opportunity may break before the code at byte
  // `begin` (glyph `index`): before it when it begins a grapheme cluster, else
  // before its cluster's first code; none when that cluster begins the line.
  std::size_t clusterBreak(std::size_t index, int begin) {
    if (!clusterBreaks && !clustersTried) {
      clustersTried = true;
      clusterBreaks = utf8Text->attach(breakIterators.clusters());
    }
    if (!clusterBreaks || clusterBreaks->isBoundary(begin))
      return index;
    const int start = clusterBreaks->preceding(begin);
    if (start <= glyphs[lineFirst].offset)
      return none;
    const auto first = glyphs.begin() + static_cast<std::ptrdiff_t>(lineFirst + 1);
    const auto last = glyphs.begin() + static_cast<std::ptrdiff_t>(index);
    const auto found = std::lower_bound(
        first, last, start, [](const TxfLayoutGlyph& g, int offset) { return g.offset < offset; });
    return static_cast<std::size_t>(found - glyphs.begin());
  }

  // Ends the line before glyph `at`, which begins at byte `offset`, and moves
  // the glyphs from there on to a new line, placing them again from its left
  // edge (a tab among them finds its stop anew).
  void wrapAt(std::size_t at, int offset) {
    closeLine(offset, offset, at);
    for (std::size_t i = at; i < glyphs.size(); ++i) {
      TxfLayoutGlyph& g = glyphs[i];
      if (g.code == '\t')
        g.advance = tabAdvance(pen);
      g.x = pen;
      pen += g.advance;
    }
  }

  // Ends the current line with its text up to byte `textEnd` and its bytes up
  // to `end`, holding the glyphs up to (not including) `last`; the next line
  // begins at `end` with glyph `last`.
  void closeLine(int textEnd, int end, std::size_t last) {
    const std::size_t k = out.lines_.size();
    TxfLayoutLine line{};
    line.begin = lineBegin;
    line.end = end;
    line.textEnd = textEnd;
    line.firstGlyph = static_cast<int>(lineFirst);
    line.glyphCount = static_cast<int>(last - lineFirst);
    line.baseline = k == 0 ? 0 : -std::floor(static_cast<GLfloat>(k) * lineHeight + 0.5f);
    // The spaces that end the line hang: not drawn, not counted.
    std::size_t textLast = last;
    while (textLast > lineFirst && isSpace(glyphs[textLast - 1].code))
      glyphs[--textLast].glyph = nullptr;
    line.width = textLast > lineFirst ? glyphs[textLast - 1].x + glyphs[textLast - 1].advance : 0;
    out.lines_.push_back(line);
    lineBegin = end;
    lineFirst = last;
    pen = 0;
    opportunity = none;
    previousWasSpace = false;
  }

  // Aligns the lines in the box, then writes the vertices and the ink box.
  void finish() {
    GLfloat boxWidth = wrapping ? options.maxWidth : 0;
    if (!wrapping) {
      for (const TxfLayoutLine& line : out.lines_)
        boxWidth = std::max(boxWidth, line.width);
    }
    std::size_t quads = 0;
    for (std::size_t k = 0; k < out.lines_.size(); ++k) {
      TxfLayoutLine& line = out.lines_[k];
      const bool wrapped = k + 1 < out.lines_.size() && line.textEnd == line.end;
      const GLfloat room = boxWidth - line.width;
      GLfloat shift = 0;
      if (options.align == TxfAlign::centre)
        shift = wholeTexels(room / 2);
      else if (options.align == TxfAlign::right)
        shift = wholeTexels(room);
      shift = shift > 0 ? shift : 0;
      line.x = shift;
      const bool justify = options.align == TxfAlign::justified && wrapped && room > 0;
      const Spread spread = justify ? spreadOf(line) : Spread{};
      int spacesSeen = 0;
      GLfloat widened = 0;
      const std::size_t first = static_cast<std::size_t>(line.firstGlyph);
      for (std::size_t i = first; i < first + static_cast<std::size_t>(line.glyphCount); ++i) {
        TxfLayoutGlyph& g = glyphs[i];
        g.x += shift + widened;
        g.y = line.baseline;
        if (spread.spaces > 0 && i > spread.first && i < spread.last && g.code == ' ') {
          // Whole texels: the n-th space ends floor(room x n / spaces) further on.
          const GLfloat total = wholeTexels(room * static_cast<GLfloat>(++spacesSeen) /
                                            static_cast<GLfloat>(spread.spaces));
          g.advance += total - widened;
          widened = total;
        }
        quads += drawsQuad(g);
      }
      line.width += widened;
    }
    const GLfloat halfLeading = (lineHeight - extent(font)) / 2;
    out.box_.left = 0;
    out.box_.right = boxWidth;
    out.box_.top = static_cast<GLfloat>(font->ascent) + halfLeading;
    out.box_.bottom = out.box_.top - static_cast<GLfloat>(out.lines_.size()) * lineHeight;
    writeVertices(quads);
  }

  // A line's stretchable spaces: those between its first and last glyphs
  // that are not white space.
  struct Spread {
    std::size_t first = 0, last = 0;
    int spaces = 0;
  };
  Spread spreadOf(const TxfLayoutLine& line) const {
    Spread spread;
    const std::size_t begin = static_cast<std::size_t>(line.firstGlyph);
    const std::size_t end = begin + static_cast<std::size_t>(line.glyphCount);
    std::size_t first = begin;
    while (first < end && isSpace(glyphs[first].code))
      ++first;
    std::size_t last = end;
    while (last > first && isSpace(glyphs[last - 1].code))
      --last;
    if (last == first)
      return spread;
    spread.first = first;
    spread.last = last - 1;
    for (std::size_t i = first + 1; i < spread.last; ++i)
      spread.spaces += glyphs[i].code == ' ';
    return spread;
  }

  static bool drawsQuad(const TxfLayoutGlyph& g) {
    return g.glyph && g.glyph->width > 0 && g.glyph->height > 0;
  }

  // Four vertices a drawn glyph, on the texel edges of its rectangle; and the
  // union of the rectangles.
  void writeVertices(std::size_t quads) {
    std::vector<TxfVertex>& vertices = out.vertices_;
    vertices.reserve(4 * quads);
    const txf_detail::TexelScale s(font->imageWidth, false), t(font->imageHeight, false);
    TxfBox& ink = out.ink_;
    bool inked = false;
    for (const TxfLayoutGlyph& g : glyphs) {
      if (!drawsQuad(g))
        continue;
      const TxfGlyph& r = *g.glyph;
      const GLfloat x0 = g.x + r.xOffset, x1 = x0 + r.width;
      const GLfloat y0 = g.y + r.yOffset, y1 = y0 + r.height;
      const GLfloat s0 = s(r.x), s1 = s(r.x + r.width);
      const GLfloat t0 = t(r.y), t1 = t(r.y + r.height);
      vertices.push_back({x0, y0, s0, t0});
      vertices.push_back({x1, y0, s1, t0});
      vertices.push_back({x1, y1, s1, t1});
      vertices.push_back({x0, y1, s0, t1});
      if (!inked) {
        ink = {x0, y0, x1, y1};
        inked = true;
      } else {
        ink = {std::min(ink.left, x0), std::min(ink.bottom, y0), std::max(ink.right, x1),
               std::max(ink.top, y1)};
      }
    }
  }

  TxfLayout& out;
  std::vector<TxfLayoutGlyph>& glyphs;
  const TxfFont* font;
  const char* text;
  int length;
  const TxfLayoutOptions& options;
  bool wrapping;
  GLfloat lineHeight = 0;
  GLfloat tabStop = 0;

  // The line being filled.
  int lineBegin = 0;
  std::size_t lineFirst = 0;      // its first glyph
  GLfloat pen = 0;                // from its left edge
  std::size_t opportunity = none; // the last glyph it may wrap before
  bool previousWasSpace = false;
  bool afterCarriageReturn = false;

  // ICU's view of the text while wrapping.
  Utf8Text* utf8Text = nullptr;
  icu::BreakIterator* lineBreaks = nullptr;
  std::int32_t nextBreak = icu::BreakIterator::DONE;
  icu::BreakIterator* clusterBreaks = nullptr;
  bool clustersTried = false;
};

TxfLayout layOutTxfText(const TxfFont* font, const char* utf8, int length,
                        const TxfLayoutOptions& options) {
  TxfLayout layout;
  if (!font)
    return layout;
  if (!utf8 || length < 0)
    length = 0;
  try {
    TxfLayoutBuilder(layout, font, utf8, length, options).build();
  } catch (const std::bad_alloc&) {
    return TxfLayout();
  }
  return layout;
}

std::size_t txfLayoutQuadCount(const TxfLayout& layout) {
  return layout.vertices_.size() / 4;
}

std::size_t writeTxfLayoutVertices(const TxfLayout& layout, TxfVertex* out, std::size_t maxQuads) {
  const std::size_t quads = std::min(maxQuads, txfLayoutQuadCount(layout));
  std::copy_n(layout.vertices_.data(), 4 * quads, out);
  return quads;
}

void drawTxfLayout(const TxfLayout& layout) {
  if (layout.font())
    txf_detail::refreshTexture(*layout.font());
  txf_detail::drawQuadArray(layout.vertices_.data(), static_cast<int>(txfLayoutQuadCount(layout)));
}

int txfLayoutLineAt(const TxfLayout& layout, int offset) {
  const std::vector<TxfLayoutLine>& lines = layout.lines();
  if (lines.empty())
    return -1;
  offset = std::clamp(offset, 0, layout.length());
  const auto after =
      std::upper_bound(lines.begin() + 1, lines.end(), offset,
                       [](int o, const TxfLayoutLine& line) { return o < line.begin; });
  return static_cast<int>(after - lines.begin()) - 1;
}

namespace {

// Pen position after the last glyph of a line: the end of its text's carets.
GLfloat lineEndX(const TxfLayout& layout, const TxfLayoutLine& line) {
  if (line.glyphCount == 0)
    return line.x;
  const TxfLayoutGlyph& last =
      layout.glyphs()[static_cast<std::size_t>(line.firstGlyph + line.glyphCount - 1)];
  return last.x + last.advance;
}

} // namespace

TxfPoint txfLayoutPenAt(const TxfLayout& layout, int offset) {
  const int k = txfLayoutLineAt(layout, offset);
  if (k < 0)
    return {};
  const TxfLayoutLine& line = layout.lines()[static_cast<std::size_t>(k)];
  offset = std::clamp(offset, 0, layout.length());
  if (offset >= line.textEnd || line.glyphCount == 0)
    return {lineEndX(layout, line), line.baseline};
  const auto first = layout.glyphs().begin() + line.firstGlyph;
  const auto holding =
      std::upper_bound(first + 1, first + line.glyphCount, offset,
                       [](int o, const TxfLayoutGlyph& g) { return o < g.offset; }) -
      1;
  return {holding->x, line.baseline};
}

int txfLayoutOffsetAt(const TxfLayout& layout, GLfloat x, GLfloat y) {
  const std::vector<TxfLayoutLine>& lines = layout.lines();
  if (lines.empty())
    return 0;
  // The first line whose band reaches down to y or below it.
  const GLfloat below = layout.box().top - layout.lineHeight();
  const auto found =
      std::partition_point(lines.begin(), lines.end(),
                           [&](const TxfLayoutLine& line) { return line.baseline + below > y; });
  const TxfLayoutLine& line = found == lines.end() ? lines.back() : *found;
  const bool wrapped = &line != &lines.back() && line.textEnd == line.end;
  int nearest = line.textEnd;
  GLfloat distance =
      wrapped ? std::numeric_limits<GLfloat>::infinity() : std::abs(x - lineEndX(layout, line));
  // From the last caret back, so that of two as near the earlier one wins.
  for (int i = line.firstGlyph + line.glyphCount; i-- > line.firstGlyph;) {
    const TxfLayoutGlyph& g = layout.glyphs()[static_cast<std::size_t>(i)];
    const GLfloat d = std::abs(x - g.x);
    if (d <= distance || (wrapped && nearest == line.textEnd)) {
      nearest = g.offset;
      distance = d;
    }
  }
  return nearest;
}
