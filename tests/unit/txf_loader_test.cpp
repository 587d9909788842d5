// Reading TXF files and TXF bytes in memory: byte orders, both image formats,
// glyph quads, the code table, and every way a file can be refused.
#include "txf_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <thread>

using namespace txf_fixture;

namespace {

// Three glyphs with distinct values in every field, and an image of distinct bytes.
FontFile sampleFont() {
  FontFile file = fontWith(
      {{65, 8, 12, -1, -3, 9, 10, 20}, {97, 6, 7, 1, -2, 7, 30, 2}, {300, 5, 9, 0, 4, 6, 40, 33}});
  // Both factors are multiplied as size_t, so the product is not formed in int. For the fixture's
  // 64 x 64 image it gives 4096 bytes.
  file.image.resize(static_cast<std::size_t>(file.width) * file.height);
  // The cast keeps the low byte of i * 7: texel 1 holds 7, and texel 37 holds 259 - 256 = 3. A
  // shifted or swapped read therefore shows up as a mismatch.
  for (std::size_t i = 0; i < file.image.size(); ++i)
    file.image[i] = static_cast<std::uint8_t>(i * 7);
  return file;
}

// The two fonts hold the same tables and image.
void expectSameFont(const TxfFont& a, const TxfFont& b) {
  EXPECT_EQ(a.imageWidth, b.imageWidth);
  EXPECT_EQ(a.imageHeight, b.imageHeight);
  EXPECT_EQ(a.ascent, b.ascent);
  EXPECT_EQ(a.descent, b.descent);
  // These counts bound the loop and the byte compares below, so a difference has to stop here.
  // ASSERT leaves only this function, and the calling test runs on.
  ASSERT_EQ(a.glyphCount, b.glyphCount);
  ASSERT_EQ(a.lowestCode, b.lowestCode);
  ASSERT_EQ(a.codeSpan, b.codeSpan);
  ASSERT_EQ(a.imageTexelBytes, b.imageTexelBytes);
  const auto count = static_cast<std::size_t>(a.glyphCount);
  // Compared as raw bytes, so the floats in the quads must agree bit for bit, not just nearly.
  EXPECT_EQ(std::memcmp(a.glyphs, b.glyphs, count * sizeof(TxfGlyph)), 0);
  EXPECT_EQ(std::memcmp(a.quads, b.quads, count * sizeof(TxfGlyphQuad)), 0);
  for (int i = 0; i < a.codeSpan; ++i) {
    // Entries point into each font's own quads, at the same index.
    ASSERT_EQ(a.quadByCode[i] == nullptr, b.quadByCode[i] == nullptr) << i;
    if (a.quadByCode[i]) {
      EXPECT_EQ(a.quadByCode[i] - a.quads, b.quadByCode[i] - b.quads) << i;
    }
  }
  // A font of unknown format has no image. Both must agree on that before either pointer is read.
  ASSERT_EQ(a.image == nullptr, b.image == nullptr);
  if (a.image) {
    const std::size_t bytes =
        static_cast<std::size_t>(a.imageWidth) * a.imageHeight * a.imageTexelBytes;
    EXPECT_EQ(std::memcmp(a.image, b.image, bytes), 0);
  }
}

// An empty vector may pass a null pointer with size 0, which the reader has to refuse like any
// other input that is too short. FontPtr takes over the returned font, or holds null after a
// refusal.
FontPtr fromMemory(const std::vector<std::uint8_t>& bytes) {
  return FontPtr(readTxfMemory(bytes.data(), bytes.size()));
}

// Both ways of reading `bytes`: the same font, or null from both with the same
// message. Returns that message, or null when the font loaded.
const char* expectSameBothWays(const std::vector<std::uint8_t>& bytes) {
  // A successful read leaves an older message in place, so the message is cleared before each
  // read. Otherwise one left by an earlier case could pass for the result of this one.
  txfLoadFailure = nullptr;
  const FontPtr file(readTxfFile(writeFile("both.txf", bytes).c_str()));
  // Kept now, because the memory read below starts by clearing the same global.
  const char* fileFailure = txfLoadFailure;
  txfLoadFailure = nullptr;
  const FontPtr memory = fromMemory(bytes);
  EXPECT_EQ(file == nullptr, memory == nullptr);
  if (file && memory)
    expectSameFont(*file, *memory);
  // If just one of the two loaded, the EXPECT above has already failed the test. The null returned
  // here then does not mean that both succeeded.
  if (file || memory)
    return nullptr;
  // EXPECT_STREQ accepts two null pointers as equal, so a refusal that sets no message must be
  // caught separately.
  EXPECT_NE(fileFailure, nullptr);
  EXPECT_NE(txfLoadFailure, nullptr);
  EXPECT_STREQ(fileFailure, txfLoadFailure);
  return fileFailure;
}

} // namespace

