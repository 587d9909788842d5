// Fonts that grow: glyphs added on demand land in texels no glyph used, the
// records, quads and texels handed out before stay as they were, the font's
// texture follows by uploading the rows that changed (not the whole image
// again), and a font out of room draws the replacement and says why.
#include "txf/txf_layout.h"
#include "txf/txf_make.h"
#include "txf/txf_text.h"
#include "txf_fixture.h"

#include <cstring>
#include <vector>

using namespace txf_fixture;

namespace {

FontPtr growingFont(int pixelSize = 24, int atlasWidth = 0, int atlasHeight = 0,
                    std::vector<TxfCodeRange> codes = {{32, 126}}) {
  TxfMakeOptions options;
  options.pixelSize = pixelSize;
  options.atlasWidth = atlasWidth;
  options.atlasHeight = atlasHeight;
  options.codes = std::move(codes);
  const TxfMakeResult made = makeTxfFont("DejaVu Sans", options);
  EXPECT_TRUE(made.font) << made.failure;
  return FontPtr(made.font);
}

int length(const char* text) {
  return static_cast<int>(std::strlen(text));
}

// A copy of what a font holds that growth must leave alone.
struct Snapshot {
  explicit Snapshot(const TxfFont& font)
      : glyphs(font.glyphs), quads(font.quads), count(font.glyphCount),
        records(font.glyphs, font.glyphs + font.glyphCount),
        quadCopies(font.quads, font.quads + font.glyphCount),
        image(font.image, font.image + std::size_t(font.imageWidth) * font.imageHeight) {}
  const TxfGlyph* glyphs;
  const TxfGlyphQuad* quads;
  int count;
  std::vector<TxfGlyph> records;
  std::vector<TxfGlyphQuad> quadCopies;
  std::vector<GLubyte> image;
};

bool inside(const TxfGlyph& g, int x, int y) {
  return x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height;
}

// The texels of the font's ready texture (level `level`), as GL holds them.
std::vector<GLubyte> textureTexels(const TxfFont& font, int level = 0) {
  glBindTexture(GL_TEXTURE_2D, font.textureName);
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
  std::vector<GLubyte> texels(std::size_t(width) * std::size_t(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

// The window's pixels after drawing `layout` white on black at one texel a
// pixel, its origin at (8, 64).
std::vector<GLubyte> drawn(const TxfLayout& layout) {
  useGlWindow(256, 128);
  usePixelView(256, 128);
  drawBlended(layout, 8, 64);
  std::vector<GLubyte> pixels(256 * 128);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 256, 128, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

} // namespace

TEST(TxfGrowth, NewGlyphsGoWhereNoGlyphWasAndNothingHandedOutMoves) {
  const FontPtr font = growingFont();
  ASSERT_TRUE(font);
  EXPECT_TRUE(txfFontInfo(font.get()).grows);
  const Snapshot before(*font);
  const TxfGlyphQuad* const aQuad = findTxfQuad(font.get(), 'a');

  // Latin, Greek, and ideographs from the fallback face; Thai is in no face.
  const char* text = "Grüße, Καλημέρα, 日本語 กข";
  EXPECT_EQ(prepareTxfGlyphs(font.get(), text, length(text)), 2);
  EXPECT_EQ(txfGrowthFailure(font.get()), nullptr); // codes no face has are no failure
  const int added = font->glyphCount - before.count;
  EXPECT_EQ(added, 12); // ü ß Κ α λ η μ έ ρ 日 本 語
  for (int code : {0xFC, 0xDF, 0x39A, 0x3AD, 0x65E5, 0x8A9E})
    EXPECT_TRUE(hasTxfGlyph(font.get(), code)) << code;
  EXPECT_FALSE(hasTxfGlyph(font.get(), 0xE01));

  // The tables stayed where they were, and what they held is unchanged.
  EXPECT_EQ(font->glyphs, before.glyphs);
  EXPECT_EQ(font->quads, before.quads);
  EXPECT_EQ(findTxfQuad(font.get(), 'a'), aQuad);
  EXPECT_EQ(std::memcmp(font->glyphs, before.records.data(), before.records.size() * 12), 0);
  EXPECT_EQ(std::memcmp(font->quads, before.quadCopies.data(),
                        before.quadCopies.size() * sizeof(TxfGlyphQuad)),
            0);
  // New glyphs overlap no other glyph, and only their texels changed.
  int changedOutside = 0;
  for (int y = 0; y < font->imageHeight; ++y)
    for (int x = 0; x < font->imageWidth; ++x) {
      const std::size_t i = std::size_t(y) * font->imageWidth + x;
      bool inNew = false;
      for (int g = before.count; g < font->glyphCount; ++g)
        inNew = inNew || inside(font->glyphs[g], x, y);
      bool inOld = false;
      for (int g = 0; g < before.count && inNew && !inOld; ++g)
        inOld = inside(font->glyphs[g], x, y);
      EXPECT_FALSE(inNew && inOld) << x << ", " << y;
      changedOutside += !inNew && font->image[i] != before.image[i];
    }
  EXPECT_EQ(changedOutside, 0);

  // Asking again adds nothing; a stopped font grows no more.
  EXPECT_EQ(prepareTxfGlyphs(font.get(), text, length(text)), 2);
  EXPECT_EQ(font->glyphCount, before.count + added);
  stopTxfFontGrowth(font.get());
  EXPECT_FALSE(txfFontInfo(font.get()).grows);
  EXPECT_EQ(prepareTxfGlyphs(font.get(), "Ωж", length("Ωж")), 2);
  EXPECT_EQ(font->glyphCount, before.count + added);
}

TEST(TxfGrowth, TexturesFollowByTheRowsThatChanged) {
  for (const bool mipmaps : {false, true}) {
    SCOPED_TRACE(mipmaps ? "mipmaps" : "level 0 alone");
    const FontPtr font = growingFont();
    ASSERT_TRUE(font);
    useGlWindow(256, 128);
    ASSERT_NE(setUpTxfReadyTexture(font.get(), mipmaps), 0u);
    const char* before = "Hello";
    const TxfLayout hello = layOutTxfText(font.get(), before, length(before));
    const std::vector<GLubyte> helloDrawn = drawn(hello);

    // A texel of the image's top row, which no glyph uses (the gap keeps
    // every glyph off the border), marked in the texture alone: an upload of
    // the whole image again would clear it.
    const GLubyte mark = 200;
    glBindTexture(GL_TEXTURE_2D, font->textureName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, font->imageWidth - 1, font->imageHeight - 1, 1, 1, GL_ALPHA,
                    GL_UNSIGNED_BYTE, &mark);

    const char* greek = "Καλημέρα";
    ASSERT_EQ(prepareTxfGlyphs(font.get(), greek, length(greek)), 0);
    const TxfLayout kalimera = layOutTxfText(font.get(), greek, length(greek));
    const std::vector<GLubyte> greekDrawn = drawn(kalimera); // brings the texture up to date
    std::vector<GLubyte> texels = textureTexels(*font);
    EXPECT_EQ(texels.back(), mark);
    texels.back() = 0;
    EXPECT_EQ(std::memcmp(texels.data(), font->image, texels.size()), 0);
    int ink = 0;
    for (GLubyte p : greekDrawn)
      ink += p > 128;
    EXPECT_GT(ink, 100);
    if (mipmaps) {
      // The chain followed: level 1 has the new glyphs' ink too.
      const TxfGlyph* alpha = &font->glyphs[findTxfQuad(font.get(), 0x3B1) - font->quads]; // α
      const std::vector<GLubyte> level1 = textureTexels(*font, 1);
      int inked = 0;
      for (int y = alpha->y / 2; y < (alpha->y + alpha->height) / 2; ++y)
        for (int x = alpha->x / 2; x < (alpha->x + alpha->width) / 2; ++x)
          inked += level1[std::size_t(y) * (font->imageWidth / 2) + x] > 64;
      EXPECT_GT(inked, 4);
    }
    // What was laid out before the growth draws as it did.
    EXPECT_EQ(drawn(hello), helloDrawn);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &font->textureName);
    font->textureName = 0;
  }
}

TEST(TxfGrowth, AFullImageDrawsTheReplacementAndSaysWhy) {
  // Room for the capitals and a few ideographs more, not for all of them.
  const FontPtr font = growingFont(24, 256, 96, {{'A', 'Z'}});
  ASSERT_TRUE(font);
  const Snapshot before(*font);
  const char* text = "一二三四五六七八九十百千万";
  const int lacking = prepareTxfGlyphs(font.get(), text, length(text));
  EXPECT_GT(lacking, 0);
  EXPECT_LT(lacking, 13);
  EXPECT_EQ(font->glyphCount, before.count + 13 - lacking);
  const char* failure = txfGrowthFailure(font.get());
  ASSERT_NE(failure, nullptr);
  EXPECT_NE(std::string(failure).find("no room is left in the 256x96 image for U+"),
            std::string::npos)
      << failure;
  if (lacking > 1) {
    EXPECT_NE(std::string(failure).find("(and " + std::to_string(lacking - 1) + " more codes)"),
              std::string::npos)
        << failure;
  }
  // Nothing there before moved or changed.
  EXPECT_EQ(std::memcmp(font->glyphs, before.records.data(), before.records.size() * 12), 0);
  for (int g = 0; g < before.count; ++g) {
    const TxfGlyph& glyph = font->glyphs[g];
    for (int y = glyph.y; y < glyph.y + glyph.height; ++y)
      ASSERT_EQ(std::memcmp(font->image + std::size_t(y) * font->imageWidth + glyph.x,
                            before.image.data() + std::size_t(y) * font->imageWidth + glyph.x,
                            glyph.width),
                0);
  }
  // The codes left out are laid out with the replacement, U+FFFD.
  const TxfLayout layout = layOutTxfText(font.get(), text, length(text));
  int replaced = 0;
  for (const TxfLayoutGlyph& g : layout.glyphs())
    replaced += g.glyph && g.glyph->code == 0xFFFD;
  EXPECT_EQ(replaced, lacking);
  // Asking again changes nothing and keeps the reason.
  EXPECT_EQ(prepareTxfGlyphs(font.get(), text, length(text)), lacking);
  EXPECT_NE(txfGrowthFailure(font.get()), nullptr);
}
