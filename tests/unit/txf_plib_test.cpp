// PLIB's own TXF reader (fntTexFont) against ours, on the fonts the build
// makes (distance fields included) and on variants mktxf writes in the other
// byte order and as bitmaps.
#include "txf_fixture.h"

#include <cstdio>
#include <plib/fnt.h>

using namespace txf_fixture;

namespace {

const char* const builtFonts[] = {"Times-Roman.txf", "Courier.txf",         "arialfont.txf",
                                  "default.txf",     "Times-Roman-sdf.txf", "default-sdf.txf"};

// Every glyph PLIB reports agrees with our quad of the same code: the same
// texture rectangle, and positions and advance in one common scale (PLIB
// measures in units of its own choosing).
void expectSameGlyphs(const std::string& path) {
  SCOPED_TRACE(path);
  const FontPtr ours(readTxfFile(path.c_str()));
  ASSERT_TRUE(ours) << txfLoadFailure;
  fntTexFont plib;
  ASSERT_EQ(plib.load(path.c_str()), FNT_TRUE);

  float scale = 0;
  int compared = 0;
  for (int code = 1; code < 256; ++code) {
    const bool inRange = code >= ours->lowestCode && code < ours->lowestCode + ours->codeSpan;
    const TxfGlyphQuad* quad = inRange ? ours->quadByCode[code - ours->lowestCode] : nullptr;
    // PLIB leaves out glyphs with an empty rectangle (the blank) and spaces
    // by a width of its own.
    const bool drawable = quad && quad->corners[0].position[0] != quad->corners[2].position[0] &&
                          quad->corners[0].position[1] != quad->corners[2].position[1];
    const char c = static_cast<char>(code);
    EXPECT_EQ(plib.hasGlyph(c) != 0, drawable) << code;
    if (!drawable || !plib.hasGlyph(c))
      continue;
    float advance, left, right, bottom, top, x0, x1, y0, y1;
    ASSERT_TRUE(plib.getGlyph(c, &advance, &left, &right, &bottom, &top, &x0, &x1, &y0, &y1));
    const TxfGlyphCorner& lowerLeft = quad->corners[0];
    const TxfGlyphCorner& upperRight = quad->corners[2];
    EXPECT_NEAR(left, lowerLeft.texCoord[0], 1e-6) << code;
    EXPECT_NEAR(bottom, lowerLeft.texCoord[1], 1e-6) << code;
    EXPECT_NEAR(right, upperRight.texCoord[0], 1e-6) << code;
    EXPECT_NEAR(top, upperRight.texCoord[1], 1e-6) << code;
    if (scale == 0)
      scale = advance / quad->advance;
    EXPECT_NEAR(advance, quad->advance * scale, 1e-4) << code;
    EXPECT_NEAR(x0, lowerLeft.position[0] * scale, 1e-4) << code;
    EXPECT_NEAR(x1, upperRight.position[0] * scale, 1e-4) << code;
    EXPECT_NEAR(y0, lowerLeft.position[1] * scale, 1e-4) << code;
    EXPECT_NEAR(y1, upperRight.position[1] * scale, 1e-4) << code;
    ++compared;
  }
  EXPECT_GE(compared, 90); // printable ASCII less the blank
}

} // namespace

TEST(TxfPlib, ReadsTheBuiltFontsAsWeDo) {
  useGlWindow();
  for (const char* name : builtFonts)
    expectSameGlyphs(std::string(GLTOUR_FONT_DIR) + "/" + name);
}

#ifdef GLTOUR_MKTXF
TEST(TxfPlib, ReadsSwappedAndBitmapFontsAsWeDo) {
  useGlWindow();
  const std::string directory = harness::makeTestDirectory("txf/plib-variants");
  const struct {
    const char* name;
    const char* options;
  } variants[] = {{"swapped.txf", "--byte-order swapped"},
                  {"bitmap.txf", "--image bitmap"},
                  {"both.txf", "--image bitmap --byte-order swapped --size 20 --gap 1"}};
  for (const auto& variant : variants) {
    const std::string path = directory + "/" + variant.name;
    const std::string command = std::string(GLTOUR_MKTXF) + " " + variant.options +
                                " 'Liberation Sans' " + path + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    expectSameGlyphs(path);
  }
}
#endif
