// mktxf from font to file and back through readTxfFile, and its F0 output.
#include "txf_fixture.h"

#include <cstring>

using namespace txf_fixture;

#ifdef GLTOUR_MKTXF

namespace {

std::string outputPath(const std::string& name) {
  return writeFile(name, {});
}

bool hasInk(const TxfFont& font, const TxfGlyph& glyph) {
  for (int r = glyph.y; r < glyph.y + glyph.height; ++r)
    for (int c = glyph.x; c < glyph.x + glyph.width; ++c)
      if (font.image[r * font.imageWidth + c] != 0)
        return true;
  return false;
}

// Texels set outside every glyph rectangle.
int strayTexels(const TxfFont& font) {
  std::vector<bool> inside(static_cast<std::size_t>(font.imageWidth) * font.imageHeight);
  for (int i = 0; i < font.glyphCount; ++i) {
    const TxfGlyph& g = font.glyphs[i];
    for (int r = g.y; r < g.y + g.height; ++r)
      for (int c = g.x; c < g.x + g.width; ++c)
        inside[r * font.imageWidth + c] = true;
  }
  int stray = 0;
  for (std::size_t i = 0; i < inside.size(); ++i)
    stray += !inside[i] && font.image[i] != 0;
  return stray;
}

bool isPowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

TEST(MktxfRoundTrip, PrintableAsciiComesBackWithTrueMetrics) {
  const FontPtr font = make("--size 24 'DejaVu Sans'");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->glyphCount, 95);
  EXPECT_EQ(font->lowestCode, 32);
  EXPECT_EQ(font->codeSpan, 95);
  EXPECT_TRUE(isPowerOfTwo(font->imageWidth) && isPowerOfTwo(font->imageHeight));
  // DejaVu Sans: ascender 0.928 em, descender 0.236 em.
  EXPECT_NEAR(font->ascent, 23, 1);
  EXPECT_NEAR(font->descent, 6, 1);
  for (int code = 32; code <= 126; ++code) {
    SCOPED_TRACE(code);
    const TxfGlyphQuad* quad = font->quadByCode[code - 32];
    ASSERT_NE(quad, nullptr);
    const TxfGlyph& glyph = font->glyphs[quad - font->quads];
    EXPECT_EQ(glyph.code, code);
    EXPECT_GT(glyph.advance, 0);
    EXPECT_LE(glyph.advance, 24);
    EXPECT_LE(glyph.yOffset + glyph.height, font->ascent + 1);
    EXPECT_GE(glyph.yOffset, -font->descent - 1);
    EXPECT_LE(glyph.x + glyph.width, font->imageWidth);
    EXPECT_LE(glyph.y + glyph.height, font->imageHeight);
    EXPECT_EQ(hasInk(*font, glyph), code != ' ');
  }
  EXPECT_EQ(strayTexels(*font), 0);
  // The atlas is upright with row 0 at the bottom: the top of 'T' is its bar,
  // wider in ink than its bottom row.
  const TxfGlyph& t = font->glyphs[font->quadByCode['T' - 32] - font->quads];
  auto inkInRow = [&](int row) {
    int n = 0;
    for (int c = t.x; c < t.x + t.width; ++c)
      n += font->image[row * font->imageWidth + c] > 128;
    return n;
  };
  EXPECT_GT(inkInRow(t.y + t.height - 1), 3 * inkInRow(t.y));
}

TEST(MktxfRoundTrip, ByteOrdersAndBitmapHoldTheSameGlyphs) {
  const FontPtr bytes = make("--size 20 'Liberation Serif'", "bytes.txf");
  const FontPtr swapped = make("--size 20 --byte-order swapped 'Liberation Serif'", "swapped.txf");
  const FontPtr bitmap =
      make("--size 20 --image bitmap --threshold 100 'Liberation Serif'", "bitmap.txf");
  ASSERT_TRUE(bytes && swapped && bitmap);
  const std::size_t texels = static_cast<std::size_t>(bytes->imageWidth) * bytes->imageHeight;
  EXPECT_EQ(std::memcmp(bytes->glyphs, swapped->glyphs, 95 * sizeof(TxfGlyph)), 0);
  EXPECT_EQ(std::memcmp(bytes->image, swapped->image, texels), 0);
  EXPECT_EQ(std::memcmp(bytes->glyphs, bitmap->glyphs, 95 * sizeof(TxfGlyph)), 0);
  int mismatches = 0;
  for (std::size_t i = 0; i < texels; ++i)
    mismatches += bitmap->image[i] != (bytes->image[i] >= 100 ? 255 : 0);
  EXPECT_EQ(mismatches, 0);
}

