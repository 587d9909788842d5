// Fonts made at run time: the font mktxf writes, saying what it is; failures
// as values that print nothing; kerning as HarfBuzz shapes the face; and the
// faces fontconfig falls back to for the codes a face lacks.
#include "harfbuzz_pairs.h"
#include "txf/txf_make.h"
#include "txf_fixture.h"

#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

using namespace txf_fixture;

namespace {

// Most tests here build a font in the process with makeTxfFont and hold it against an independent
// answer: the font that the fixture's make produces from the equivalent option string, the kerning
// HarfBuzz computes for the same face, or the bitmaps FreeType renders. The failure tests instead
// match the message and the size limit carried in the result. Raw font pointers from successful
// results go into FontPtr, which the comparisons then read through. The expected values depend on
// the installed fonts, so a machine with other fonts, or with these at other paths, fails without
// any change in the code.
const std::string dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string dejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const std::string wenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A font made with `options`, failing the test with the reason when there is none.
FontPtr madeFont(const char* name, const TxfMakeOptions& options) {
  TxfMakeResult made = makeTxfFont(name, options);
  // An ASSERT cannot be used in a function that returns a value, so a failure is recorded and a
  // null FontPtr still comes back. Test it before dereferencing.
  EXPECT_TRUE(made.font) << name << ": " << made.failure;
  return FontPtr(made.font);
}

// Options for a font that is made once, as mktxf makes it.
TxfMakeOptions fixed(int pixelSize) {
  TxfMakeOptions options;
  options.pixelSize = pixelSize;
  // With growth and fallback both off, the glyphs come from the named face alone and are settled
  // at creation, which a comparison with a baked font needs.
  options.grow = false;
  options.fallbackFaces = false;
  return options;
}

// Gives null both for a code outside lowestCode to lowestCode + codeSpan - 1 and for a code inside
// that span without a glyph. Quads and glyphs are parallel arrays, so a quad's position is its
// glyph's position: with lowestCode 65, code 67 reads quadByCode[2], and if that points at quads +
// 2 the result is glyphs[2].
const TxfGlyph* glyphOf(const TxfFont& font, int code) {
  const int index = code - font.lowestCode;
  if (index < 0 || index >= font.codeSpan || !font.quadByCode[index])
    return nullptr;
  return &font.glyphs[font.quadByCode[index] - font.quads];
}

} // namespace

TEST(TxfMake, IsTheFontMktxfWritesAndSaysWhatItIs) {
  const struct {
    std::string font;
    TxfMakeOptions options;
    // Must spell out the same settings as options; a setting changed in one and not in the other
    // makes the comparison fail.
    std::string mktxfOptions;
    const char* family;
    const char* style;
  } cases[] = {
      {"DejaVu Sans", fixed(24), "--size 24", "DejaVu Sans", "Book"},
      {"Liberation Serif",
       [] {
         TxfMakeOptions o = fixed(20);
         o.kind = TxfFontKind::distanceField;
         o.spread = 6;
         return o;
       }(),
       "--size 20 --distance-field --spread 6", "Liberation Serif", "Regular"},
      {dejaVuSans,
       [] {
         TxfMakeOptions o = fixed(12);
         // Ranges include both ends, so 65 to 67 is three characters, and a single code is a range
         // whose ends are equal.
         o.codes = {{65, 67}, {0x3B1, 0x3B1}};
         o.gap = 0;
         return o;
       }(),
       "--size 12 --chars 65-67,0x3B1 --gap 0", "DejaVu Sans", "Book"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mktxfOptions);
    const FontPtr made = madeFont(c.font.c_str(), c.options);
    const FontPtr baked = make(c.mktxfOptions + " '" + c.font + "'");
    ASSERT_TRUE(made && baked);
    EXPECT_EQ(made->imageWidth, baked->imageWidth);
    EXPECT_EQ(made->imageHeight, baked->imageHeight);
    EXPECT_EQ(made->ascent, baked->ascent);
    EXPECT_EQ(made->descent, baked->descent);
    EXPECT_EQ(made->lowestCode, baked->lowestCode);
    EXPECT_EQ(made->codeSpan, baked->codeSpan);
    // Stops the test on a mismatch, because this count sets how many bytes the memcmp calls below
    // read from both fonts.
    ASSERT_EQ(made->glyphCount, baked->glyphCount);
    const auto glyphs = static_cast<std::size_t>(made->glyphCount);
    EXPECT_EQ(std::memcmp(made->glyphs, baked->glyphs, glyphs * sizeof(TxfGlyph)), 0);
    EXPECT_EQ(std::memcmp(made->quads, baked->quads, glyphs * sizeof(TxfGlyphQuad)), 0);
    // The image holds one byte per texel, so width times height is its full size.
    EXPECT_EQ(std::memcmp(made->image, baked->image,
                          std::size_t(made->imageWidth) * std::size_t(made->imageHeight)),
              0);
    for (const TxfFont* font : {made.get(), baked.get()}) {
      const TxfFontInfo info = txfFontInfo(font);
      EXPECT_TRUE(info.recorded);
      EXPECT_EQ(info.kind, c.options.kind);
      // A coverage font reports a spread of 0, whatever the options held.
      EXPECT_EQ(info.spread, c.options.kind == TxfFontKind::distanceField ? c.options.spread : 0);
      EXPECT_EQ(info.pixelSize, c.options.pixelSize);
      EXPECT_STREQ(info.family, c.family);
      EXPECT_STREQ(info.style, c.style);
      EXPECT_FALSE(info.grows);
    }
    EXPECT_EQ(txfFontInfo(made.get()).kerningPairs, txfFontInfo(baked.get()).kerningPairs);
    // Covers the 95 printable ASCII codes in both positions, 9025 pairs; the ASSERT ends the test
    // at the first difference instead of reporting thousands.
    for (int first = 32; first < 127; ++first)
      for (int second = 32; second < 127; ++second)
        ASSERT_EQ(txfKerning(made.get(), first, second), txfKerning(baked.get(), first, second))
            << char(first) << char(second);
  }
}

