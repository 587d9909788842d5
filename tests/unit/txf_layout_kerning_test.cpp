// Kerning in layouts: pairs stand where HarfBuzz's shaping of the face puts
// them, within a texel, in fonts made at run time and in mktxf's; widths,
// wrapping, alignment, carets and hit tests follow; nothing is kerned across a
// line's end, with the option off, or by the calls that never kern. And
// layouts of a font that grows add the glyphs they meet, in the forms the
// shaping asks for.
#include "harfbuzz_pairs.h"
#include "txf/txf_layout.h"
#include "txf/txf_make.h"
#include "txf_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace txf_fixture;

namespace {

const char* const dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FontPtr runTimeFont(int pixelSize, std::vector<TxfCodeRange> codes = {{32, 126}}) {
  TxfMakeOptions options;
  options.pixelSize = pixelSize;
  options.codes = std::move(codes);
  const TxfMakeResult made = makeTxfFont(dejaVuSans, options);
  EXPECT_TRUE(made.font) << made.failure;
  return FontPtr(made.font);
}

TxfLayout layOut(const TxfFont* font, const std::string& text, TxfLayoutOptions options = {}) {
  return layOutTxfText(font, text.data(), static_cast<int>(text.size()), options);
}

TxfLayoutOptions unkerned() {
  TxfLayoutOptions options;
  options.kerning = false;
  return options;
}

} // namespace

#ifdef GLTOUR_MKTXF

TEST(TxfLayoutKerning, PairsStandWithinATexelOfHarfBuzzsShaping) {
  constexpr int size = 24;
  const FontPtr made = runTimeFont(size);
  const FontPtr baked = make("--size 24 " + std::string(dejaVuSans));
  ASSERT_TRUE(made && baked);
  HarfBuzzPairs shaper(dejaVuSans, size, true);
  int kerned = 0;
  for (int first = 33; first < 127; ++first)
    for (int second = 33; second < 127; ++second) {
      int position = 0, advance = 0;
      if (!shaper.pair(first, second, position, advance) || std::abs(position - advance) < 64)
        continue; // pairs HarfBuzz kerns by a texel or more
      ++kerned;
      const char text[] = {char(first), char(second)};
      for (const TxfFont* font : {made.get(), baked.get()}) {
        const TxfLayout layout = layOut(font, std::string(text, 2));
        ASSERT_EQ(layout.glyphs().size(), 2u);
        EXPECT_LE(std::abs(64 * layout.glyphs()[1].x - position), 64)
            << text[0] << text[1] << ": at " << layout.glyphs()[1].x << " for " << position / 64.0;
        // The same pair unkerned stands at the first glyph's own advance.
        const TxfLayout plain = layOut(font, std::string(text, 2), unkerned());
        EXPECT_EQ(plain.glyphs()[1].x,
                  font->glyphs[plain.glyphs()[0].glyph - font->glyphs].advance);
      }
    }
  EXPECT_GT(kerned, 50);
}

#endif