TEST(MktxfRoundTrip, RangesFileFontsAndMissingCharacters) {
  // By path, with a range, a single hex code and a code the font lacks.
  const std::string path = outputPath("ranges.txf");
  const ToolRun run = mktxf("--chars 65-67,0x3B1,0xE000 --gap 0 "
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf " +
                            path);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("4 glyphs"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("missing characters: 1 (U+E000)"), std::string::npos) << run.output;
  const FontPtr font(readTxfFile(path.c_str()));
  ASSERT_TRUE(font) << txfLoadFailure;
  EXPECT_EQ(font->lowestCode, 65);
  EXPECT_EQ(font->codeSpan, 0x3B1 - 65 + 1);
  for (int code : {65, 66, 67, 0x3B1})
    EXPECT_NE(findTxfQuad(font.get(), code), nullptr);

  // A fixed atlas size, not a power of two.
  const FontPtr fixed = make("--atlas 200x60 --size 12 'Liberation Mono'");
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->imageWidth, 200);
  EXPECT_EQ(fixed->imageHeight, 60);
}

// The fonts mktxf made before it was built on the library's make layer, up to
// the end of their images (or, for F0, whole): made again with the same
// options, their bytes must not change. The hashes (FNV-1a, 64 bits) are of
// fonts rendered from Debian bookworm's DejaVu and Liberation fonts by its
// FreeType 2.12 (the faces of fonts-dejavu-core and fonts-liberation2 alone,
// which scripts/deps.sh installs); another FreeType or another version of the
// fonts renders other texels, and these must be made again from a mktxf known
// to be right.
TEST(MktxfRoundTrip, TheFontsBeforeTheMakeLayerComeOutByteForByte) {
  const struct {
    const char* options;
    const char* file;
    std::size_t size;
    std::uint64_t hash;
  } cases[] = {
      {"--size 24 'DejaVu Sans'", "a.txf", 33940, 0x720e9241d0ff038d},
      {"--size 20 --distance-field --spread 6 'Liberation Serif'", "b.txf", 132244,
       0xa0663d7b398b1cc3},
      {"--size 16 --image bitmap --threshold 100 --byte-order swapped 'Liberation Mono'", "c.txf",
       3220, 0x661338cfe227fcb9},
      {"--size 12 --chars 65-67,0x3B1,0x416,0xE000 --gap 0 --atlas 128x64 "
       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
       "d.txf", 8284, 0x266307c624113966},
      {"--format f0 --size 16 --chars 72,101,108,111 'Liberation Sans'", "e.f0", 2096,
       0x049d1ea0381763a7},
      {"--size 24 --chars 32-126,0xA0-0x17F,0x370-0x3FF,0x400-0x4FF,0x2000-0x206F,0x20AC,0xFFFD "
       "'DejaVu Sans'",
       "f.txf", 272004, 0x8a6e83be96bffa1a},
      {"--size 48 --distance-field 'DejaVu Sans:bold'", "g.txf", 263316, 0x88a4c49013633b05},
      {"--size 30 'DejaVu Serif:bold'", "h.txf", 66708, 0x46ba95b8593d0e12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string path = outputPath(c.file);
    const ToolRun run = mktxf(std::string(c.options) + " " + path);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string bytes = harness::readFile(path);
    ASSERT_GE(bytes.size(), c.size);
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < c.size; ++i) {
      hash ^= static_cast<unsigned char>(bytes[i]);
      hash *= 0x100000001b3u;
    }
    EXPECT_EQ(hash, c.hash);
  }
}

TEST(MktxfRoundTrip, WritesF0WithADefaultGlyph) {
  const std::string path = outputPath("font.f0");
  const ToolRun run =
      mktxf("--format f0 --size 16 --chars 72,101,108,111 'Liberation Sans' " + path);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string file = harness::readFile(path);
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  ASSERT_GE(bytes.size(), 18u);
  auto u32 = [&](std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
  };
  auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
  EXPECT_EQ(bytes[0], 'F');
  EXPECT_EQ(bytes[1], '0');
  const int width = u32(2), height = u32(6), line = u32(10), count = u32(14);
  EXPECT_NEAR(line, 19, 1); // Liberation Sans: 0.905 em above, 0.212 em below
  ASSERT_EQ(count, 5);
  ASSERT_EQ(bytes.size(), 18u + 6 * count + static_cast<std::size_t>(width) * height);
  const std::uint8_t* texels = &bytes[18 + 6 * count];
  std::vector<int> codes;
  for (int i = 0; i < count; ++i) {
    const std::size_t record = 18 + 6 * i;
    const int cellWidth = bytes[record + 1], x = u16(record + 2), y = u16(record + 4);
    codes.push_back(bytes[record]);
    ASSERT_LE(x + cellWidth, width);
    ASSERT_LE(y + line, height);
    int ink = 0;
    for (int r = y; r < y + line; ++r)
      for (int c = x; c < x + cellWidth; ++c)
        ink += texels[r * width + c] != 0;
    EXPECT_GT(ink, 0) << bytes[record];
  }
  EXPECT_EQ(codes, (std::vector<int>{72, 101, 108, 111, 255}));
}

#endif
