// Fonts read, measured and laid out on several threads at once: every thread
// sees its own load failures, and loads, measures and lays out (wrapping, with
// ICU's iterators) what it would on one thread; so does a font made at run
// time once its growth is stopped.
// Built a second time with ThreadSanitizer (scripts/test.sh --sanitize=thread),
// which also reports any access the threads make to shared state unguarded.
#include "txf/txf_layout.h"
#include "txf/txf_make.h"
#include "txf_fixture.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace txf_fixture;

namespace {

// 'A' (advance 9) and 'B' (7).
FontFile goodFont() {
  return fontWith({{65, 8, 10, 0, 0, 9, 0, 0}, {66, 6, 10, 0, 0, 7, 10, 0}});
}

// The font one thread fails to read, again and again.
struct BrokenFont {
  std::string what;
  std::string path;                // read with readTxfFile, when not empty
  std::vector<std::uint8_t> bytes; // else read with readTxfMemory
  const char* message;             // the failure the thread must see
};

// What the thread found.
struct Findings {
  const char* failureAtStart = "not looked at";
  std::string firstFault; // empty while all went as expected
};

// Each round, a good font read from its file and its bytes and measured leaves
// the thread's last failure as it is, and the broken font fails with its own
// message.
void run(const BrokenFont& b, Findings& f, const std::string& goodPath,
         const std::vector<std::uint8_t>& goodBytes, const TxfFont& shared,
         const std::atomic<bool>& go, int rounds) {
  f.failureAtStart = txfLoadFailure;
  while (!go.load())
    std::this_thread::yield();
  const auto fault = [&](int round, const std::string& text) {
    if (f.firstFault.empty())
      f.firstFault = "round " + std::to_string(round) + ": " + text;
  };
  const char* expected = nullptr; // before the thread's first failure
  for (int round = 0; round < rounds && f.firstFault.empty(); ++round) {
    for (TxfFont* font :
         {readTxfFile(goodPath.c_str()), readTxfMemory(goodBytes.data(), goodBytes.size())}) {
      if (!font) {
        fault(round, std::string("the good font failed: ") + txfLoadFailure);
        continue;
      }
      if (std::memcmp(font->quads, shared.quads, 2 * sizeof(TxfGlyphQuad)) != 0)
        fault(round, "the good font's quads differ");
      releaseTxfFont(font);
    }
    int width = 0, descent = 0;
    measureTxfText(&shared, "ABBA", 4, &width, nullptr, &descent);
    if (width != 32 || descent != 3)
      fault(round, "bytes measured " + std::to_string(width) + ", " + std::to_string(descent));
    measureTxfUtf8Text(&shared, "BAB", 3, &width, nullptr, nullptr);
    if (width != 23)
      fault(round, "UTF-8 measured " + std::to_string(width));
    // The space has no glyph and no replacement: "AB " and "BA" at 20 texels.
    TxfLayoutOptions wrapped;
    wrapped.maxWidth = 20;
    const TxfLayout layout = layOutTxfText(&shared, "AB BA", 5, wrapped);
    if (layout.lines().size() != 2 || layout.lines()[1].begin != 3)
      fault(round, "laid out in " + std::to_string(layout.lines().size()) + " lines");
    if (txfLoadFailure != expected)
      fault(round, std::string("after good loads: ") + (txfLoadFailure ? txfLoadFailure : "null"));

    TxfFont* broken = b.path.empty() ? readTxfMemory(b.bytes.data(), b.bytes.size())
                                     : readTxfFile(b.path.c_str());
    releaseTxfFont(broken);
    if (broken)
      fault(round, "the broken font loaded");
    if (!txfLoadFailure || std::strcmp(txfLoadFailure, b.message) != 0)
      fault(round, std::string("failure: ") + (txfLoadFailure ? txfLoadFailure : "null"));
    expected = txfLoadFailure;
  }
}

TEST(TxfThreads, EachThreadSeesItsOwnLoadFailure) {
  const std::vector<std::uint8_t> goodBytes = goodFont().bytes();
  const std::string goodPath = writeFile("good.txf", goodBytes);
  const FontPtr shared = load(goodFont(), "shared.txf");
  ASSERT_TRUE(shared) << txfLoadFailure;

  FontFile noGlyphs = goodFont();
  noGlyphs.glyphCount = 0;
  FontFile noWidth = goodFont();
  noWidth.width = 0;
  FontFile otherOrder = goodFont();
  otherOrder.bigEndian = true;
  std::vector<std::uint8_t> badOrder = goodBytes;
  badOrder[4] = 0x11;
  std::vector<std::uint8_t> cutInGlyphs = goodBytes;
  cutInGlyphs.resize(32 + 12 + 5);
  std::vector<std::uint8_t> cutInImage = otherOrder.bytes();
  cutInImage.pop_back();

  const std::vector<BrokenFont> brokenFonts = {
      {"a file that is not there", goodPath + ".missing", {}, "file open failed."},
      {"a text file", writeFile("text.txf", {'t', 'e', 'x', 't'}), {}, "not a texture font file."},
      {"a file cut in its glyphs", writeFile("cut.txf", cutInGlyphs), {}, "premature end of file."},
      {"a file of the other byte order cut in its image",
       writeFile("swapped.txf", cutInImage),
       {},
       "premature end of file."},
      {"bytes with no glyphs", "", noGlyphs.bytes(), "glyph count out of range."},
      {"bytes of an image 0 wide", "", noWidth.bytes(), "image size out of range."},
      {"bytes with a bad byte-order word", "", badOrder, "not a texture font file."},
      {"no bytes", "", {}, "not a texture font file."},
  };

  // The main thread's own failure, which no other thread's may change.
  txfLoadFailure = nullptr;
  ASSERT_EQ(readTxfFile((goodPath + ".main").c_str()), nullptr);
  const char* mainFailure = txfLoadFailure;
  ASSERT_STREQ(mainFailure, "file open failed.");

  std::atomic<bool> go{false};
  std::vector<Findings> findings(brokenFonts.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < brokenFonts.size(); ++i)
    threads.emplace_back(run, std::cref(brokenFonts[i]), std::ref(findings[i]), std::cref(goodPath),
                         std::cref(goodBytes), std::cref(*shared), std::cref(go), 1000);
  go = true;
  for (std::thread& t : threads)
    t.join();

  for (std::size_t i = 0; i < brokenFonts.size(); ++i) {
    SCOPED_TRACE(brokenFonts[i].what);
    // A new thread starts with no failure, whatever other threads had.
    EXPECT_EQ(findings[i].failureAtStart, nullptr);
    EXPECT_EQ(findings[i].firstFault, "");
  }
  EXPECT_EQ(txfLoadFailure, mainFailure);
}

} // namespace

