// libFuzzer target: layOutTxfText and its hit testing on arbitrary bytes,
// with options taken from the first four: byte 0 the maximum width ('0' or
// below: none, else 3 texels a step above '0'), byte 1 the alignment, byte 2
// the line spacing (1 to 1.75), byte 3 the tab width (0 to 9).
//
// Whatever the bytes, a layout must hold together: lines follow one another
// over the whole text, every glyph lies in its line's text in order, on its
// baseline, left to right; with a width, no line is wider unless it holds one
// grapheme cluster; the vertices are the drawn glyphs' rectangles,
// inside the ink box. With a font that draws every code (it has U+FFFD) and
// advances of at least 1, carets fall on distinct positions, so every caret
// must come back from its own pen position.
#include "fuzz_font.h"
#include "txf/txf.h"
#include "txf/txf_layout.h"

#include <cstdint>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <vector>

namespace {

// ASCII, the codes the layout treats apart (no-break space, a combining mark,
// the line separator, the ideographic space, ideographs) and U+FFFD.
TxfFont* layoutFont(bool withReplacement) {
  std::vector<int> codes = codeRange(0, 127);
  for (const int code : {0xA0, 0x301, 0x2028, 0x3000})
    codes.push_back(code);
  const std::vector<int> ideographs = codeRange(0x4E00, 0x4E0F);
  codes.insert(codes.end(), ideographs.begin(), ideographs.end());
  if (withReplacement)
    codes.push_back(0xFFFD);
  return fuzzFont(codes);
}

TxfLayoutOptions optionsFrom(const std::uint8_t* bytes) {
  TxfLayoutOptions options;
  options.maxWidth = bytes[0] <= '0' ? 0 : static_cast<float>(bytes[0] - '0') * 3;
  options.align = static_cast<TxfAlign>(bytes[1] % 4);
  options.lineSpacing = 1 + static_cast<float>(bytes[2] % 4) * 0.25f;
  options.tabWidth = bytes[3] % 10;
  return options;
}

// Whether the glyphs [first, last) of a line make one grapheme cluster.
bool oneCluster(const TxfLayout& layout, const char* text, int length, int first, int last) {
  static const std::unique_ptr<icu::BreakIterator> clusters = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    check(U_SUCCESS(status));
    return made;
  }();
  UErrorCode status = U_ZERO_ERROR;
  UText ut = UTEXT_INITIALIZER;
  utext_openUTF8(&ut, text, length, &status);
  clusters->setText(&ut, status);
  check(U_SUCCESS(status));
  bool one = true;
  for (int i = first + 1; i < last && one; ++i)
    one = !clusters->isBoundary(layout.glyphs()[static_cast<std::size_t>(i)].offset);
  utext_close(&ut);
  return one;
}

void checkLayout(const TxfLayout& layout, const TxfFont* font, const char* text, int length,
                 const TxfLayoutOptions& options) {
  check(layout.font() == font && layout.length() == length && !layout.lines().empty());
  const std::vector<TxfLayoutGlyph>& glyphs = layout.glyphs();
  int next = 0;
  std::size_t nextGlyph = 0, drawn = 0;
  for (std::size_t k = 0; k < layout.lines().size(); ++k) {
    const TxfLayoutLine& line = layout.lines()[k];
    check(line.begin == next && line.begin <= line.textEnd && line.textEnd <= line.end);
    check(line.firstGlyph == static_cast<int>(nextGlyph) && line.glyphCount >= 0);
    check(line.x >= 0);
    int at = line.begin;
    int counted = line.firstGlyph; // one past the last glyph its width counts
    for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      const TxfLayoutGlyph& g = glyphs[static_cast<std::size_t>(i)];
      check(g.offset == at && g.length >= 1 && g.offset + g.length <= line.textEnd);
      check(g.y == line.baseline && g.x >= line.x);
      if (i > line.firstGlyph) {
        const TxfLayoutGlyph& before = glyphs[static_cast<std::size_t>(i - 1)];
        check(g.x == before.x + before.advance);
      }
      at = g.offset + g.length;
      counted = g.x < line.x + line.width ? i + 1 : counted;
      drawn += g.glyph != nullptr;
    }
    check(at == line.textEnd);
    if (options.maxWidth > 0 && line.width > options.maxWidth)
      check(oneCluster(layout, text, length, line.firstGlyph, counted));
    next = line.end;
    nextGlyph += static_cast<std::size_t>(line.glyphCount);
  }
  check(next == length && nextGlyph == glyphs.size());

  // The fuzz font's glyphs are 1 x 1 texels at the pen position.
  check(txfLayoutQuadCount(layout) == drawn);
  std::vector<TxfVertex> vertices(4 * drawn);
  check(writeTxfLayoutVertices(layout, vertices.data(), drawn) == drawn);
  std::size_t quad = 0;
  const TxfBox& ink = layout.ink();
  for (const TxfLayoutGlyph& g : glyphs) {
    if (!g.glyph)
      continue;
    const TxfVertex* corners = &vertices[4 * quad++];
    check(corners[0].x == g.x && corners[0].y == g.y && corners[2].x == g.x + 1 &&
          corners[2].y == g.y + 1);
    check(ink.left <= corners[0].x && ink.bottom <= corners[0].y && corners[2].x <= ink.right &&
          corners[2].y <= ink.top);
  }
}

// Every caret, before each code and at the end of each line that does not
// wrap, comes back from its pen position; every offset has a pen position on
// its line.
void checkCarets(const TxfLayout& layout) {
  for (int offset = -1; offset <= layout.length() + 1; ++offset) {
    const int k = txfLayoutLineAt(layout, offset);
    check(k >= 0 && k < static_cast<int>(layout.lines().size()));
    check(txfLayoutPenAt(layout, offset).y == layout.lines()[static_cast<std::size_t>(k)].baseline);
  }
  for (std::size_t k = 0; k < layout.lines().size(); ++k) {
    const TxfLayoutLine& line = layout.lines()[k];
    auto roundTrip = [&](int offset) {
      const TxfPoint pen = txfLayoutPenAt(layout, offset);
      check(txfLayoutOffsetAt(layout, pen.x, pen.y) == offset);
    };
    for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i)
      roundTrip(layout.glyphs()[static_cast<std::size_t>(i)].offset);
    if (k + 1 == layout.lines().size() || line.textEnd < line.end)
      roundTrip(line.textEnd);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TxfFont* const drawsEverything = layoutFont(true);
  static TxfFont* const skipsSome = layoutFont(false);
  if (size < 4 || size > 1 << 16)
    return 0;
  const TxfLayoutOptions options = optionsFrom(data);
  // A copy of just the text's size, so a read past its end is caught.
  const std::vector<char> text(data + 4, data + size);
  const int length = static_cast<int>(text.size());

  const TxfLayout layout = layOutTxfText(drawsEverything, text.data(), length, options);
  checkLayout(layout, drawsEverything, text.data(), length, options);
  checkCarets(layout);

  const TxfLayout skipping = layOutTxfText(skipsSome, text.data(), length, options);
  checkLayout(skipping, skipsSome, text.data(), length, options);
  for (int offset = 0; offset <= length; ++offset)
    txfLayoutOffsetAt(skipping, txfLayoutPenAt(skipping, offset).x, 0);
  return 0;
}
