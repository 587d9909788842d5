// Edge fidelity of magnified texture fonts. The glyphs of a 15 px font are
// drawn 8 times enlarged through the TXF library's texture, with the linear
// magnification and the alpha test at 0.5 of the cube and the rotating text,
// and compared as sets of pixels with the same glyphs as FreeType renders them
// at 120 px. A distance-field font must follow the outline far more closely
// than a coverage font of the same size.
#include "glyph_fidelity.h"

#include <cstdio>
#include <cstring>

using namespace txf_fixture;
using namespace glyph_fidelity;

#ifdef GLTOUR_MKTXF

namespace {

constexpr int defaultSpread = 8; // mktxf's, without --spread

// Mean fidelity of the font's glyphs cut by the fixed-function alpha test.
double alphaTestedFidelity(TxfFont& font, const LargeGlyphs& large) {
  return meanFidelity(large, [&](int code) { return alphaTestedGlyph(font, code); });
}

const TxfGlyph& glyphOf(const TxfFont& font, int code) {
  return font.glyphs[findTxfQuad(&font, code) - font.quads];
}

std::uint8_t texel(const TxfFont& font, const TxfGlyph& glyph, int column, int row) {
  return font.image[static_cast<std::size_t>(glyph.y + row) * font.imageWidth + glyph.x + column];
}

// `text` magnified in black on white, saved as a PNG at `path`.
void savePicture(TxfFont& font, const char* text, const std::string& path) {
  prepareAlphaTested(font, harness::colours::white);
  glColor3f(0, 0, 0);
  int width = 0, ascent = 0, descent = 0;
  const int length = static_cast<int>(std::strlen(text));
  measureTxfText(&font, text, length, &width, &ascent, &descent);
  drawTxfText(&font, text, length);
  const int left = originX - magnification, bottom = originY - descent * magnification;
  const int pictureWidth = (width + 2) * magnification, height = (ascent + descent) * magnification;
  std::vector<GLubyte> rgb(static_cast<std::size_t>(pictureWidth) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(left, bottom, pictureWidth, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::vector<harness::Rgb> pixels;
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < pictureWidth; ++x) {
      const GLubyte* p = &rgb[(static_cast<std::size_t>(y) * pictureWidth + x) * 3];
      pixels.push_back({p[0], p[1], p[2]});
    }
  EXPECT_TRUE(harness::Image(pictureWidth, height, pixels).savePng(path)) << path;
}

} // namespace

TEST(TxfDistanceField, MagnifiedEdgesFollowTheOutline) {
  const LargeGlyphs large;
  ASSERT_TRUE(large.ok()) << fontPath;
  const FontPtr coverage = makeFont("", "coverage.txf");
  const FontPtr field = makeFont("--distance-field", "distance-field.txf");
  ASSERT_TRUE(coverage && field);
  const double coverageFidelity = alphaTestedFidelity(*coverage, large);
  const double fieldFidelity = alphaTestedFidelity(*field, large);
  std::printf("mean intersection over union at %dx: coverage %.3f, distance field %.3f\n",
              magnification, coverageFidelity, fieldFidelity);
  EXPECT_GE(fieldFidelity, 0.90);
  EXPECT_GE(fieldFidelity - coverageFidelity, 0.10);

  // What was measured, to look at: left in the test's directory.
  savePicture(*coverage, "Rag", writeFile("coverage.png", {}));
  savePicture(*field, "Rag", writeFile("distance-field.png", {}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfDistanceField, DefaultSpreadMeasuresBest) {
  const LargeGlyphs large;
  ASSERT_TRUE(large.ok()) << fontPath;
  const FontPtr byDefault = makeFont("--distance-field", "default.txf");
  ASSERT_TRUE(byDefault);
  const double chosen = alphaTestedFidelity(*byDefault, large);
  for (const int spread : {2, 4, 16}) {
    SCOPED_TRACE(spread);
    const FontPtr other =
        makeFont("--distance-field --spread " + std::to_string(spread), "other.txf");
    ASSERT_TRUE(other);
    const double fidelity = alphaTestedFidelity(*other, large);
    std::printf("spread %d: %.3f (default: %.3f)\n", spread, fidelity, chosen);
    EXPECT_GE(chosen, fidelity - 0.003);
  }
}

// Each texel holds the distance from its centre to the outline: the sign
// tells inside from outside as the large rendering does, and across a straight
// edge the value changes by 128 / spread a texel, out to the spread.
TEST(TxfDistanceField, TexelsHoldSignedDistances) {
  const LargeGlyphs large;
  ASSERT_TRUE(large.ok()) << fontPath;
  const struct {
    const char* options;
    int spread;
  } cases[] = {{"--distance-field", defaultSpread}, {"--distance-field --spread 3", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const FontPtr font = makeFont(c.options, "field.txf");
    ASSERT_TRUE(font);
    const int step = 128 / c.spread;
    int wrongSide = 0, clearTexels = 0;
    for (int code = 33; code <= 126; ++code) {
      const TxfGlyph& glyph = glyphOf(*font, code);
      const PixelSet reference = large.glyph(code);
      for (int r = 0; r < glyph.height; ++r)
        for (int col = 0; col < glyph.width; ++col) {
          const int value = texel(*font, glyph, col, r);
          if (std::abs(value - 128) < step / 2)
            continue; // within half a texel of the outline
          ++clearTexels;
          const int x = originX + (glyph.xOffset + col) * magnification + magnification / 2;
          const int y = originY + (glyph.yOffset + r) * magnification + magnification / 2;
          wrongSide += (value >= 128) != reference.in[static_cast<std::size_t>(y) * canvasSize + x];
        }
    }
    EXPECT_GT(clearTexels, 5000);
    EXPECT_EQ(wrongSide, 0);

    // 'l' is one upright stem: along its middle row the values rise by a step
    // a texel from far outside to the left edge of the stem.
    const TxfGlyph& l = glyphOf(*font, 'l');
    std::vector<int> row;
    for (int col = 0; col < l.width; ++col)
      row.push_back(texel(*font, l, col, l.height / 2));
    const int inside = static_cast<int>(
        std::find_if(row.begin(), row.end(), [](int v) { return v >= 128; }) - row.begin());
    ASSERT_GE(inside, c.spread) << ::testing::PrintToString(row);
    for (int col = inside - c.spread + 1; col < inside; ++col)
      EXPECT_NEAR(row[col] - row[col - 1], step, 1) << col << " " << ::testing::PrintToString(row);
    EXPECT_LE(row[0], step); // the rectangle leaves the field room to fall off
  }
}

// The fields' glyphs stand where the coverage glyphs stand, with the same
// advances, inside rectangles grown by the spread on every side.
TEST(TxfDistanceField, GlyphsKeepTheirPlaceOnTheBaseline) {
  const FontPtr coverage = makeFont("", "coverage.txf");
  const FontPtr field = makeFont("--distance-field", "field.txf");
  ASSERT_TRUE(coverage && field);
  EXPECT_EQ(field->ascent, coverage->ascent);
  EXPECT_EQ(field->descent, coverage->descent);
  EXPECT_EQ(field->glyphCount, coverage->glyphCount);
  // Rows and columns of texels at 128 or more, from the pen position.
  struct Box {
    int left = 1000, right = -1000, bottom = 1000, top = -1000;
  };
  auto ink = [](const TxfFont& font, const TxfGlyph& glyph) {
    Box box;
    for (int r = 0; r < glyph.height; ++r)
      for (int c = 0; c < glyph.width; ++c)
        if (texel(font, glyph, c, r) >= 128) {
          box.left = std::min(box.left, glyph.xOffset + c);
          box.right = std::max(box.right, glyph.xOffset + c);
          box.bottom = std::min(box.bottom, glyph.yOffset + r);
          box.top = std::max(box.top, glyph.yOffset + r);
        }
    return box;
  };
  for (int code = 32; code <= 126; ++code) {
    SCOPED_TRACE(code);
    const TxfGlyph& c = glyphOf(*coverage, code);
    const TxfGlyph& f = glyphOf(*field, code);
    EXPECT_EQ(f.advance, c.advance);
    if (code == ' ') {
      EXPECT_EQ(f.width * f.height, 0);
      continue;
    }
    const Box a = ink(*coverage, c), b = ink(*field, f);
    EXPECT_NEAR(b.left - f.xOffset, defaultSpread, 1);
    EXPECT_NEAR(f.xOffset + f.width - 1 - b.right, defaultSpread, 1);
    EXPECT_NEAR(b.bottom - f.yOffset, defaultSpread, 1);
    EXPECT_NEAR(f.yOffset + f.height - 1 - b.top, defaultSpread, 1);
    EXPECT_NEAR(b.left, a.left, 1);
    EXPECT_NEAR(b.right, a.right, 1);
    EXPECT_NEAR(b.bottom, a.bottom, 1);
    EXPECT_NEAR(b.top, a.top, 1);
  }
}

#endif
