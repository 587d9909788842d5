// Text laid out in lines, a grapheme cluster at a time. Plain text (codes
// below U+0300) is placed code by code as it is decoded; any other text is
// shaped a paragraph at a time (txf_shaping.h) and its clusters placed the
// same way. With a maximum width, the first cluster that would pass it makes
// the line wrap at the last break opportunity ICU reported before it (the
// clusters after that point move to the new line), or, in a word longer than
// the width, before that cluster. A paragraph with right-to-left text then has
// each of its lines put in visual order. When every line is known, a last pass
// aligns them, places every glyph and writes the vertices and the ink box.
#include "txf/txf_layout.h"

#include "txf/draw/txf_batch.h"
#include "txf/layout/txf_shaping.h"
#include "txf/read/txf_storage.h"
#include "txf/text/txf_utf8_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <unicode/uchar.h>

namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);
constexpr int softHyphen = 0xAD;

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

GLfloat wholeTexels(GLfloat value) {
  return std::floor(value);
}

// Ascent + descent, summed in floats: the header's numbers may be anything.
GLfloat extent(const TxfFont* font) {
  return static_cast<GLfloat>(font->ascent) + static_cast<GLfloat>(font->descent);
}

// A pen position after one more advance, stopped at the largest line advance.
double penAfter(double pen, double advance) {
  return std::min(pen + advance, txfMaxLineAdvance);
}

// The glyph after the cluster that begins at glyph `i`.
std::size_t clusterEnd(const std::vector<TxfLayoutGlyph>& glyphs, std::size_t i, std::size_t last) {
  while (++i < last && glyphs[i].length == 0) {
  }
  return i;
}

// The first glyph of the cluster that glyph `i` belongs to.
std::size_t clusterStart(const std::vector<TxfLayoutGlyph>& glyphs, std::size_t i,
                         std::size_t first) {
  while (i > first && glyphs[i].length == 0)
    --i;
  return i;
}

double clusterAdvance(const std::vector<TxfLayoutGlyph>& glyphs, std::size_t i, std::size_t end) {
  double advance = 0;
  for (; i < end; ++i)
    advance += glyphs[i].advance;
  return advance;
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
    lineHeight = std::clamp(extent(font) * spacing, 0.0f, txfMaxLineHeight);
    // What a space is drawn with, as the walk would find it.
    const TxfGlyphQuad* space = txf_detail::lookUpQuad(font, ' ');
    if (!space)
      space = txf_detail::replacementQuad(font);
    tabStop = txf_detail::advanceOf(space) * static_cast<double>(std::max(options.tabWidth, 1));
    const TxfGlyphQuad* hyphen = txf_detail::lookUpQuad(font, 0x2010);
    hyphenCode = hyphen ? 0x2010 : '-';
    hyphenQuad = hyphen ? hyphen : txf_detail::lookUpQuad(font, '-');
  }

  void build() {
    out.font_ = font;
    out.length_ = length;
    out.lineHeight_ = lineHeight;
    glyphs.reserve(static_cast<std::size_t>(length));
    std::optional<txf_detail::Utf8Text> utf8;
    if (wrapping) {
      utf8.emplace(text, length);
      lineBreaks = utf8->attach(txf_detail::lineBreakIterator());
      if (lineBreaks) {
        lineBreaks->first();
        nextBreak = lineBreaks->next();
      }
    }
    if (options.direction != TxfDirection::rightToLeft && txf_detail::isPlainText(text, length))
      placePlainText();
    else
      placeShapedText();
    finish();
  }