TEST(TxfLoader, BothByteOrdersGiveTheSameFont) {
  FontFile file = sampleFont();
  const FontPtr native = load(file, "native.txf");
  // Only the order in which the fields are written changes. The values stay the same, so both
  // files must load to identical tables.
  file.bigEndian = true;
  const FontPtr swapped = load(file, "swapped.txf");
  ASSERT_TRUE(native) << txfLoadFailure;
  ASSERT_TRUE(swapped) << txfLoadFailure;

  for (const TxfFont* font : {native.get(), swapped.get()}) {
    EXPECT_EQ(font->textureName, 0u);
    EXPECT_EQ(font->imageWidth, 64);
    EXPECT_EQ(font->imageHeight, 64);
    EXPECT_EQ(font->ascent, 10);
    EXPECT_EQ(font->descent, 3);
    EXPECT_EQ(font->glyphCount, 3);
    EXPECT_EQ(font->lowestCode, 65);
    // The span counts both end codes: 300 - 65 + 1 = 236 entries for only three glyphs.
    EXPECT_EQ(font->codeSpan, 300 - 65 + 1);
    EXPECT_EQ(font->imageTexelBytes, 1);
  }
  EXPECT_EQ(swapped->glyphs[2].code, 300);
  EXPECT_EQ(swapped->glyphs[2].x, 40);
  EXPECT_EQ(swapped->glyphs[2].y, 33);
  EXPECT_EQ(std::memcmp(native->glyphs, swapped->glyphs, 3 * sizeof(TxfGlyph)), 0);
  EXPECT_EQ(std::memcmp(native->quads, swapped->quads, 3 * sizeof(TxfGlyphQuad)), 0);
  // In format 0 each texel is one byte in the file and is stored unchanged, so the loaded image
  // can be compared with the bytes that were written. Byte order must not touch them.
  EXPECT_EQ(std::memcmp(native->image, file.image.data(), file.image.size()), 0);
  EXPECT_EQ(std::memcmp(swapped->image, file.image.data(), file.image.size()), 0);
}

TEST(TxfLoader, GlyphQuadIsComputedInSinglePrecision) {
  const FontPtr font = load(fontWith({{65, 8, 12, -1, -3, 9, 10, 20}}, 256, 256));
  ASSERT_TRUE(font) << txfLoadFailure;
  const TxfGlyphQuad& quad = font->quads[0];
  // Texture coordinates are shifted by half a texel: left is (10 + 0.5) / 256 = 0.041015625 and
  // right is (10 + 8 + 0.5) / 256 = 0.072265625. Vertically, 20.5 / 256 and 32.5 / 256 give the
  // other two values. All are exact in binary, so plain equality works.
  const float s[4][2] = {{0.041015625f, 0.080078125f},
                         {0.072265625f, 0.080078125f},
                         {0.072265625f, 0.126953125f},
                         {0.041015625f, 0.126953125f}};
  // The offset is the first corner and the glyph size is added to it: -1 + 8 = 7 and -3 + 12 = 9.
  // The corners run around the quad in the same order as the texture coordinates.
  const short p[4][2] = {{-1, -3}, {7, -3}, {7, 9}, {-1, 9}};
  for (int corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(corner);
    EXPECT_EQ(quad.corners[corner].texCoord[0], s[corner][0]);
    EXPECT_EQ(quad.corners[corner].texCoord[1], s[corner][1]);
    EXPECT_EQ(quad.corners[corner].position[0], p[corner][0]);
    EXPECT_EQ(quad.corners[corner].position[1], p[corner][1]);
  }
  EXPECT_EQ(quad.advance, 9.0f);
  // Not a power of two: 5 / 6 must be a true division (times 1 / 6 would
  // round the other way).
  const FontPtr odd = load(fontWith({{65, 1, 1, 0, 0, 1, 5, 5}}, 6, 6));
  ASSERT_TRUE(odd) << txfLoadFailure;
  // 5 / 6 plus the half texel 0.5 / 6 is 5.5 / 6, rounded to float. The opposite corner below is
  // 6.5 / 6, which goes past 1 and must not be clamped.
  EXPECT_EQ(odd->quads[0].corners[0].texCoord[0], 0.9166666269302368f);
  EXPECT_EQ(odd->quads[0].corners[0].texCoord[1], 0.9166666269302368f);
  EXPECT_EQ(odd->quads[0].corners[2].texCoord[0], 1.0833333730697632f);
  // The arrays sit where glTexCoord2fv and glVertex2sv expect them.
  EXPECT_EQ(sizeof(TxfGlyphCorner), 2 * sizeof(GLfloat) + 2 * sizeof(GLshort));
}

