// Small fonts made in memory for the layout tests, and what every layout
// must hold to.
#pragma once

#include "txf/txf_layout.h"
#include "txf_fixture.h"

#include <string>
#include <vector>

namespace txf_layout_fixture {

using txf_fixture::FontPtr;
using txf_fixture::Glyph;

// A glyph of `code`; where it lies in the atlas is left to gridFont.
inline Glyph glyph(int code, int advance = 10, int width = 8, int height = 8, int xOffset = 1,
                   int yOffset = 0) {
  return {code, width, height, xOffset, yOffset, advance, 0, 0};
}

// The glyphs in 16 x 16 cells of a 256 x 256 atlas, in the order given;
// ascent 10, descent 3.
inline FontPtr gridFont(std::vector<Glyph> glyphs, std::vector<std::uint8_t> image = {}) {
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    glyphs[i].x = static_cast<int>(i % 16) * 16;
    glyphs[i].y = static_cast<int>(i / 16) * 16;
  }
  txf_fixture::FontFile file = txf_fixture::fontWith(glyphs, 256, 256);
  file.image = std::move(image);
  const std::vector<std::uint8_t> bytes = file.bytes();
  return FontPtr(readTxfMemory(bytes.data(), bytes.size()));
}

inline TxfLayout layOut(const TxfFont& font, const std::string& text,
                        TxfLayoutOptions options = {}) {
  return layOutTxfText(&font, text.data(), static_cast<int>(text.size()), options);
}

inline TxfLayoutOptions wrappedAt(GLfloat width, TxfAlign align = TxfAlign::left) {
  TxfLayoutOptions options;
  options.maxWidth = width;
  options.align = align;
  return options;
}

// What every layout holds to: lines that follow one another over the whole
// text, clusters in text order inside their lines' text, each on its line's
// baseline, any further glyphs of a cluster after its first.
inline void expectWellFormed(const TxfLayout& layout) {
  ASSERT_FALSE(layout.lines().empty());
  int next = 0, nextGlyph = 0;
  for (const TxfLayoutLine& line : layout.lines()) {
    EXPECT_EQ(line.begin, next);
    EXPECT_LE(line.begin, line.textEnd);
    EXPECT_LE(line.textEnd, line.end);
    EXPECT_EQ(line.firstGlyph, nextGlyph);
    int at = line.begin, cluster = -1;
    for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      const TxfLayoutGlyph& g = layout.glyphs()[static_cast<std::size_t>(i)];
      if (g.length == 0) { // a further glyph of the cluster before
        EXPECT_EQ(g.offset, cluster) << "glyph " << i;
        continue;
      }
      EXPECT_EQ(g.offset, at) << "glyph " << i;
      EXPECT_EQ(g.y, line.baseline) << "glyph " << i;
      cluster = g.offset;
      at = g.offset + g.length;
    }
    EXPECT_EQ(at, line.textEnd);
    next = line.end;
    nextGlyph = line.firstGlyph + line.glyphCount;
  }
  EXPECT_EQ(next, layout.length());
  EXPECT_EQ(nextGlyph, static_cast<int>(layout.glyphs().size()));
}

// Each line's text, hanging spaces included, line breaks not.
inline std::vector<std::string> lineTexts(const TxfLayout& layout, const std::string& text) {
  std::vector<std::string> texts;
  for (const TxfLayoutLine& line : layout.lines())
    texts.push_back(text.substr(static_cast<std::size_t>(line.begin),
                                static_cast<std::size_t>(line.textEnd - line.begin)));
  return texts;
}

inline std::vector<GLfloat> lineWidths(const TxfLayout& layout) {
  std::vector<GLfloat> widths;
  for (const TxfLayoutLine& line : layout.lines())
    widths.push_back(line.width);
  return widths;
}

inline const TxfGlyph* recordOf(const TxfFont& font, int code) {
  for (int i = 0; i < font.glyphCount; ++i) {
    if (font.glyphs[i].code == code)
      return &font.glyphs[i];
  }
  return nullptr;
}

} // namespace txf_layout_fixture