private:
  // Every code a cluster of its own, straight from the decoding.
  void placePlainText() {
    const TxfGlyphQuad* replacement = txf_detail::replacementQuad(font);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    for (std::int32_t i = 0; i < length;) {
      const std::int32_t begin = i;
      UChar32 code;
      U8_NEXT_OR_FFFD(bytes, i, length, code);
      if (txf_detail::isMandatoryBreak(code)) {
        if (code == '\r' && i < length && bytes[i] == '\n')
          ++i;
        closeLine(begin, i, glyphs.size(), inkPen);
        continue;
      }
      const TxfGlyphQuad* quad = txf_detail::lookUpQuad(font, code);
      if (!quad)
        quad = replacement;
      const TxfGlyph* glyph = quad ? font->glyphs + (quad - font->quads) : nullptr;
      glyphs.push_back({code, begin, i - begin, 0, 0, txf_detail::advanceOf(quad), glyph, 0});
      place(glyphs.size() - 1, glyphs.size());
    }
    closeLine(length, length, glyphs.size(), inkPen);
  }

  // Paragraph by paragraph through the shaper, whose levels order each
  // paragraph's lines once they are all known.
  void placeShapedText() {
    txf_detail::Shaper shaper(font, text, length, options.direction);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    for (int at = 0;;) {
      int end = at, breakEnd = at;
      while (end < length) {
        int i = end;
        UChar32 code;
        U8_NEXT_OR_FFFD(bytes, i, length, code);
        if (txf_detail::isMandatoryBreak(code)) {
          breakEnd = i;
          if (code == '\r' && i < length && bytes[i] == '\n')
            ++breakEnd;
          break;
        }
        end = i;
      }
      const std::size_t firstLine = out.lines_.size();
      const std::size_t firstGlyph = glyphs.size();
      shaper.shape(at, end, glyphs);
      for (std::size_t i = firstGlyph; i < glyphs.size();) {
        const std::size_t next = clusterEnd(glyphs, i, glyphs.size());
        place(i, next);
        i = next;
      }
      closeLine(end, end < length ? breakEnd : length, glyphs.size(), inkPen);
      paragraphDone(shaper, firstLine, firstGlyph);
      if (end >= length)
        break;
      at = breakEnd;
    }
  }

  // Places the cluster of glyphs [i, j) after the ones before it on the line,
  // wrapping the line first when it would pass the width.
  void place(std::size_t i, std::size_t j) {
    TxfLayoutGlyph& g = glyphs[i];
    const bool single = j == i + 1;
    const bool space = single && isSpace(g.code);
    if (single && g.code == '\t') {
      g.glyph = nullptr;
      g.advance = static_cast<GLfloat>(tabAdvance(pen));
    }
    const double advance = single ? g.advance : clusterAdvance(glyphs, i, j);
    if (wrapping) {
      if (opportunityBefore(g.offset, space) && i > lineFirst)
        opportunities.push_back({i, pen, inkPen, afterSoftHyphen(i)});
      if (!space)
        wrapBefore(i, advance);
    }
    previousWasSpace = space;
    pen = penAfter(pen, advance);
    if (!space)
      inkPen = pen;
  }

  double tabAdvance(double from) const {
    if (!(tabStop > 0))
      return 0;
    const double next = (std::floor(from / tabStop) + 1) * tabStop;
    return std::max(0.0, std::min(next, txfMaxLineAdvance) - from);
  }

  // Whether a line may break before the code at byte `begin`.
  bool opportunityBefore(int begin, bool space) {
    if (!lineBreaks)
      return previousWasSpace && !space;
    bool found = false;
    // ICU's boundaries come in order; one that falls inside a cluster counts
    // before the next one.
    while (nextBreak != icu::BreakIterator::DONE && nextBreak <= begin) {
      found = true;
      nextBreak = lineBreaks->next();
    }
    return found;
  }

  bool afterSoftHyphen(std::size_t i) const {
    const TxfLayoutGlyph& before = glyphs[clusterStartOf(i - 1)];
    return before.code == softHyphen && before.length > 0;
  }

  std::size_t clusterStartOf(std::size_t i) const { return clusterStart(glyphs, i, lineFirst); }

  // Wraps the line until the cluster about to be placed at glyph `i`, with its
  // `advance`, fits, or nothing earlier on the line may go: at the line's last
  // opportunity, but one after a soft hyphen only when the line still fits
  // with the hyphen it then shows; with none, before that cluster.
  void wrapBefore(std::size_t i, double advance) {
    const double hyphen = txf_detail::advanceOf(hyphenQuad);
    while (pen + advance > options.maxWidth && i > lineFirst) {
      auto usable =
          std::find_if(opportunities.rbegin(), opportunities.rend(), [&](const Opportunity& o) {
            return !o.hyphenates || o.pen + hyphen <= options.maxWidth;
          });
      if (usable != opportunities.rend())
        wrapAt(usable->glyph, usable->pen, usable->ink, i, usable->hyphenates);
      else
        wrapAt(i, pen, inkPen, i, false);
    }
  }

  // Ends the line before glyph `at` (the pen there being `atPen`, the end of
  // its ink `atInk`), and moves the clusters [at, last) to a new line, placing
  // them again from its start (a tab among them finds its stop anew). A soft
  // hyphen that ends the line at a break opportunity becomes a hyphen.
  void wrapAt(std::size_t at, double atPen, double atInk, std::size_t last, bool hyphenates) {
    TxfLayoutGlyph& before = glyphs[clusterStartOf(at - 1)];
    if (hyphenates && hyphenQuad) {
      before.code = hyphenCode;
      before.glyph = font->glyphs + (hyphenQuad - font->quads);
      before.advance = hyphenQuad->advance;
      atInk = atPen = penAfter(atPen, before.advance);
    }
    const int offset = glyphs[at].offset;
    // The opportunities after `at` stay, with the pens they get on the new line.
    std::vector<Opportunity> kept;
    for (const Opportunity& o : opportunities) {
      if (o.glyph > at)
        kept.push_back(o);
    }
    closeLine(offset, offset, at, atInk);
    opportunities.swap(kept);
    auto opportunity = opportunities.begin();
    for (std::size_t i = at; i < last;) {
      const std::size_t next = clusterEnd(glyphs, i, last);
      if (opportunity != opportunities.end() && opportunity->glyph == i) {
        opportunity->pen = pen;
        opportunity->ink = inkPen;
        ++opportunity;
      }
      TxfLayoutGlyph& g = glyphs[i];
      const bool single = next == i + 1;
      if (single && g.code == '\t')
        g.advance = static_cast<GLfloat>(tabAdvance(pen));
      pen = penAfter(pen, single ? g.advance : clusterAdvance(glyphs, i, next));
      previousWasSpace = single && isSpace(g.code);
      if (!previousWasSpace)
        inkPen = pen;
      i = next;
    }
    if (opportunity != opportunities.end() && opportunity->glyph == last) {
      opportunity->pen = pen; // before the cluster being placed
      opportunity->ink = inkPen;
    }
  }

  // Ends the current line with its text up to byte `textEnd` and its bytes up
  // to `end`, holding the glyphs up to (not including) `last`, its text
  // `width` wide; the next line begins at `end` with glyph `last`.
  void closeLine(int textEnd, int end, std::size_t last, double width) {
    TxfLayoutLine line{};
    line.begin = lineBegin;
    line.end = end;
    line.textEnd = textEnd;
    line.firstGlyph = static_cast<int>(lineFirst);
    line.glyphCount = static_cast<int>(last - lineFirst);
    // The spaces that end the line hang: not drawn, not counted.
    std::size_t textLast = last;
    while (textLast > lineFirst && glyphs[textLast - 1].length > 0 &&
           isSpace(glyphs[textLast - 1].code))
      glyphs[--textLast].glyph = nullptr;
    line.width = static_cast<GLfloat>(textLast > lineFirst ? width : 0);
    out.lines_.push_back(line);
    hangFrom.push_back(textLast);
    visualFrom.push_back(-1);
    lineBegin = end;
    lineFirst = last;
    pen = inkPen = 0;
    opportunities.clear();
    previousWasSpace = false;
  }

  // The lines of a paragraph just shaped, [firstLine, end): each takes its
  // paragraph's direction, and, where the paragraph reorders, its clusters'
  // visual order and line levels.
  void paragraphDone(txf_detail::Shaper& shaper, std::size_t firstLine, std::size_t firstGlyph) {
    for (std::size_t k = firstLine; k < out.lines_.size(); ++k)
      out.lines_[k].rightToLeft = shaper.rightToLeft();
    if (!shaper.reorders())
      return;
    std::vector<int> clusterGlyph; // each cluster's first glyph
    for (std::size_t i = firstGlyph; i < glyphs.size(); ++i) {
      if (glyphs[i].length > 0)
        clusterGlyph.push_back(static_cast<int>(i));
    }
    std::vector<int> order;
    std::vector<std::uint8_t> levels;
    std::size_t cluster = 0;
    for (std::size_t k = firstLine; k < out.lines_.size(); ++k) {
      const TxfLayoutLine& line = out.lines_[k];
      const std::size_t first = cluster;
      while (cluster < clusterGlyph.size() &&
             clusterGlyph[cluster] < line.firstGlyph + line.glyphCount)
        ++cluster;
      const std::size_t count = cluster - first;
      order.resize(count);
      levels.resize(count);
      shaper.orderLine(static_cast<int>(first), static_cast<int>(cluster), order.data(),
                       levels.data());
      visualFrom[k] = static_cast<int>(visual.size());
      for (std::size_t v = 0; v < count; ++v)
        visual.push_back(clusterGlyph[static_cast<std::size_t>(order[v])]);
      for (std::size_t c = 0; c < count; ++c) {
        const std::size_t start = static_cast<std::size_t>(clusterGlyph[first + c]);
        const std::size_t end = clusterEnd(glyphs, start, glyphs.size());
        for (std::size_t i = start; i < end; ++i)
          glyphs[i].level = levels[c];
      }
    }
  }

  // Aligns the lines in the box, places every glyph, then writes the vertices
  // and the ink box.
  void finish() {
    GLfloat boxWidth = wrapping ? options.maxWidth : 0;
    if (!wrapping) {
      for (const TxfLayoutLine& line : out.lines_)
        boxWidth = std::max(boxWidth, line.width);
    }
    std::size_t quads = 0;
    for (std::size_t k = 0; k < out.lines_.size(); ++k) {
      TxfLayoutLine& line = out.lines_[k];
      line.baseline = k == 0 ? 0 : -std::floor(static_cast<GLfloat>(k) * lineHeight + 0.5f);
      const bool wrapped = k + 1 < out.lines_.size() && line.textEnd == line.end;
      const GLfloat room = boxWidth - line.width;
      const bool rtl = line.rightToLeft;
      TxfAlign align = options.align;
      switch (align) {
      case TxfAlign::left:
      case TxfAlign::centre:
      case TxfAlign::right: break;
      case TxfAlign::justified:
        if (!wrapped || !(room > 0))
          align = rtl ? TxfAlign::right : TxfAlign::left;
        break;
      case TxfAlign::end: align = rtl ? TxfAlign::left : TxfAlign::right; break;
      default: align = rtl ? TxfAlign::right : TxfAlign::left; break; // start, and any other
      }
      GLfloat shift = 0;
      if (align == TxfAlign::centre)
        shift = wholeTexels(room / 2);
      else if (align == TxfAlign::right || (align == TxfAlign::justified && rtl))
        shift = wholeTexels(room);
      shift = shift > 0 ? shift : 0;
      line.x = shift;
      const std::size_t first = static_cast<std::size_t>(line.firstGlyph);
      const std::size_t last = first + static_cast<std::size_t>(line.glyphCount);
      if (align == TxfAlign::justified) {
        const GLfloat widened = justify(line, room);
        if (widened > 0) {
          line.x = 0;
          line.width += widened;
        }
      }
      // Hanging spaces follow the text: on the right of a left-to-right line,
      // on the left of a right-to-left one, past its start.
      double hanging = 0;
      for (std::size_t i = hangFrom[k]; i < last; ++i)
        hanging += glyphs[i].advance;
      double x = line.x - (line.rightToLeft ? hanging : 0);
      auto placeCluster = [&](std::size_t start) {
        const std::size_t end = clusterEnd(glyphs, start, last);
        const double left = x;
        for (std::size_t i = start; i < end; ++i) {
          TxfLayoutGlyph& g = glyphs[i];
          const double local = i == start ? 0 : g.x;
          g.x = static_cast<GLfloat>(left + local);
          g.y += line.baseline;
          x = penAfter(x, g.advance);
          quads += drawsQuad(g);
        }
      };
      if (visualFrom[k] < 0) {
        for (std::size_t i = first; i < last; i = clusterEnd(glyphs, i, last))
          placeCluster(i);
      } else {
        const std::size_t from = static_cast<std::size_t>(visualFrom[k]);
        const std::size_t clusters = clusterCount(first, last);
        for (std::size_t v = from; v < from + clusters; ++v)
          placeCluster(static_cast<std::size_t>(visual[v]));
      }
    }
    const GLfloat halfLeading = (lineHeight - extent(font)) / 2;
    out.box_.left = 0;
    out.box_.right = boxWidth;
    out.box_.top = static_cast<GLfloat>(font->ascent) + halfLeading;
    out.box_.bottom = out.box_.top - static_cast<GLfloat>(out.lines_.size()) * lineHeight;
    writeVertices(quads);
  }

  std::size_t clusterCount(std::size_t first, std::size_t last) const {
    std::size_t count = 0;
    for (std::size_t i = first; i < last; ++i)
      count += glyphs[i].length > 0;
    return count;
  }

  // Widens the stretchable spaces of a wrapped line (U+0020 between its first
  // and last glyphs that are not white space) so that the line fills `room`
  // more: the n-th space ends floor(room x n / spaces) further on, in whole
  // texels. Returns how much the line grew.
  GLfloat justify(const TxfLayoutLine& line, GLfloat room) {
    const std::size_t begin = static_cast<std::size_t>(line.firstGlyph);
    const std::size_t end = begin + static_cast<std::size_t>(line.glyphCount);
    auto single = [&](std::size_t i) { return clusterEnd(glyphs, i, end) == i + 1; };
    std::size_t first = none, lastInk = none;
    for (std::size_t i = begin; i < end; i = clusterEnd(glyphs, i, end)) {
      if (!(single(i) && isSpace(glyphs[i].code))) {
        first = first == none ? i : first;
        lastInk = i;
      }
    }
    if (first == none)
      return 0;
    auto stretchable = [&](std::size_t i) {
      return i > first && i < lastInk && glyphs[i].code == ' ' && single(i);
    };
    int spaces = 0;
    for (std::size_t i = first; i < lastInk; ++i)
      spaces += glyphs[i].length > 0 && stretchable(i);
    if (spaces == 0)
      return 0;
    int seen = 0;
    GLfloat widened = 0;
    for (std::size_t i = first; i < lastInk; ++i) {
      if (glyphs[i].length == 0 || !stretchable(i))
        continue;
      const GLfloat total =
          wholeTexels(room * static_cast<GLfloat>(++seen) / static_cast<GLfloat>(spaces));
      glyphs[i].advance += total - widened;
      widened = total;
    }
    return widened;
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
  double tabStop = 0;
  int hyphenCode = '-';
  const TxfGlyphQuad* hyphenQuad = nullptr;

  // Per line: the first of the spaces that hang at its end, and where its
  // clusters' visual order starts in `visual` (-1: in text order).
  std::vector<std::size_t> hangFrom;
  std::vector<int> visualFrom;
  std::vector<int> visual;

  // The line being filled. Pen positions are summed exactly, in doubles.
  int lineBegin = 0;
  std::size_t lineFirst = 0; // its first glyph
  double pen = 0;            // from its start
  double inkPen = 0;         // the pen after its last cluster that is not white space
  // Where it may wrap: before glyph `glyph`, the pen there and the end of the
  // ink before it, and whether a hyphen would show there.
  struct Opportunity {
    std::size_t glyph;
    double pen, ink;
    bool hyphenates;
  };
  std::vector<Opportunity> opportunities;
  bool previousWasSpace = false;

  // ICU's line breaks while wrapping.
  icu::BreakIterator* lineBreaks = nullptr;
  std::int32_t nextBreak = icu::BreakIterator::DONE;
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
  if (quads > 0)
    std::copy_n(layout.vertices_.data(), 4 * quads, out);
  return quads;
}

