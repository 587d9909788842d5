// The F0 font reader of the font probe (example 37): glyph cells, the default
// glyph, and files that end early or claim more than they hold; read from a
// stream and from memory alike.
#include "examples/fonts/f0_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Record {
  int code, width, x, y;
};

// An F0 file after its magic bytes, little-endian.
struct F0File {
  std::uint32_t width = 8, height = 4, lineHeight = 3;
  std::vector<Record> records{{'A', 2, 0, 0}, {255, 3, 4, 1}};
  std::int64_t glyphCount = -1; // -1: the number of records
  std::vector<std::uint8_t> texels;

  std::string bytes() const {
    std::string out;
    auto number = [&](std::uint32_t value, int size) {
      for (int i = 0; i < size; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
    };
    const auto count = glyphCount < 0 ? records.size() : static_cast<std::size_t>(glyphCount);
    for (std::uint32_t field : {width, height, lineHeight, static_cast<std::uint32_t>(count)})
      number(field, 4);
    for (const Record& r : records) {
      number(static_cast<std::uint32_t>(r.code), 1);
      number(static_cast<std::uint32_t>(r.width), 1);
      number(static_cast<std::uint32_t>(r.x), 2);
      number(static_cast<std::uint32_t>(r.y), 2);
    }
    if (texels.empty())
      for (std::uint32_t i = 0; i < width * height; ++i)
        out.push_back(static_cast<char>(i));
    out.append(texels.begin(), texels.end());
    return out;
  }
};

F0Font fromMemory(const std::string& bytes) {
  // Exactly the bytes given, so a read past them is caught by the sanitizers.
  const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  return readF0Font(copy.data(), copy.size());
}

// The font read from a stream, after checking that memory gives the same.
F0Font read(const std::string& bytes) {
  std::istringstream in(bytes);
  F0Font font = readF0Font(in);
  const F0Font same = fromMemory(bytes);
  EXPECT_EQ(same.imageWidth, font.imageWidth);
  EXPECT_EQ(same.imageHeight, font.imageHeight);
  EXPECT_EQ(same.lineHeight, font.lineHeight);
  EXPECT_EQ(same.glyphForChar, font.glyphForChar);
  EXPECT_EQ(same.texels, font.texels);
  EXPECT_EQ(same.glyphTable.size(), font.glyphTable.size());
  return font;
}

template <typename Read>
std::string failureOf(Read read) {
  try {
    read();
  } catch (const FontFileError& error) {
    return error.what();
  }
  return "no failure";
}

// The message both ways of reading give (they must agree).
std::string failure(const std::string& bytes) {
  const std::string fromStream = failureOf([&] {
    std::istringstream in(bytes);
    readF0Font(in);
  });
  EXPECT_EQ(failureOf([&] { fromMemory(bytes); }), fromStream);
  return fromStream;
}

TEST(F0Reader, CellsBecomeTextureCoordinatesAndTheDefaultFillsTheRest) {
  const F0Font font = read(F0File{}.bytes());
  EXPECT_EQ(font.imageWidth, 8u);
  EXPECT_EQ(font.imageHeight, 4u);
  EXPECT_EQ(font.lineHeight, 3u);
  ASSERT_EQ(font.glyphTable.size(), 2u);
  const TextGlyph& a = font.glyphTable[0];
  EXPECT_FLOAT_EQ(a.s0, 0.0f);
  EXPECT_FLOAT_EQ(a.t0, 0.0f);
  EXPECT_FLOAT_EQ(a.s1, 0.25f);
  EXPECT_EQ(a.width, 2u);
  const TextGlyph& fallback = font.glyphTable[1];
  EXPECT_FLOAT_EQ(fallback.s0, 0.5f);
  EXPECT_FLOAT_EQ(fallback.t0, 0.25f);
  EXPECT_FLOAT_EQ(fallback.s1, 0.875f);
  EXPECT_EQ(fallback.width, 3u);
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(font.glyphForChar[code], code == 'A' ? 0u : 1u) << code;
  ASSERT_EQ(font.texels.size(), 32u);
  for (std::size_t i = 0; i < font.texels.size(); ++i)
    EXPECT_EQ(font.texels[i], i);
}

TEST(F0Reader, ALaterRecordForACodeReplacesTheEarlierOne) {
  F0File file;
  file.records = {{'A', 2, 0, 0}, {255, 3, 4, 1}, {'A', 1, 6, 2}};
  const F0Font font = read(file.bytes());
  EXPECT_EQ(font.glyphTable.size(), 3u);
  EXPECT_EQ(font.glyphForChar['A'], 2u);
  EXPECT_EQ(font.glyphForChar['B'], 1u);
}

TEST(F0Reader, AFontWithoutCode255IsRefused) {
  F0File file;
  file.records = {{'A', 2, 0, 0}, {254, 3, 4, 1}};
  EXPECT_EQ(failure(file.bytes()), "Font file contains no default glyph");
}

// Every cut of a good file fails, with the part it ends in.
TEST(F0Reader, AFileThatEndsEarlyNamesWhereItEnds) {
  const std::string whole = F0File{}.bytes(); // 16 header, 12 records, 32 texels
  ASSERT_EQ(whole.size(), 60u);
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const std::string expected = length < 16   ? "Font file ends inside its header"
                                 : length < 28 ? "Font file ends inside its glyph records"
                                               : "Font file ends inside its texels";
    EXPECT_EQ(failure(whole.substr(0, length)), expected) << length << " bytes";
  }
}

// Sizes far beyond what the file holds are refused before anything is made
// from them; so are sizes GL cannot take.
TEST(F0Reader, SizesBeyondTheFileOrGlAreRefused) {
  struct Case {
    const char* what;
    std::uint32_t width, height;
    std::int64_t glyphCount;
    const char* message;
  };
  const Case cases[] = {
      {"no columns", 0, 4, -1, "Font file image size out of range"},
      {"no rows", 8, 0, -1, "Font file image size out of range"},
      {"width past GLsizei", 0x80000000u, 1, -1, "Font file image size out of range"},
      {"height past GLsizei", 1, 0xFFFFFFFFu, -1, "Font file image size out of range"},
      {"4 billion glyphs", 8, 4, 0xFFFFFFFF, "Font file ends inside its glyph records"},
      {"16 gigatexels", 0x20000, 0x20000, -1, "Font file ends inside its texels"},
      {"largest image", 0x7FFFFFFF, 0x7FFFFFFF, -1, "Font file ends inside its texels"},
  };
  for (const Case& c : cases) {
    F0File file;
    file.width = c.width;
    file.height = c.height;
    file.glyphCount = c.glyphCount;
    file.texels = {1, 2, 3};
    EXPECT_EQ(failure(file.bytes()), c.message) << c.what;
  }
}

TEST(F0Reader, BytesAfterTheTexelsAreLeftAlone) {
  F0File file;
  file.texels.assign(32 + 5, 7);
  EXPECT_EQ(read(file.bytes()).texels.size(), 32u);
}

} // namespace