TEST(TxfLoader, CodeTableIndexesFromTheLowestCode) {
  // The records are deliberately out of code order. Glyphs and quads keep the order of the file,
  // and only the code table is arranged by code.
  const FontPtr font = load(
      fontWith({{97, 1, 1, 0, 0, 3, 0, 0}, {32, 1, 1, 0, 0, 1, 2, 0}, {65, 1, 1, 0, 0, 2, 4, 0}}));
  ASSERT_TRUE(font) << txfLoadFailure;
  EXPECT_EQ(font->lowestCode, 32);
  EXPECT_EQ(font->codeSpan, 66);
  for (int code = 32; code <= 97; ++code) {
    // The table index is the code minus the lowest code, so 'A' (65) sits at 33. Codes inside the
    // span that have no record hold null, which users of the table must expect.
    const TxfGlyphQuad* entry = font->quadByCode[code - 32];
    if (code == 97)
      EXPECT_EQ(entry, &font->quads[0]);
    else if (code == 32)
      EXPECT_EQ(entry, &font->quads[1]);
    else if (code == 65)
      EXPECT_EQ(entry, &font->quads[2]);
    else
      EXPECT_EQ(entry, nullptr) << code;
  }
}

TEST(TxfLoader, LaterRecordOfACodeWins) {
  const FontPtr font = load(fontWith({{65, 1, 1, 0, 0, 4, 0, 0}, {65, 1, 1, 0, 0, 6, 2, 0}}));
  ASSERT_TRUE(font) << txfLoadFailure;
  // The earlier record is kept in the glyph and quad arrays, so the count stays 2. Only the table
  // entry moves on to the second quad, and the span is 65 - 65 + 1 = 1.
  EXPECT_EQ(font->glyphCount, 2);
  EXPECT_EQ(font->codeSpan, 1);
  EXPECT_EQ(font->quadByCode[0], &font->quads[1]);
  EXPECT_EQ(font->quadByCode[0]->advance, 6.0f);
}

TEST(TxfLoader, BitmapImageIsExpandedLeastSignificantBitFirst) {
  FontFile file = fontWith({{65, 1, 1, 0, 0, 1, 0, 0}}, 10, 3);
  // Format 1 packs one bit per texel and starts each row on a new byte. Set bits become 255 and
  // clear bits 0.
  file.format = 1;
  // Width 10: two bytes a row; bits beyond column 9 are padding and ignored.
  file.image = {0x01, 0x00, 0x80, 0x00, 0x00, 0xFE};
  // Byte order applies to the numbers in the file, not to the bits of the image, so the same six
  // bytes must expand alike in both.
  for (const bool bigEndian : {false, true}) {
    file.bigEndian = bigEndian;
    const FontPtr font = load(file);
    ASSERT_TRUE(font) << txfLoadFailure;
    ASSERT_EQ(font->imageTexelBytes, 1);
    const std::vector<int> expected = {255, 0, 0, 0, 0, 0, 0, 0,   0, 0,    // 0x01
                                       0,   0, 0, 0, 0, 0, 0, 255, 0, 0,    // 0x80
                                       0,   0, 0, 0, 0, 0, 0, 0,   0, 255}; // 0xFE: bit 1
    const std::vector<int> texels(font->image, font->image + 30);
    EXPECT_EQ(texels, expected);
  }
}

TEST(TxfLoader, UnknownFormatLoadsWithoutAnImage) {
  FontFile file = fontWith({{65, 1, 1, 0, 0, 1, 0, 0}});
  file.format = 2;
  const FontPtr font = load(file);
  ASSERT_TRUE(font) << txfLoadFailure;
  // Without an image the texel size is 0 as well, but the glyph tables are still usable. Callers
  // have to test the image pointer separately from the font pointer.
  EXPECT_EQ(font->image, nullptr);
  EXPECT_EQ(font->imageTexelBytes, 0);
  EXPECT_EQ(font->glyphCount, 1);
}