void drawTxfLayout(const TxfLayout& layout) {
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

// The carets of one line: where the caret before each of its clusters
// stands, and the one at the end of its text.
class LineCarets {
public:
  LineCarets(const TxfLayout& layout, const TxfLayoutLine& line)
      : glyphs_(layout.glyphs()), line_(line), first_(static_cast<std::size_t>(line.firstGlyph)),
        last_(first_ + static_cast<std::size_t>(line.glyphCount)) {}

  std::size_t first() const { return first_; }
  std::size_t last() const { return last_; }
  std::size_t next(std::size_t start) const { return clusterEnd(glyphs_, start, last_); }
  std::size_t previous(std::size_t start) const { return clusterStart(glyphs_, start - 1, first_); }

  // The caret before the cluster at glyph `start`, whose cluster before it on
  // the line begins at `before` (none at the line's start). Between clusters
  // of one level it is the edge they share; between runs of two levels it
  // stands with the lower one, the run nearer the paragraph's direction:
  // where text typed in that direction would appear. At the line's start it
  // is the line's starting edge.
  GLfloat before(std::size_t start, std::size_t beforeStart) const {
    if (beforeStart == none)
      return startEdge();
    const TxfLayoutGlyph& b = glyphs_[start];
    const TxfLayoutGlyph& a = glyphs_[beforeStart];
    if (b.level <= a.level)
      return leading(start);
    return trailing(beforeStart);
  }

  // The caret at the end of the line's text: its ending edge, past the spaces
  // that hang there.
  GLfloat end() const {
    if (first_ == last_)
      return line_.x;
    const std::size_t lastStart = previous(last_);
    const TxfLayoutGlyph& g = glyphs_[lastStart];
    if (isSpace(g.code) && !g.glyph && next(lastStart) == last_)
      return line_.rightToLeft ? g.x : g.x + g.advance;
    return line_.rightToLeft ? line_.x : line_.x + line_.width;
  }

private:
  GLfloat startEdge() const { return line_.rightToLeft ? line_.x + line_.width : line_.x; }
  GLfloat right(std::size_t start) const {
    return static_cast<GLfloat>(glyphs_[start].x + clusterAdvance(glyphs_, start, next(start)));
  }
  GLfloat leading(std::size_t start) const {
    return glyphs_[start].level & 1 ? right(start) : glyphs_[start].x;
  }
  GLfloat trailing(std::size_t start) const {
    return glyphs_[start].level & 1 ? glyphs_[start].x : right(start);
  }

  const std::vector<TxfLayoutGlyph>& glyphs_;
  const TxfLayoutLine& line_;
  std::size_t first_, last_;
};

} // namespace

