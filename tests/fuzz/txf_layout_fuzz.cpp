// libFuzzer target: layOutTxfText and its hit testing on arbitrary bytes,
// with options taken from the first bytes. Byte 0 chooses: its low three bits
// the alignment (0 to 5, and 6 and 7 out of range), the next two the
// direction (0 to 2, and 3 out of range); with bit 5 clear, bytes 1 to 3 are
// tame options (byte 1 the maximum width, '0' or below: none, else 3 texels a
// step above '0'; byte 2 the line spacing, 1 to 1.75; byte 3 the tab width, 0
// to 9) and the text follows; with it set, bytes 1 to 12 are any two floats
// and an int (maximum width, line spacing, tab width), NaN, infinities, huge,
// tiny and negative ones included.
//
// Whatever the bytes and options, a layout must hold together: lines follow
// one another over the whole text; in each, its clusters follow one another
// over its text, each one's glyphs in it; each cluster's advance is the sum
// of its glyphs', and on the screen the line's clusters abut, covering its
// width (and the spaces that hang past it); with a width, no line is wider
// unless it holds one cluster; an invisible code draws nothing and takes no
// room, and a soft hyphen shows only at the end of a line that wraps there;
// the quads are the drawn glyphs' rectangles, inside the ink box, and
// everything is finite. Every caret whose pen position no other caret shares
// comes back from it.
#include "fuzz_font.h"
#include "txf/txf.h"
#include "txf/txf_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unicode/uchar.h>
#include <utility>
#include <vector>

namespace {

// ASCII, the codes the layout treats apart (no-break space, the line
// separator, the ideographic space, ideographs), marks with and without
// composed forms, invisible codes that have glyphs (which must not show), a
// hyphen, Hebrew, Arabic with some of its joining forms and a lam-alef, a
// bracket's mirror, and U+FFFD.
TxfFont* layoutFont(bool withReplacement) {
  std::vector<int> codes = codeRange(0, 127);
  for (const int code : {0xA0, 0xAD, 0xE9, 0x300, 0x301, 0x302, 0x323, 0x5B0, 0x5B4, 0x5BC, 0x64E,
                         0x650, 0x2010, 0x2028, 0x200B, 0x200D, 0x3000, 0xFEFF})
    codes.push_back(code);
  for (const std::vector<int>& range :
       {codeRange(0x4E00, 0x4E0F), codeRange(0x5D0, 0x5D4), codeRange(0x627, 0x62A),
        codeRange(0x644, 0x646), codeRange(0x660, 0x662), codeRange(0xFE8D, 0xFE98),
        codeRange(0xFEDD, 0xFEE4), codeRange(0xFEFB, 0xFEFC)})
    codes.insert(codes.end(), range.begin(), range.end());
  if (withReplacement)
    codes.push_back(0xFFFD);
  return fuzzFont(codes);
}

template <typename T>
T read(const std::uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The options, and how many bytes they took.
std::pair<TxfLayoutOptions, std::size_t> optionsFrom(const std::uint8_t* bytes, std::size_t size) {
  TxfLayoutOptions options;
  if (size < 4)
    return {options, size};
  options.align = static_cast<TxfAlign>(bytes[0] & 7);
  options.direction = static_cast<TxfDirection>((bytes[0] >> 3) & 3);
  if (!(bytes[0] & 0x20)) {
    options.maxWidth = bytes[1] <= '0' ? 0 : static_cast<float>(bytes[1] - '0') * 3;
    options.lineSpacing = 1 + static_cast<float>(bytes[2] % 4) * 0.25f;
    options.tabWidth = bytes[3] % 10;
    return {options, 4};
  }
  if (size < 13)
    return {options, size};
  options.maxWidth = read<float>(bytes + 1);
  options.lineSpacing = read<float>(bytes + 5);
  options.tabWidth = read<std::int32_t>(bytes + 9);
  return {options, 13};
}

bool finite(const TxfBox& box) {
  return std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.bottom) &&
         std::isfinite(box.top);
}

bool invisible(int code) {
  return u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
         (u_charType(code) == U_FORMAT_CHAR &&
          !u_hasBinaryProperty(code, UCHAR_PREPENDED_CONCATENATION_MARK));
}

// The white space that hangs past the end of a line.
bool isSpace(int code) {
  return code == '\t' || (u_charType(code) == U_SPACE_SEPARATOR && code != 0xA0 && code != 0x2007 &&
                          code != 0x202F);
}

void checkLayout(const TxfLayout& layout, const TxfFont* font, const char* text, int length,
                 const TxfLayoutOptions& options) {
  check(layout.font() == font && layout.length() == length && !layout.lines().empty());
  check(std::isfinite(layout.lineHeight()) && layout.lineHeight() >= 0);
  check(finite(layout.box()) && finite(layout.ink()));
  const std::vector<TxfLayoutGlyph>& glyphs = layout.glyphs();
  const bool wrapping = std::isfinite(options.maxWidth) && options.maxWidth > 0;
  int next = 0;
  std::size_t nextGlyph = 0, drawn = 0;
  for (std::size_t k = 0; k < layout.lines().size(); ++k) {
    const TxfLayoutLine& line = layout.lines()[k];
    check(line.begin == next && line.begin <= line.textEnd && line.textEnd <= line.end);
    check(line.firstGlyph == static_cast<int>(nextGlyph) && line.glyphCount >= 0);
    check(line.x >= 0 && line.width >= 0 && std::isfinite(line.baseline));
    check(line.glyphCount == 0 || glyphs[static_cast<std::size_t>(line.firstGlyph)].length > 0);
    const bool wraps = k + 1 < layout.lines().size() && line.textEnd == line.end;
    // Its clusters in text order.
    struct Cluster {
      double left, advance;
      bool space;
    };
    std::vector<Cluster> clusters;
    const TxfLayoutGlyph* start = nullptr;
    int at = line.begin;
    for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      const TxfLayoutGlyph& g = glyphs[static_cast<std::size_t>(i)];
      check(std::isfinite(g.x) && std::isfinite(g.y) && g.advance >= 0);
      if (g.length > 0) {
        check(g.offset == at && g.offset + g.length <= line.textEnd && g.y == line.baseline);
        at = g.offset + g.length;
        start = &g;
        clusters.push_back({g.x, 0, isSpace(g.code)});
      } else {
        // The further glyphs of the cluster begun before.
        check(start && g.offset == start->offset && g.level == start->level);
        clusters.back().space = false; // a space with a mark does not hang
      }
      clusters.back().advance += g.advance;
      if (invisible(g.code))
        check(!g.glyph && g.advance == 0);
      const bool softHyphen = g.length == 2 && static_cast<std::uint8_t>(text[g.offset]) == 0xC2 &&
                              static_cast<std::uint8_t>(text[g.offset + 1]) == 0xAD;
      if (softHyphen && g.glyph)
        check(wraps && g.offset + g.length == line.textEnd && (g.code == 0x2010 || g.code == '-'));
      drawn += g.glyph && g.glyph->width > 0 && g.glyph->height > 0;
    }
    check(at == line.textEnd);
    // The spaces that end the line hang; the rest is its text, as wide as the
    // line says. On the screen the clusters that take room abut.
    std::size_t inText = clusters.size();
    while (inText > 0 && clusters[inText - 1].space)
      --inText;
    double visible = 0;
    for (std::size_t c = 0; c < inText; ++c)
      visible += clusters[c].advance;
    if (visible < 1e6)
      check(static_cast<float>(visible) == line.width);
    std::vector<Cluster> shown;
    for (const Cluster& c : clusters) {
      if (c.advance > 0)
        shown.push_back(c);
    }
    std::sort(shown.begin(), shown.end(),
              [](const Cluster& a, const Cluster& b) { return a.left < b.left; });
    for (std::size_t c = 1; c < shown.size(); ++c) {
      // Exactly, where floats hold every texel.
      const double end = shown[c - 1].left + shown[c - 1].advance;
      if (std::abs(shown[c - 1].left) < 1e6 && std::abs(end) < 1e6)
        check(shown[c].left == static_cast<float>(end));
    }
    if (wrapping && line.width > options.maxWidth)
      check(std::count_if(clusters.begin(), clusters.begin() + static_cast<std::ptrdiff_t>(inText),
                          [](const Cluster& c) { return c.advance > 0; }) <= 1);
    next = line.end;
    nextGlyph += static_cast<std::size_t>(line.glyphCount);
  }
  check(next == length && nextGlyph == glyphs.size());