TEST(TxfLoader, LuminanceAlphaStoresEqualPairs) {
  const LuminanceAlphaGuard guard;
  // The flag is global and read at load time. Other tests here expect one byte per texel, so it
  // must not stay set after this one.
  txfLuminanceAlpha = true;
  FontFile bytes = fontWith({{65, 1, 1, 0, 0, 1, 0, 0}}, 2, 1);
  bytes.image = {0x7F, 0x00};
  const FontPtr byteFont = load(bytes, "bytes.txf");
  ASSERT_TRUE(byteFont) << txfLoadFailure;
  EXPECT_EQ(byteFont->imageTexelBytes, 2);
  // Two texels take four bytes, each value stored twice, once for luminance and once for alpha.
  EXPECT_EQ(std::vector<int>(byteFont->image, byteFont->image + 4),
            (std::vector<int>{0x7F, 0x7F, 0, 0}));

  FontFile bits = fontWith({{65, 1, 1, 0, 0, 1, 0, 0}}, 3, 1);
  bits.format = 1;
  // 0x05 has bits 0 and 2 set, so the three texels are on, off, on. After expansion each is
  // doubled like a byte texel.
  bits.image = {0x05};
  const FontPtr bitFont = load(bits, "bits.txf");
  ASSERT_TRUE(bitFont) << txfLoadFailure;
  EXPECT_EQ(std::vector<int>(bitFont->image, bitFont->image + 6),
            (std::vector<int>{255, 255, 0, 0, 255, 255}));
}

TEST(TxfLoader, RefusesBrokenFilesWithTheirMessage) {
  const std::vector<std::uint8_t> good = sampleFont().bytes();
  // A glyph record takes 12 bytes, so the image of the three-glyph sample starts at 32 + 36 = 68.
  // The offsets patched below are 4 for the byte-order word, 12 for width, 16 for height and 28
  // for the glyph count.
  const std::size_t header = 32, records = header + 3 * 12;
  auto cut = [&](std::size_t size) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + size);
  };
  // Works on a copy, so `good` stays intact for the other cases. The word is stored in the host's
  // byte order.
  auto withWord = [&](std::size_t offset, std::uint32_t value) {
    std::vector<std::uint8_t> bytes = good;
    std::memcpy(&bytes[offset], &value, 4);
    return bytes;
  };
  // Sizes whose image the file does not hold: they must be refused unread.
  auto sized = [](int width, int height) {
    // The image keeps its 4096 bytes whatever the header claims. A loader that read before
    // checking the size would report a premature end instead of the size message.
    FontFile file = sampleFont();
    file.width = width;
    file.height = height;
    return file.bytes();
  };
  std::vector<std::uint8_t> noFf = good;
  noFf[0] = 0;
  FontFile bitmap = sampleFont();
  bitmap.format = 1;
  // At 64 texels a row takes 8 bytes, so 64 rows need 512. The image is complete at this point,
  // and the single byte removed below is the only thing wrong with the file.
  bitmap.image.resize(64 * 8);
  const std::vector<std::uint8_t> shortBitmap = [&] {
    auto bytes = bitmap.bytes();
    bytes.pop_back();
    return bytes;
  }();

  // The first eight bytes, magic and byte-order word, decide whether this is a texture font at
  // all. Data that ends sooner is "not a texture font file.", while data that ends after them is a
  // "premature end of file.".
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"two bytes", cut(2), "not a texture font file."},
      {"no 0xFF before txf", noFf, "not a texture font file."},
      {"txf at the start",
       {'t', 'x', 'f', 0xFF, 0x78, 0x56, 0x34, 0x12},
       "not a texture font file."},
      {"byte-order word 0x11223344", withWord(4, 0x11223344u), "not a texture font file."},
      {"no byte-order word", cut(6), "not a texture font file."},
      {"end after the byte-order word", cut(8), "premature end of file."},
      {"end inside the header", cut(30), "premature end of file."},
      {"end inside the glyph records", cut(header + 20), "premature end of file."},
      {"end inside the byte image", cut(records + 100), "premature end of file."},
      {"end inside the bitmap", shortBitmap, "premature end of file."},
      {"no glyphs", withWord(28, 0), "glyph count out of range."},
      {"negative glyph count", withWord(28, 0xFFFFFFFFu), "glyph count out of range."},
      {"too many glyphs", withWord(28, txfMaxGlyphCount + 1), "glyph count out of range."},
      {"zero width", withWord(12, 0), "image size out of range."},
      {"negative height", withWord(16, static_cast<std::uint32_t>(-5)), "image size out of range."},
      {"too wide", withWord(12, txfMaxImageSide + 1), "image size out of range."},
      {"largest height", withWord(16, 0x7FFFFFFF), "image size out of range."},
      {"too many texels", sized(8192, 8193), "image size out of range."},
      {"W x H overflows 32 bits", sized(txfMaxImageSide, txfMaxImageSide),
       "image size out of range."},
  };
  // From a file and from memory alike.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that loads by mistake returns null here, which does not equal the message, so it
    // fails as well.
    EXPECT_STREQ(expectSameBothWays(c.bytes), c.message);
  }
  // writeFile creates the file "missing", but the name with ".none" added was never written, so
  // the open itself must fail.
  EXPECT_EQ(readTxfFile(writeFile("missing", {}).append(".none").c_str()), nullptr);
  EXPECT_STREQ(txfLoadFailure, "file open failed.");
  EXPECT_EQ(readTxfMemory(nullptr, 0), nullptr);
  EXPECT_STREQ(txfLoadFailure, "not a texture font file.");
}