TEST(TxfMake, FailuresAreValuesAndNothingIsPrinted) {
  const std::string directory = harness::makeTestDirectory("txf/TxfMake.Failures");
  const std::string text = directory + "/notes.ttf";
  std::ofstream(text) << "no font\n";
  // Applies one change to default options, so that each such case departs from the defaults only
  // in what its lambda sets.
  auto with = [](auto change) {
    TxfMakeOptions options;
    change(options);
    return options;
  };
  const struct {
    const char* font;
    TxfMakeOptions options;
    // Matched as a substring, so a case can leave out the parts that depend on the installed
    // fonts, such as the name of the nearest family.
    std::string message;
  } cases[] = {
      {"No Such Family Anywhere",
       {},
       "no installed font has the family \"No Such Family Anywhere\"; the nearest installed "
       "family is \""},
      {"Liberation Serf", {}, "(did you mean \"Liberation Serif\"?)"},
      {"/nonexistent/font.ttf", {}, "cannot open /nonexistent/font.ttf: No such file or directory"},
      {directory.c_str(), {}, "cannot read " + directory + ": Is a directory"},
      {text.c_str(), {}, "cannot open " + text + ": not a font file FreeType can read"},
      {"", {}, "no font given"},
      {nullptr, {}, "no font given"},
      {"DejaVu Sans", with([](TxfMakeOptions& o) { o.pixelSize = 0; }),
       "the pixel size must be 1 to 1000, not 0"},
      {"DejaVu Sans", with([](TxfMakeOptions& o) {
         o.kind = TxfFontKind::distanceField;
         o.spread = 40;
       }),
       "the spread must be 2 to 32, not 40"},
      {"DejaVu Sans", with([](TxfMakeOptions& o) {
         o.codes = {{90, 65}};
       }),
       "runs backwards"},
      {"DejaVu Sans", with([](TxfMakeOptions& o) { o.atlasWidth = o.atlasHeight = 32; }),
       "the glyphs do not fit in a 32x32 atlas"},
      {"Liberation Sans", with([](TxfMakeOptions& o) {
         o.codes = {{0xE000, 0xE0FF}};
         o.grow = false;
       }),
       "the font has none of the characters asked for"},
      {"DejaVu Sans", with([](TxfMakeOptions& o) { o.pixelSize = 130; }),
       "is too large for a TXF record at 130 px ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font ? c.font : "(null)");
    // Capture surrounds the call alone and is collected before the checks, so gtest's own failure
    // output is not mistaken for output of makeTxfFont.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const TxfMakeResult made = makeTxfFont(c.font, c.options);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(made.font, nullptr);
    EXPECT_NE(made.failure.find(c.message), std::string::npos) << made.failure;
  }

  // The nearest family is taken when asked for, and said so.
  TxfMakeOptions nearest;
  // The same unknown name that fails in the table above now yields a font, and the message moves
  // from failure to warning.
  nearest.nearest = true;
  const TxfMakeResult made = makeTxfFont("No Such Family Anywhere", nearest);
  const FontPtr font(made.font);
  EXPECT_TRUE(font) << made.failure;
  EXPECT_NE(made.warning.find("no installed font has the family \"No Such Family Anywhere\"; "
                              "using the nearest, \""),
            std::string::npos)
      << made.warning;
}

// A glyph record holds its sizes and offsets in bytes: the size a face can be
// made at ends where a glyph outgrows them, and the failure names that size.
TEST(TxfMake, ATooLargeSizeNamesTheLargestThatFits) {
  for (const TxfFontKind kind : {TxfFontKind::coverage, TxfFontKind::distanceField}) {
    SCOPED_TRACE(kind == TxfFontKind::coverage ? "coverage" : "distance field");
    TxfMakeOptions options;
    options.kind = kind;
    options.pixelSize = 200;
    const TxfMakeResult tooLarge = makeTxfFont("DejaVu Sans", options);
    ASSERT_EQ(tooLarge.font, nullptr);
    const int largest = tooLarge.largestSize;
    // Loose bounds, since the exact limit depends on the face and the kind; the two sizes tried
    // below pin it down.
    EXPECT_GT(largest, 50);
    EXPECT_LT(largest, 200);
    EXPECT_NE(tooLarge.failure.find(std::to_string(largest) + " px is the largest"),
              std::string::npos)
        << tooLarge.failure;
    options.pixelSize = largest;
    const TxfMakeResult fits = makeTxfFont("DejaVu Sans", options);
    const FontPtr font(fits.font);
    EXPECT_TRUE(font) << fits.failure;
    // One pixel more must fail and report the same limit, which shows that the limit does not
    // depend on the size asked for.
    options.pixelSize = largest + 1;
    const TxfMakeResult above = makeTxfFont("DejaVu Sans", options);
    const FontPtr none(above.font);
    EXPECT_FALSE(none);
    EXPECT_EQ(above.largestSize, largest);
  }
}

TEST(TxfMake, KernsAsHarfBuzzShapesTheFace) {
  const struct {
    // The path must be the file that the font name resolves to, since HarfBuzz opens the path
    // while makeTxfFont looks up the name.
    std::string font, path;
    int pixelSize;
  } faces[] = {
      {"DejaVu Sans", dejaVuSans, 24},
      {"Liberation Serif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 32},
      {"DejaVu Serif:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", 30},
  };
  for (const auto& face : faces) {
    SCOPED_TRACE(face.font);
    const FontPtr made = madeFont(face.font.c_str(), fixed(face.pixelSize));
    const FontPtr baked = make("--size " + std::to_string(face.pixelSize) + " '" + face.font + "'");
    ASSERT_TRUE(made && baked);
    HarfBuzzPairs shaper(face.path, face.pixelSize, false);
    int kerned = 0;
    for (int first = 32; first < 127; ++first)
      for (int second = 32; second < 127; ++second) {
        const int expected = shaper.kerning(first, second); // 1/64 texels
        for (const TxfFont* font : {made.get(), baked.get()}) {
          const int kerning = txfKerning(font, first, second);
          // The font kerns in whole texels, HarfBuzz in 64ths. For an expected -100, a kerning of
          // -1 is off by 36 and -2 by 28, so both pass, while 0 is off by 100 and fails.
          if (std::abs(expected) >= 64) {
            // Pairs it kerns by a texel or more: within one texel.
            EXPECT_LE(std::abs(64 * kerning - expected), 64)
                << char(first) << char(second) << ": " << kerning << " for " << expected;
          } else {
            // Rounded, the rest moves by a texel at most, and only when it is
            // closer to a texel than to none.
            EXPECT_LE(std::abs(kerning), 1) << char(first) << char(second);
            // An expected 20 is under half a texel and must give 0; an expected -40 may give 0 or
            // -1.
            EXPECT_TRUE(kerning == 0 || std::abs(expected) >= 32) << char(first) << char(second);
          }
        }
        // Counts pairs kerned by at least a texel, so that the check after the loops fails if the
        // shaper returns almost no kerning and the comparisons prove little.
        kerned += std::abs(expected) >= 64;
      }
    EXPECT_GT(kerned, 50); // "AV", "To", "P." and the like
    EXPECT_EQ(txfKerning(made.get(), 'A', 'V'), txfKerning(baked.get(), 'A', 'V'));
    EXPECT_LT(txfKerning(made.get(), 'A', 'V'), 0);
  }
  TxfMakeOptions plain = fixed(24);
  plain.kerning = false;
  const FontPtr unkerned = madeFont("DejaVu Sans", plain);
  EXPECT_EQ(txfFontInfo(unkerned.get()).kerningPairs, 0u);
  EXPECT_EQ(txfKerning(unkerned.get(), 'A', 'V'), 0);
}

TEST(TxfMake, FallbackFacesFillInWhatTheFaceLacks) {
  // Liberation Serif has Latin, Greek and Hebrew; fontconfig falls back to
  // DejaVu Serif for Armenian and to WenQuanYi Micro Hei for ideographs, and
  // no installed face has Thai.
  constexpr int size = 24;
  TxfMakeOptions options;
  options.pixelSize = size;
  options.codes = {{'A', 'A'},     {0x3A9, 0x3A9},   {0x5D0, 0x5D0},
                   {0x574, 0x574}, {0x65E5, 0x65E5}, {0xE01, 0xE01}};
  const TxfMakeResult made = makeTxfFont("Liberation Serif", options);
  const FontPtr font(made.font);
  ASSERT_TRUE(font) << made.failure;
  // Only the Thai code is left over: the Armenian letter and the ideograph count as found once a
  // fallback face supplies them.
  EXPECT_EQ(made.missing, std::vector<int>{0xE01});
  const struct {
    int code;
    std::string face;
    // Face number within the file, which matters for a .ttc collection; 0 is the first face.
    int index;
  } expected[] = {{0x574, dejaVuSerif, 0}, {0x65E5, wenQuanYi, 0}};
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const auto& e : expected) {
    SCOPED_TRACE(e.code);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, e.face.c_str(), e.index, &face), 0);
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, size);
    ASSERT_EQ(FT_Load_Char(face, FT_ULong(e.code), FT_LOAD_RENDER), 0);
    const FT_GlyphSlot slot = face->glyph;
    const TxfGlyph* glyph = glyphOf(*font, e.code);
    ASSERT_TRUE(glyph);
    // The fallback's own glyph at the same pixel size, on the same baseline.
    EXPECT_EQ(glyph->width, int(slot->bitmap.width));
    EXPECT_EQ(glyph->height, int(slot->bitmap.rows));
    EXPECT_EQ(glyph->xOffset, slot->bitmap_left);
    // FreeType measures from the baseline up to the top row, the record from the baseline to the
    // bottom edge. A glyph 18 high with a yOffset of -3 has its top at 15.
    EXPECT_EQ(glyph->yOffset + glyph->height, slot->bitmap_top);
    // FreeType's advance is in 64ths of a pixel, and adding 32 rounds to the nearest: 928, or 14.5
    // pixels, becomes 960 / 64 = 15.
    EXPECT_EQ(glyph->advance, (slot->advance.x + 32) / 64);
    int different = 0;
    // FreeType's rows run from the top down here and the atlas rows from the bottom up, so the row
    // is flipped. With y 10 and height 4, r = 0 reads atlas row 13 and r = 3 reads row 10. Bitmap
    // rows are stepped by pitch, which can exceed the width.
    for (int r = 0; r < glyph->height; ++r)
      for (int c = 0; c < glyph->width; ++c)
        different += font->image[std::size_t(glyph->y + glyph->height - 1 - r) * font->imageWidth +
                                 glyph->x + c] != slot->bitmap.buffer[r * slot->bitmap.pitch + c];
    EXPECT_EQ(different, 0);
    // The slot and its bitmap belong to the face, so this has to follow the comparison.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  for (int code : {int{'A'}, 0x3A9, 0x5D0})
    EXPECT_TRUE(glyphOf(*font, code)) << code;

  options.fallbackFaces = false;
  const TxfMakeResult alone = makeTxfFont("Liberation Serif", options);
  const FontPtr faceAlone(alone.font);
  // The missing codes come back in ascending order, not in the order asked for: 0x65E5 was
  // requested before 0xE01 but is listed after it.
  EXPECT_EQ(alone.missing, (std::vector<int>{0x574, 0xE01, 0x65E5}));
}