  // The fuzz font's glyphs are 1 x 1 texels at the point they are drawn from.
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

// Every caret (before each cluster, and at the end of each line that does
// not wrap) that can be told from the others comes back from its pen
// position: one whose line has a baseline of its own (a tiny line spacing
// sets lines on one baseline) and whose x no other caret of its line shares.
// Every offset has a pen position on its line.
void checkCarets(const TxfLayout& layout) {
  for (int offset = -1; offset <= layout.length() + 1; ++offset) {
    const int k = txfLayoutLineAt(layout, offset);
    check(k >= 0 && k < static_cast<int>(layout.lines().size()));
    const TxfPoint pen = txfLayoutPenAt(layout, offset);
    check(pen.y == layout.lines()[static_cast<std::size_t>(k)].baseline && std::isfinite(pen.x));
  }
  std::map<float, int> linesOnBaseline;
  for (const TxfLayoutLine& line : layout.lines())
    ++linesOnBaseline[line.baseline];
  for (std::size_t k = 0; k < layout.lines().size(); ++k) {
    const TxfLayoutLine& line = layout.lines()[k];
    if (linesOnBaseline[line.baseline] > 1)
      continue;
    std::vector<int> carets;
    for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      if (layout.glyphs()[static_cast<std::size_t>(i)].length > 0)
        carets.push_back(layout.glyphs()[static_cast<std::size_t>(i)].offset);
    }
    if (k + 1 == layout.lines().size() || line.textEnd < line.end)
      carets.push_back(line.textEnd);
    std::map<float, int> sharing;
    for (const int offset : carets)
      ++sharing[txfLayoutPenAt(layout, offset).x];
    for (const int offset : carets) {
      const TxfPoint pen = txfLayoutPenAt(layout, offset);
      if (sharing[pen.x] == 1 && std::abs(pen.x) < 1e6)
        check(txfLayoutOffsetAt(layout, pen.x, pen.y) == offset);
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TxfFont* const drawsEverything = layoutFont(true);
  static TxfFont* const skipsSome = layoutFont(false);
  if (size < 4 || size > 1 << 16)
    return 0;
  const auto [options, used] = optionsFrom(data, size);
  // A copy of just the text's size, so a read past its end is caught.
  const std::vector<char> text(data + used, data + size);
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