TEST(TxfLoader, MemoryGivesTheFontsFilesGive) {
  const LuminanceAlphaGuard guard;
  FontFile swapped = sampleFont();
  swapped.bigEndian = true;
  FontFile bitmap = fontWith({{65, 1, 1, 0, 0, 1, 0, 0}, {66, 2, 1, 0, 0, 3, 1, 0}}, 10, 3);
  bitmap.format = 1;
  bitmap.image = {0x01, 0x00, 0x80, 0x00, 0x00, 0xFE};
  FontFile noImage = fontWith({{65, 1, 1, 0, 0, 1, 0, 0}});
  noImage.format = 2;
  std::vector<std::uint8_t> trailing = sampleFont().bytes();
  // Bytes after the image that do not begin with the extension magic must be ignored, not treated
  // as a fault.
  trailing.insert(trailing.end(), 100, 0xAB);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"native byte order", sampleFont().bytes()},
      {"swapped byte order", swapped.bytes()},
      {"bitmap image", bitmap.bytes()},
      {"unknown format", noImage.bytes()},
      {"bytes after the image", trailing},
  };
  // With pairs on, imageTexelBytes is 2 and the image compare in expectSameFont covers twice as
  // many bytes.
  for (const bool pairs : {false, true}) {
    txfLuminanceAlpha = pairs;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (pairs ? ", luminance-alpha" : ""));
      // Null means that both ways loaded and gave the same font. A message here is a refusal.
      EXPECT_EQ(expectSameBothWays(c.bytes), nullptr) << txfLoadFailure;
    }
  }
}

TEST(TxfLoader, MemoryFontKeepsNothingOfTheCallersBytes) {
  std::vector<std::uint8_t> bytes = sampleFont().bytes();
  const FontPtr font = fromMemory(bytes);
  ASSERT_TRUE(font) << txfLoadFailure;
  // The bytes are first overwritten and then their storage is released. A font that still pointed
  // into them would differ from the one read from the file, or be caught reading freed memory.
  std::fill(bytes.begin(), bytes.end(), 0);
  bytes = std::vector<std::uint8_t>();
  const FontPtr fromFile = load(sampleFont());
  ASSERT_TRUE(fromFile) << txfLoadFailure;
  expectSameFont(*font, *fromFile);
  EXPECT_EQ(font->glyphs[2].code, 300);
  // Texel 1 was written as 1 * 7. The zeros filled in above would show here.
  EXPECT_EQ(font->image[1], 7);
}

TEST(TxfLoader, EveryTruncationIsRefusedAsTheFileWouldBe) {
  // Small fonts with each image format; every shorter length is refused,
  // from memory exactly as from a file, and never read beyond.
  FontFile bytes = fontWith({{65, 2, 2, 0, 0, 3, 0, 0}, {66, 1, 2, 0, 0, 2, 3, 0}}, 6, 4);
  FontFile bitmap = bytes;
  bitmap.format = 1;
  // Six texels fit in one byte a row, so four rows need exactly four bytes. One byte more would
  // let the longest cut load.
  bitmap.image = {0x3F, 0x01, 0x20, 0x00};
  bitmap.bigEndian = true;
  for (const FontFile& file : {bytes, bitmap}) {
    const std::vector<std::uint8_t> whole = file.bytes();
    // The whole file has to load first. Otherwise the refusals below could come from some other
    // fault and prove nothing about the cut.
    ASSERT_EQ(expectSameBothWays(whole), nullptr) << txfLoadFailure;
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE(size);
      // A buffer of exactly `size` bytes, so a read past it is caught by the
      // sanitizers.
      const std::vector<std::uint8_t> cut(whole.begin(),
                                          whole.begin() + static_cast<std::ptrdiff_t>(size));
      // With 7 bytes the byte-order word is incomplete, so the data is not recognised. With 8 it
      // is recognised, and the first header field is what is missing.
      EXPECT_STREQ(expectSameBothWays(cut),
                   size < 8 ? "not a texture font file." : "premature end of file.");
    }
  }
}

