// The text fonts the build makes: every character of their ranges that DejaVu
// Sans has, and no other, so that text in the languages of Europe, Hebrew and
// Arabic needs no replacement glyph, and what a font lacks shows as its U+FFFD.
#include "txf_fixture.h"

#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

using namespace txf_fixture;

namespace {

const char* const dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Latin-1, Latin Extended-A, the combining diacritical marks, Greek,
// Cyrillic, Hebrew, Arabic, general punctuation, the euro sign, the Hebrew and
// Arabic presentation forms and the replacement character, with printable
// ASCII.
constexpr std::pair<int, int> textRanges[] = {
    {32, 126},        {0xA0, 0xFF},     {0x100, 0x17F},   {0x300, 0x36F},   {0x370, 0x3FF},
    {0x400, 0x4FF},   {0x590, 0x5FF},   {0x600, 0x6FF},   {0x2000, 0x206F}, {0x20AC, 0x20AC},
    {0xFB1D, 0xFB4F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}, {0xFFFD, 0xFFFD}};

bool inTextRanges(int code) {
  for (const auto& [first, last] : textRanges)
    if (code >= first && code <= last)
      return true;
  return false;
}

bool hasGlyph(const TxfFont& font, int code) {
  return code >= font.lowestCode && code < font.lowestCode + font.codeSpan &&
         font.quadByCode[code - font.lowestCode] != nullptr;
}

} // namespace

TEST(TxfTextFonts, HoldEveryCharacterOfTheirRangesThatDejaVuSansHas) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(FT_New_Face(library, dejaVuSans, 0, &face), 0) << dejaVuSans;
  const struct {
    const char* file;
    int ascent; // the pixel size, near enough
    bool distanceField;
  } fonts[] = {{"text.txf", 23, false}, {"text-sdf.txf", 45, true}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.file);
    const FontPtr font(readTxfFile((std::string(GLTOUR_FONT_DIR) + "/" + f.file).c_str()));
    ASSERT_TRUE(font) << txfLoadFailure;
    EXPECT_EQ(font->ascent, f.ascent);
    int wanted = 0;
    std::vector<int> wrong;
    for (int code = 0; code <= 0xFFFF; ++code) {
      const bool expected = inTextRanges(code) && FT_Get_Char_Index(face, code) != 0;
      wanted += expected;
      if (hasGlyph(*font, code) != expected)
        wrong.push_back(code);
    }
    EXPECT_GT(wanted, 1400);
    EXPECT_EQ(font->glyphCount, wanted);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    // The middle of the 'l' stem: full coverage, or a distance field's value
    // a few texels inside the outline (128 on it).
    const TxfGlyph& l = font->glyphs[findTxfQuad(font.get(), 'l') - font->quads];
    const int middle = font->image[static_cast<std::size_t>(l.y + l.height / 2) * font->imageWidth +
                                   l.x + l.width / 2];
    if (f.distanceField) {
      EXPECT_GT(middle, 128);
      EXPECT_LT(middle, 255);
    } else {
      EXPECT_EQ(middle, 255);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