// A font made at run time whose growth has been stopped is read only, as any
// font: eight threads lay out the same kerned, wrapped text with it at once
// and each gets the layout one thread gets, the same records at the same
// places, and what the font says of itself.
TEST(TxfThreads, AStoppedRunTimeFontIsLaidOutOnManyThreads) {
  TxfMakeOptions options;
  options.pixelSize = 20;
  const TxfMakeResult made = makeTxfFont("DejaVu Sans", options);
  const FontPtr font(made.font);
  ASSERT_TRUE(font) << made.failure;
  const std::string text = "AVATAR To Tea, P. Yoke: Καλημέρα, Привет, 日本語 and the rest of it. "
                           "Water under the bridge, LT, wave after wave.";
  ASSERT_EQ(prepareTxfGlyphs(font.get(), text.data(), int(text.size())), 0);
  stopTxfFontGrowth(font.get());
  TxfLayoutOptions wrapped;
  wrapped.maxWidth = 200;
  const TxfLayout expected = layOutTxfText(font.get(), text.data(), int(text.size()), wrapped);
  ASSERT_GT(expected.lines().size(), 2u);

  std::atomic<bool> go{false};
  std::vector<std::string> faults(8);
  std::vector<std::thread> threads;
  for (std::string& fault : faults)
    threads.emplace_back([&] {
      while (!go.load())
        std::this_thread::yield();
      for (int round = 0; round < 200 && fault.empty(); ++round) {
        const TxfLayout layout = layOutTxfText(font.get(), text.data(), int(text.size()), wrapped);
        if (layout.glyphs().size() != expected.glyphs().size() ||
            layout.lines().size() != expected.lines().size())
          fault = "another layout in round " + std::to_string(round);
        for (std::size_t i = 0; fault.empty() && i < layout.glyphs().size(); ++i) {
          const TxfLayoutGlyph &a = layout.glyphs()[i], &b = expected.glyphs()[i];
          if (a.glyph != b.glyph || a.x != b.x || a.y != b.y)
            fault = "glyph " + std::to_string(i) + " differs in round " + std::to_string(round);
        }
        const TxfFontInfo info = txfFontInfo(font.get());
        if (info.grows || info.pixelSize != 20 || txfKerning(font.get(), 'A', 'V') >= 0)
          fault = "the font says something else in round " + std::to_string(round);
      }
    });
  go = true;
  for (std::thread& t : threads)
    t.join();
  for (const std::string& fault : faults)
    EXPECT_EQ(fault, "");
}