TEST(TxfLoader, FontThroughAPipeIsReadWhole) {
  // A pipe has no size to read up front; this font is larger than the first
  // piece the loader reads from one.
  FontFile file = sampleFont();
  // The image alone is 90000 bytes, so the reader has to keep asking the pipe for more until the
  // writer closes it.
  file.width = file.height = 300;
  file.image.assign(300 * 300, 0x5A);
  const std::vector<std::uint8_t> bytes = file.bytes();
  // Writing an empty file is just a way to get the full path. It must be removed again, because
  // mkfifo fails on a name that exists.
  const std::string path = writeFile("pipe.txf", {});
  std::remove(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Opening a pipe for writing blocks until someone opens it for reading. Done on this thread, it
  // would wait for ever for the read below.
  std::thread writer([&] { writeFile("pipe.txf", bytes); });
  const FontPtr piped(readTxfFile(path.c_str()));
  // Joined before any ASSERT can return, since destroying a thread that is still joinable ends the
  // whole program.
  writer.join();
  ASSERT_TRUE(piped) << txfLoadFailure;
  const FontPtr expected = fromMemory(bytes);
  ASSERT_TRUE(expected) << txfLoadFailure;
  expectSameFont(*piped, *expected);
}

TEST(TxfLoader, FailureMessageOutlivesALaterSuccess) {
  std::vector<std::uint8_t> bytes = sampleFont().bytes();
  // 40 bytes hold the 32-byte header and 8 of the 12 bytes of the first glyph record.
  bytes.resize(40);
  EXPECT_EQ(readTxfFile(writeFile("short.txf", bytes).c_str()), nullptr);
  // Success does not clear the message, so callers must judge a load by the returned pointer and
  // not by txfLoadFailure.
  const FontPtr font = load(sampleFont());
  ASSERT_TRUE(font);
  EXPECT_STREQ(txfLoadFailure, "premature end of file.");
}

// ---------------------------------------------------------------------------
// The extension block after the image (docs/fonts.md): what the font says it
// is and its kerning pairs, read when it is whole, ignored as a whole when any
// of it is wrong.

namespace {

// A block written byte by byte as the guide gives it, in either byte order.
struct Block {
  struct Record {
    std::string tag;
    std::vector<std::uint8_t> payload;
  };
  bool bigEndian = false;
  std::vector<std::uint8_t> magic{0xFF, 'x', 't', 'f'};
  int version = 1;
  std::vector<Record> records;
  long lengthChange = 0; // added to the length field, to make it lie

  // Writes the lowest `size` bytes of the value and drops the rest. For 0x0102 in two bytes,
  // little-endian gives 02 01. Big-endian shifts by 8 first and gives 01 02. The size may be at
  // most 4, as a larger shift would exceed the 32-bit value.
  void number(std::vector<std::uint8_t>& out, std::uint32_t value, int size) const {
    for (int i = 0; i < size; ++i)
      out.push_back(static_cast<std::uint8_t>(value >> (8 * (bigEndian ? size - 1 - i : i))));
  }
  // Each pair is a value and its width in bytes, written one after another with no padding between
  // them.
  std::vector<std::uint8_t>
  numbers(std::initializer_list<std::pair<std::uint32_t, int>> values) const {
    std::vector<std::uint8_t> out;
    for (const auto& [value, size] : values)
      number(out, value, size);
    return out;
  }
  // Returns the block so that calls can be chained. Records keep the order of the calls, and a
  // repeated tag is accepted, which the fault cases need.
  Block& add(const std::string& tag, const std::vector<std::uint8_t>& payload) {
    records.push_back({tag, payload});
    return *this;
  }
  // A record is its tag, a 4-byte payload length and the payload. The block header is the magic, a
  // 2-byte version, two zero bytes and a 4-byte length that counts the records only, not the
  // header.
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> body;
    for (const Record& record : records) {
      body.insert(body.end(), record.tag.begin(), record.tag.end());
      number(body, static_cast<std::uint32_t>(record.payload.size()), 4);
      body.insert(body.end(), record.payload.begin(), record.payload.end());
    }
    std::vector<std::uint8_t> out = magic;
    number(out, static_cast<std::uint32_t>(version), 2);
    number(out, 0, 2);
    // Added as signed numbers, so that a change of -1 makes the field one smaller before it is
    // converted.
    number(out, static_cast<std::uint32_t>(static_cast<long>(body.size()) + lengthChange), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
};

// A name is a 2-byte length and its characters, with no terminator. The length comes from the
// string object, so an embedded NUL is written and counted too.
std::vector<std::uint8_t> name(const Block& block, const std::string& text) {
  std::vector<std::uint8_t> out = block.numbers({{std::uint32_t(text.size()), 2}});
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

std::vector<std::uint8_t> joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A whole block: a distance field of spread 6 made at 48 px from "Serif
// Test" "Bold Italic", kerning A-V by -2.5 texels and V-A by -1/64.
Block wholeBlock(bool bigEndian) {
  Block block;
  block.bigEndian = bigEndian;
  // Kind 1 is a distance field and 6 its spread. Kerning is a count followed by left code, right
  // code and a signed 16-bit value in 1/64 texel: -2.5 * 64 = -160, stored as 0xFF60, and 0xFFFF
  // is -1. Pairs must be sorted by left code and then right, so A-V comes before V-A.
  block.add("kind", block.numbers({{1, 4}, {6, 4}}))
      .add("size", block.numbers({{48, 4}}))
      .add("face", joined(name(block, "Serif Test"), name(block, "Bold Italic")))
      .add("kern", block.numbers({{2, 4},
                                  {65, 2},
                                  {86, 2},
                                  {std::uint32_t(-160) & 0xFFFF, 2},
                                  {86, 2},
                                  {65, 2},
                                  {0xFFFF, 2}}));
  return block;
}

// The sample font, in `bigEndian` order, with `block` after its image.
std::vector<std::uint8_t> withBlock(const Block& block, int format = 0) {
  FontFile file = sampleFont();
  file.bigEndian = block.bigEndian;
  // The block is looked for right after the image, so the image must have exactly the size its
  // format calls for. As a bitmap the sample needs 64 * 8 = 512 bytes, and the 4096 of the byte
  // image would push the block out of place.
  file.format = format;
  if (format == 1)
    file.image.resize(static_cast<std::size_t>(file.height) * ((file.width + 7) / 8));
  return joined(file.bytes(), block.bytes());
}

} // namespace

TEST(TxfExtension, AWholeBlockSaysWhatTheFontIsInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    for (const int format : {0, 1}) {
      SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + "-endian, format " +
                   std::to_string(format));
      const std::vector<std::uint8_t> bytes = withBlock(wholeBlock(bigEndian), format);
      ASSERT_EQ(expectSameBothWays(bytes), nullptr);
      // expectSameBothWays compares tables and image but not the extension, so the font is read
      // once more to look at that.
      const FontPtr font = fromMemory(bytes);
      ASSERT_TRUE(font);
      const TxfFontInfo info = txfFontInfo(font.get());
      EXPECT_TRUE(info.recorded);
      EXPECT_EQ(info.kind, TxfFontKind::distanceField);
      EXPECT_EQ(info.spread, 6);
      EXPECT_EQ(info.pixelSize, 48);
      EXPECT_STREQ(info.family, "Serif Test");
      EXPECT_STREQ(info.style, "Bold Italic");
      EXPECT_EQ(info.kerningPairs, 2u);
      EXPECT_FALSE(info.grows);
      // -2.5 texels rounds away from zero, -1/64 to none.
      EXPECT_EQ(txfKerning(font.get(), 'A', 'V'), -3);
      // This pair is stored and counted although it rounds to 0. The two lookups after it also
      // give 0, but because no such pair exists.
      EXPECT_EQ(txfKerning(font.get(), 'V', 'A'), 0);
      EXPECT_EQ(txfKerning(font.get(), 'A', 'A'), 0);
      EXPECT_EQ(txfKerning(font.get(), -1, 'V'), 0);
      // The font itself is the one the block follows.
      FontFile plain = sampleFont();
      plain.bigEndian = bigEndian;
      plain.format = format;
      if (format == 1)
        plain.image.resize(static_cast<std::size_t>(plain.height) * ((plain.width + 7) / 8));
      const FontPtr without = fromMemory(plain.bytes());
      ASSERT_TRUE(without);
      expectSameFont(*font, *without);
      EXPECT_FALSE(txfFontInfo(without.get()).recorded);
      EXPECT_EQ(txfFontInfo(without.get()).kerningPairs, 0u);
    }
  }
  // A record of a later version is skipped; so is a block after no image.
  Block later = wholeBlock(false);
  later.add("zzzz", {1, 2, 3});
  // The temporary font lives until the end of the full expression, so it still exists when
  // `recorded` is read.
  EXPECT_TRUE(txfFontInfo(fromMemory(withBlock(later)).get()).recorded);
  EXPECT_FALSE(txfFontInfo(fromMemory(withBlock(wholeBlock(false), 2)).get()).recorded);
  EXPECT_FALSE(txfFontInfo(nullptr).recorded);
  EXPECT_EQ(txfKerning(nullptr, 'A', 'V'), 0);
}

TEST(TxfExtension, AnyFaultIgnoresTheWholeBlockAndNeverTheFont) {
  using Change = std::function<void(Block&)>;
  // Builds a change that replaces the payload of the records with this tag. The captures are
  // copies, because the change runs long after this call has returned. Block::bytes works out the
  // lengths again, so only the contents are wrong.
  auto payload = [](const char* tag, std::vector<std::uint8_t> bytes) {
    return Change([=](Block& b) {
      for (Block::Record& record : b.records)
        if (record.tag == tag)
          record.payload = bytes;
    });
  };
  const Block whole = wholeBlock(false);
  // Each change is applied to a fresh whole block, so one fault at a time is at work. Between them
  // the cases fix the rules: spread is 0 for coverage and above 0 for a distance field, names hold
  // no NUL, and pairs strictly ascend and are never 0.
  const struct {
    const char* what;
    Change change;
  } faults[] = {
      {"another magic",
       [](Block& b) {
         b.magic = {0xFF, 'x', 't', 'g'};
       }},
      {"version 2", [](Block& b) { b.version = 2; }},
      {"a length past the end", [](Block& b) { b.lengthChange = 1; }},
      {"a length inside a record", [](Block& b) { b.lengthChange = -1; }},
      {"a record longer than the block",
       [](Block& b) { b.records.back().payload.resize(b.records.back().payload.size() - 6); }},
      {"two kind records", [&](Block& b) { b.records.push_back(whole.records[0]); }},
      {"kind 2", payload("kind", whole.numbers({{2, 4}, {6, 4}}))},
      {"a distance field of spread 0", payload("kind", whole.numbers({{1, 4}, {0, 4}}))},
      {"coverage with a spread", payload("kind", whole.numbers({{0, 4}, {3, 4}}))},
      {"a kind record too long", payload("kind", whole.numbers({{0, 4}, {0, 4}, {0, 1}}))},
      {"size 0", payload("size", whole.numbers({{0, 4}}))},
      {"a family with a NUL",
       payload("face", joined(name(whole, std::string("Se\0rif", 6)), name(whole, "Bold")))},
      {"a style cut off", payload("face", joined(name(whole, "Serif"), whole.numbers({{9, 2}})))},
      {"a name of 300 bytes",
       payload("face", joined(name(whole, std::string(300, 'x')), name(whole, "")))},
      {"fewer pairs than counted",
       payload("kern", whole.numbers({{3, 4}, {65, 2}, {86, 2}, {0xFF00, 2}}))},
      {"pairs out of order",
       payload("kern",
               whole.numbers({{2, 4}, {86, 2}, {65, 2}, {5, 2}, {65, 2}, {86, 2}, {5, 2}}))},
      {"a pair given twice",
       payload("kern",
               whole.numbers({{2, 4}, {65, 2}, {86, 2}, {5, 2}, {65, 2}, {86, 2}, {7, 2}}))},
      {"a pair of value 0", payload("kern", whole.numbers({{1, 4}, {65, 2}, {86, 2}, {0, 2}}))},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.what);
    Block block = wholeBlock(false);
    fault.change(block);
    std::vector<std::uint8_t> bytes = withBlock(block);
    txfLoadFailure = "before";
    ASSERT_EQ(expectSameBothWays(bytes), nullptr);
    // Set again because expectSameBothWays clears the message. If the text survives the next read,
    // a bad block was not reported as a load failure.
    txfLoadFailure = "before";
    const FontPtr font = fromMemory(bytes);
    ASSERT_TRUE(font);
    EXPECT_STREQ(txfLoadFailure, "before");
    const TxfFontInfo info = txfFontInfo(font.get());
    EXPECT_FALSE(info.recorded);
    // Size, names and kerning must be gone even when only the kind record was wrong. No part of a
    // faulty block may get through.
    EXPECT_EQ(info.pixelSize, 0);
    EXPECT_STREQ(info.family, "");
    EXPECT_EQ(info.kerningPairs, 0u);
    EXPECT_EQ(txfKerning(font.get(), 'A', 'V'), 0);
  }
  // A block cut off anywhere is no block.
  const std::vector<std::uint8_t> bytes = withBlock(whole);
  // The sample block is 97 bytes: a 12-byte header and records of 16, 12, 33 and 24. The loop
  // starts with none of them present and ends one byte short, and the font in front must load each
  // time.
  const std::size_t blockStart = bytes.size() - whole.bytes().size();
  for (std::size_t end = blockStart; end < bytes.size(); ++end) {
    const FontPtr font(readTxfMemory(bytes.data(), end));
    ASSERT_TRUE(font) << end;
    EXPECT_FALSE(txfFontInfo(font.get()).recorded) << end;
  }
}
