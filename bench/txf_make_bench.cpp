// Fonts made at run time beside FTGL's FTTextureFont, which also renders its
// glyphs from a TrueType file while the program runs, in one process and one
// GL context:
//  - from nothing to the first drawn frame of a 2,000-glyph paragraph in
//    DejaVu Sans at 24 px: the font opened, the glyphs the paragraph needs
//    rendered, the paragraph wrapped to the window (FTGL's FTSimpleLayout,
//    this library's layout), the texture made, drawn, glFinish; and the font
//    freed again;
//  - the cost of a glyph added to a font that is in use already, per glyph:
//    256 codes the font did not have, added and drawn (here a growth, its
//    sub-image upload and a layout's draw; FTGL's first Render of them);
//  - laying a long paragraph (20,000 glyphs) out with kerning and without.
// After the table, each of this library's times as a ratio to FTGL's, and the
// layout's with kerning to without (medians when repeated).
#include "bench_support.h"
#include "txf/txf.h"
#include "txf/txf_layout.h"
#include "txf/txf_make.h"
#include "txf/txf_text.h"
#include "xharness/harness.h"

#include <FTGL/ftgl.h>
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int windowSize = 960;
constexpr float lineLength = 940; // pixels: the paragraph's wrapping width
constexpr int pixelSize = 24;
constexpr int paragraphGlyphs = 2000;
constexpr int addedGlyphs = 256;

const char* const ttf = GLTOUR_BENCH_TTF;

// Words of English text, the same every run, to `glyphs` bytes.
std::string paragraph(int glyphs) {
  static const char* const words[] = {
      "The",   "quick", "brown",    "fox",    "jumps", "over", "the",     "lazy",  "dog,",
      "while", "five",  "wizards",  "box",    "AVA",   "To",   "Te",      "P.",    "Yo",
      "jolly", "quiz",  "tables",   "of",     "text",  "laid", "out",     "in",    "lines;",
      "Water", "Tower", "everyday", "affair", "LT",    "Wave", "reading", "types", "again."};
  std::string text;
  unsigned seed = 2024;
  while (static_cast<int>(text.size()) < glyphs) {
    seed = seed * 1103515245u + 12345u;
    if (!text.empty())
      text += ' ';
    text += words[(seed >> 16) % (sizeof words / sizeof *words)];
  }
  text.resize(static_cast<std::size_t>(glyphs));
  return text;
}

// 256 codes DejaVu Sans has and the paragraph's font lacks: Latin Extended,
// Greek and Cyrillic letters, as UTF-8.
std::string newCodes() {
  std::string text;
  int count = 0;
  for (const auto& [first, last] : {std::pair{0x100, 0x17F}, {0x391, 0x3C9}, {0x410, 0x44F}})
    for (int code = first; code <= last && count < addedGlyphs; ++code) {
      if (code == 0x3A2)
        continue; // unassigned
      char bytes[2] = {static_cast<char>(0xC0 | code >> 6),
                       static_cast<char>(0x80 | (code & 0x3F))};
      text.append(bytes, 2);
      ++count;
    }
  return text;
}

void useWindow() {
  static const bool made = (bench::makeWindow("txf_make_bench", windowSize), true);
  static_cast<void>(made);
}

TxfLayoutOptions wrapped() {
  TxfLayoutOptions options;
  options.maxWidth = lineLength;
  return options;
}

// A layout drawn from the window's top left corner, as FTGL's is below.
void drawLayout(TxfFont& font, const TxfLayout& layout) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, font.textureName);
  glPushMatrix();
  glTranslatef(10, windowSize - 30, 0);
  drawTxfLayout(layout);
  glPopMatrix();
  glDisable(GL_TEXTURE_2D);
}

TxfFont* makeFont(std::vector<TxfCodeRange> codes, benchmark::State& state) {
  TxfMakeOptions options;
  options.pixelSize = pixelSize;
  options.codes = std::move(codes);
  const TxfMakeResult made = makeTxfFont(ttf, options);
  if (!made.font)
    state.SkipWithError(made.failure.c_str());
  return made.font;
}

// This library: the font made with `codes` at once (none: all on demand).
void firstFrame(benchmark::State& state, std::vector<TxfCodeRange> codes) {
  useWindow();
  const std::string text = paragraph(paragraphGlyphs);
  for (auto _ : state) {
    TxfFont* font = makeFont(codes, state);
    if (!font)
      return;
    // The layout adds the glyphs the paragraph needs.
    const TxfLayout layout =
        layOutTxfText(font, text.data(), static_cast<int>(text.size()), wrapped());
    setUpTxfReadyTexture(font, false);
    glClear(GL_COLOR_BUFFER_BIT);
    drawLayout(*font, layout);
    glFinish();
    releaseTxfFontAndTexture(font);
  }
  state.SetItemsProcessed(state.iterations() * paragraphGlyphs);
}

// FTGL's font of the same file at the same size, or null with the state
// skipped.
std::unique_ptr<FTTextureFont> ftglFont(benchmark::State& state) {
  auto font = std::make_unique<FTTextureFont>(ttf);
  if (font->Error() || !font->FaceSize(pixelSize)) {
    state.SkipWithError("FTGL cannot load the font");
    font.reset();
  }
  return font;
}