TEST(TxfLayoutKerning, WidthsWrapsAlignmentAndCaretsFollowTheKerning) {
  const FontPtr font = runTimeFont(24);
  ASSERT_TRUE(font);
  const int kern = txfKerning(font.get(), 'A', 'V');
  ASSERT_LT(kern, 0);
  const std::string text = "AVAVAV";
  const TxfLayout kernedLine = layOut(font.get(), text);
  const TxfLayout plainLine = layOut(font.get(), text, unkerned());
  const GLfloat a = plainLine.glyphs()[1].x, v = plainLine.glyphs()[2].x - a;
  // Five pairs, "AV" three times and "VA" twice.
  const int vaKern = txfKerning(font.get(), 'V', 'A');
  EXPECT_EQ(kernedLine.lines()[0].width, plainLine.lines()[0].width + 3 * kern + 2 * vaKern);
  EXPECT_EQ(kernedLine.glyphs()[1].x, a + kern);
  EXPECT_EQ(kernedLine.glyphs()[1].advance, v + vaKern);

  // A width the kerned line fits and the unkerned one does not.
  TxfLayoutOptions tight;
  tight.maxWidth = kernedLine.lines()[0].width;
  EXPECT_EQ(layOut(font.get(), text, tight).lines().size(), 1u);
  tight.kerning = false;
  EXPECT_EQ(layOut(font.get(), text, tight).lines().size(), 2u);

  // Right-aligned in a box 200 wide, the kerned line starts further right.
  TxfLayoutOptions right;
  right.maxWidth = 200;
  right.align = TxfAlign::right;
  const TxfLayout aligned = layOut(font.get(), text, right);
  EXPECT_EQ(aligned.lines()[0].x, std::floor(200 - kernedLine.lines()[0].width));
  // Carets stand where the glyphs do, and hit tests find them there.
  for (int offset = 0; offset <= 6; ++offset) {
    const TxfPoint pen = txfLayoutPenAt(kernedLine, offset);
    EXPECT_EQ(pen.x, offset < 6 ? kernedLine.glyphs()[std::size_t(offset)].x
                                : kernedLine.lines()[0].width);
    EXPECT_EQ(txfLayoutOffsetAt(kernedLine, pen.x, 0), offset);
  }

  // A pair the line breaks between keeps no kerning: "AV" wrapped to the
  // width of "A" puts each on a line of its own, the first as wide as "A".
  TxfLayoutOptions narrow;
  narrow.maxWidth = a;
  const TxfLayout split = layOut(font.get(), "AV", narrow);
  ASSERT_EQ(split.lines().size(), 2u);
  EXPECT_EQ(split.lines()[0].width, a);
  EXPECT_EQ(split.glyphs()[0].advance, a);
  EXPECT_EQ(txfLayoutPenAt(split, 1).x, 0);
  // Nor at a space the line wraps at: "AV AV" wrapped between the words.
  narrow.maxWidth = a + kern + v + 1;
  const TxfLayout words = layOut(font.get(), "AV AV", narrow);
  ASSERT_EQ(words.lines().size(), 2u);
  EXPECT_EQ(words.lines()[0].width, a + kern + v);
  EXPECT_EQ(words.glyphs()[3].x, 0);

  // The calls that never kern, don't.
  int measured = 0;
  measureTxfUtf8Text(font.get(), text.data(), int(text.size()), &measured, nullptr, nullptr);
  EXPECT_EQ(measured, plainLine.lines()[0].width);
  measureTxfText(font.get(), text.data(), int(text.size()), &measured, nullptr, nullptr);
  EXPECT_EQ(measured, plainLine.lines()[0].width);
}

TEST(TxfLayoutKerning, ALayoutAddsTheGlyphsItMeetsInTheFormsItDrawsThem) {
  const FontPtr font = runTimeFont(24, {});
  ASSERT_TRUE(font);
  const struct {
    const char* text;
    std::vector<int> codes; // the codes drawn, each with a glyph of its own
  } cases[] = {
      {"Grüße", {'G', 'r', 0xFC, 0xDF, 'e'}},
      {"Καλημέρα", {0x39A, 0x3B1, 0x3BB, 0x3B7, 0x3BC, 0x3AD, 0x3C1, 0x3B1}},
      {"日本", {0x65E5, 0x672C}},              // from the fallback face
      {"cafe\xCC\x81", {'c', 'a', 'f', 0xE9}}, // "e" and U+0301 drawn as the composed é
      // Arabic in its joining forms, final to initial from the left: the
      // presentation forms the shaping asks for, not the letters in the text.
      {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", {0xFEE1, 0xFEFC, 0xFEB3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TxfLayout layout = layOut(font.get(), c.text);
    std::vector<std::pair<GLfloat, int>> drawn;
    for (const TxfLayoutGlyph& g : layout.glyphs()) {
      if (!g.glyph)
        continue;
      EXPECT_EQ(g.glyph->code, g.code) << "U+" << std::hex << g.code << " drawn as a replacement";
      drawn.push_back({g.x, g.code});
    }
    std::sort(drawn.begin(), drawn.end()); // left to right on the screen
    std::vector<int> codes;
    for (const auto& [x, code] : drawn)
      codes.push_back(code);
    EXPECT_EQ(codes, c.codes);
  }
  // A form the shaping adds while the text is laid out kerns with its
  // neighbour in the same layout: "Y" + U+0301 is drawn as the composed Ý,
  // which the text itself does not hold, kerned towards the "A" after it.
  const FontPtr fresh = runTimeFont(24, {});
  const TxfLayout composed = layOut(fresh.get(), "Y\xCC\x81"
                                                 "A");
  ASSERT_EQ(composed.glyphs().size(), 2u);
  EXPECT_EQ(composed.glyphs()[0].code, 0xDD);
  const int kern = txfKerning(fresh.get(), 0xDD, 'A');
  EXPECT_LT(kern, 0);
  EXPECT_EQ(composed.glyphs()[1].x, composed.glyphs()[0].glyph->advance + kern);

  // The font grew by what the layouts drew, and stops growing when told.
  const int count = font->glyphCount;
  stopTxfFontGrowth(font.get());
  const TxfLayout after = layOut(font.get(), "Ωж");
  EXPECT_EQ(font->glyphCount, count);
  for (const TxfLayoutGlyph& g : after.glyphs())
    EXPECT_EQ(g.glyph ? g.glyph->code : 0, 0xFFFD);
}
