/*
 * Turns a TXF font into a table of glyph quads indexed by character code and a chain of texture
 * levels, and lays text out with that table. The table and the levels are built independently and
 * own their data, so neither needs the font afterwards. The layout walk keeps no state but the
 * caller's pen, and leaves the drawing itself to a callback.
 */
#include "plib/fnt_glyphs.h"

#include <algorithm>

namespace webfnt {

std::array<Glyph, 256> glyphsOf(const TxfFont& font) {
  std::array<Glyph, 256> glyphs{};
  const float w = static_cast<float>(font.imageWidth), h = static_cast<float>(font.imageHeight);
  // Guards the divisions below against an ascent of zero. With an ascent of 20, an advance of 12
  // becomes a width of 0.6.
  const float height = font.ascent > 0 ? static_cast<float>(font.ascent) : 1.0f;
  for (int i = 0; i < font.glyphCount; ++i) {
    const TxfGlyph& g = font.glyphs[i];
    // A larger code would index past the table. If a code occurs twice, the later glyph wins.
    if (g.code > 255)
      continue;
    Glyph& out = glyphs[g.code];
    out.exists = true;
    out.width = static_cast<float>(g.advance) / height;
    out.tLeft = (static_cast<float>(g.x) + 0.5f) / w;
    out.tRight = (static_cast<float>(g.x + g.width) + 0.5f) / w;
    out.tBottom = (static_cast<float>(g.y) + 0.5f) / h;
    out.tTop = (static_cast<float>(g.y + g.height) + 0.5f) / h;
    out.vLeft = static_cast<float>(g.xOffset) / height;
    out.vRight = static_cast<float>(g.xOffset + g.width) / height;
    out.vBottom = static_cast<float>(g.yOffset) / height;
    out.vTop = static_cast<float>(g.yOffset + g.height) / height;
  }
  return glyphs;
}

void walkText(const std::array<Glyph, 256>& glyphs, float pen[3], float pointSize, const char* text,
              const std::function<void(const Glyph&, const float* pen)>& draw) {
  if (!text)
    return;
  const float startX = pen[0];
  for (const char* c = text; *c != '\0'; ++c) {
    // Where char is signed, bytes from 128 up would otherwise be negative indices.
    const auto code = static_cast<unsigned char>(*c);
    if (code == '\n') {
      pen[0] = startX;
      pen[1] -= pointSize;
      continue;
    }
    if (code == ' ') {
      pen[0] += pointSize * spaceWidth;
      continue;
    }
    const Glyph& g = glyphs[code];
    if (!g.exists)
      continue;
    draw(g, pen);
    // At point size 10 a glyph 0.6 wide moves the pen by 10 * (0.6 + 0.1) = 7.
    pen[0] += pointSize * (g.width + gap);
  }
}

std::vector<Level> textureLevels(const TxfFont& font) {
  std::vector<Level> levels;
  if (!font.image || font.imageWidth < 1 || font.imageHeight < 1)
    return levels;
  Level level{font.imageWidth, font.imageHeight, {}};
  const std::size_t texels = static_cast<std::size_t>(level.width) * level.height;
  level.texels.resize(texels * 2);
  for (std::size_t i = 0; i < texels; ++i) {
    // With two bytes to a texel, the first of each pair is used.
    const std::uint8_t v = font.imageTexelBytes == 2 ? font.image[2 * i] : font.image[i];
    level.texels[2 * i] = level.texels[2 * i + 1] = v;
  }
  levels.push_back(level);
  // An 8 x 2 image is followed by 4 x 1, 2 x 1 and 1 x 1.
  while (level.width > 1 || level.height > 1) {
    Level next{std::max(1, level.width / 2), std::max(1, level.height / 2), {}};
    next.texels.resize(static_cast<std::size_t>(next.width) * next.height * 2);
    for (int y = 0; y < next.height; ++y)
      for (int x = 0; x < next.width; ++x)
        for (int k = 0; k < 2; ++k) {
          // Once one side is down to 1, the second sample would lie outside; clamping counts the
          // edge texel twice instead.
          auto at = [&](int px, int py) {
            px = std::min(px, level.width - 1);
            py = std::min(py, level.height - 1);
            return level.texels[(static_cast<std::size_t>(py) * level.width + px) * 2 + k];
          };
          const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                          at(2 * x + 1, 2 * y + 1);
          next.texels[(static_cast<std::size_t>(y) * next.width + x) * 2 + k] =
              static_cast<std::uint8_t>(sum / 4);
        }
    levels.push_back(next);
    // `level` is the source of the next round, so it is replaced only after `next` has been copied
    // into the list.
    level = std::move(next);
  }
  return levels;
}

} // namespace webfnt