// FTGL's own layout, wrapping as this library's does.
void ftglRender(FTTextureFont& font, const std::string& text) {
  FTSimpleLayout layout;
  layout.SetFont(&font);
  layout.SetLineLength(lineLength);
  glPushMatrix();
  glTranslatef(10, windowSize - 30, 0);
  layout.Render(text.c_str());
  glPopMatrix();
}

void ftglFirstFrame(benchmark::State& state) {
  useWindow();
  const std::string text = paragraph(paragraphGlyphs);
  for (auto _ : state) {
    const auto font = ftglFont(state);
    if (!font)
      return;
    glClear(GL_COLOR_BUFFER_BIT);
    ftglRender(*font, text);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * paragraphGlyphs);
}

// Times adding 256 glyphs to a font in use and drawing them: `start` makes
// the font and draws printable ASCII with it, `add` adds and draws the new
// codes; only `add` and its glFinish are timed, and the font goes untimed.
template <typename Start, typename Add>
void timeAdding(benchmark::State& state, Start start, Add add) {
  useWindow();
  const std::string ascii = paragraph(200), added = newCodes();
  for (auto _ : state) {
    state.PauseTiming();
    auto font = start(ascii);
    if (!font)
      return;
    glFinish();
    state.ResumeTiming();
    add(*font, added);
    glFinish();
    state.PauseTiming();
    font.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * addedGlyphs);
}

struct FontAndTexture {
  void operator()(TxfFont* font) const { releaseTxfFontAndTexture(font); }
};

void addedOnDemand(benchmark::State& state) {
  timeAdding(
      state,
      [&](const std::string& ascii) {
        std::unique_ptr<TxfFont, FontAndTexture> font(makeFont({{32, 126}}, state));
        if (font) {
          setUpTxfReadyTexture(font.get(), false);
          drawLayout(*font, layOutTxfText(font.get(), ascii.data(), int(ascii.size())));
        }
        return font;
      },
      [](TxfFont& font, const std::string& added) {
        drawLayout(font, layOutTxfText(&font, added.data(), int(added.size()), wrapped()));
      });
}

void ftglFirstRender(benchmark::State& state) {
  timeAdding(
      state,
      [&](const std::string& ascii) {
        auto font = ftglFont(state);
        if (font)
          ftglRender(*font, ascii);
        return font;
      },
      [](FTTextureFont& font, const std::string& added) { ftglRender(font, added); });
}

// A paragraph of 20,000 glyphs wrapped to the window, kerned or not, with a
// font that has its glyphs (made with printable ASCII, its growth stopped).
void layOut(benchmark::State& state, bool kerning) {
  static TxfFont* const font = [] {
    TxfMakeOptions options;
    options.pixelSize = pixelSize;
    TxfFont* made = makeTxfFont(ttf, options).font;
    stopTxfFontGrowth(made);
    return made;
  }();
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  const std::string text = paragraph(10 * paragraphGlyphs);
  TxfLayoutOptions options = wrapped();
  options.kerning = kerning;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        layOutTxfText(font, text.data(), static_cast<int>(text.size()), options));
  state.counters["per_glyph"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(text.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Prints, after the usual table, each of this library's times as a ratio to
// FTGL's doing the same, and kerning's cost in the layout (medians when
// repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (bench::isReported(run))
        seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [&](const char* ours, const char* theirs, const char* what) {
      const double a = seconds_[ours], b = seconds_[theirs];
      if (a > 0 && b > 0)
        std::printf("%-58s %5.2f\n", what, a / b);
    };
    std::printf("\n");
    ratio("first frame: made on demand", "first frame: FTGL FTTextureFont",
          "first frame, glyphs on demand / FTGL");
    ratio("first frame: ASCII made at once", "first frame: FTGL FTTextureFont",
          "first frame, printable ASCII made at once / FTGL");
    ratio("256 glyphs added: a growth", "256 glyphs added: FTGL's first Render",
          "a glyph added on demand / FTGL's first render of one");
    ratio("layOutTxfText, kerned", "layOutTxfText, not kerned", "layout kerned / not kerned");
  }

private:
  std::map<std::string, double> seconds_;
};

} // namespace

BENCHMARK_CAPTURE(firstFrame, onDemand, std::vector<TxfCodeRange>{})
    ->Name("first frame: made on demand")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstFrame, ascii, std::vector<TxfCodeRange>{{32, 126}})
    ->Name("first frame: ASCII made at once")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ftglFirstFrame)
    ->Name("first frame: FTGL FTTextureFont")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(addedOnDemand)
    ->Name("256 glyphs added: a growth")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ftglFirstRender)
    ->Name("256 glyphs added: FTGL's first Render")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layOut, kerned, true)
    ->Name("layOutTxfText, kerned")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layOut, plain, false)
    ->Name("layOutTxfText, not kerned")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  RatioReporter reporter;
  return bench::run(argc, argv, reporter);
}