TxfPoint txfLayoutPenAt(const TxfLayout& layout, int offset) {
  const int k = txfLayoutLineAt(layout, offset);
  if (k < 0)
    return {};
  const TxfLayoutLine& line = layout.lines()[static_cast<std::size_t>(k)];
  const LineCarets carets(layout, line);
  offset = std::clamp(offset, 0, layout.length());
  if (offset >= line.textEnd || line.glyphCount == 0)
    return {carets.end(), line.baseline};
  const auto first = layout.glyphs().begin() + line.firstGlyph;
  const auto holding =
      std::upper_bound(first + 1, first + line.glyphCount, offset,
                       [](int o, const TxfLayoutGlyph& g) { return o < g.offset; }) -
      1;
  const std::size_t start = clusterStart(
      layout.glyphs(), static_cast<std::size_t>(holding - layout.glyphs().begin()), carets.first());
  const std::size_t before = start == carets.first() ? none : carets.previous(start);
  return {carets.before(start, before), line.baseline};
}

int txfLayoutOffsetAt(const TxfLayout& layout, GLfloat x, GLfloat y) {
  const std::vector<TxfLayoutLine>& lines = layout.lines();
  if (lines.empty())
    return 0;
  // The band of line k: one line height down from half the leading above its
  // ascent, but never reaching above its own baseline nor down to the next
  // line's, so that each band holds its baseline however close the lines are
  // set (a spacing below (ascent - descent) / (ascent + descent) puts the
  // ascent's top more than a line height above the baseline).
  const GLfloat below = layout.box().top - layout.lineHeight();
  auto bandBottom = [&](std::size_t k) {
    if (k + 1 >= lines.size())
      return -std::numeric_limits<GLfloat>::infinity();
    const GLfloat upper = lines[k].baseline, lower = lines[k + 1].baseline;
    GLfloat split = upper + below;
    if (!(split > lower))
      split = lower + (upper - lower) / 2;
    return std::min(split, upper);
  };
  std::size_t low = 0, high = lines.size() - 1;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (bandBottom(middle) > y)
      low = middle + 1;
    else
      high = middle;
  }
  const std::size_t k = low;
  const TxfLayoutLine& line = lines[k];
  const LineCarets carets(layout, line);
  const bool wrapped = k + 1 < lines.size() && line.textEnd == line.end;
  int nearest = line.textEnd;
  GLfloat distance = std::numeric_limits<GLfloat>::infinity();
  std::size_t before = none;
  for (std::size_t start = carets.first(); start < carets.last(); start = carets.next(start)) {
    const GLfloat d = std::abs(x - carets.before(start, before));
    if (d < distance || (wrapped && nearest == line.textEnd)) {
      nearest = layout.glyphs()[start].offset;
      distance = d;
    }
    before = start;
  }
  if (!wrapped && std::abs(x - carets.end()) < distance)
    nearest = line.textEnd;
  return nearest;
}
