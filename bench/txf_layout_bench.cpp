// What laying text out costs a glyph, side by side in one run: a page of
// ASCII words as the layout takes it (the plain path: no clusters,
// normalisation or bidi to work out), the same page forced through the
// shaper (ICU's grapheme clusters, NFC, the bidi check), and pages that need
// the shaping: accented Latin written decomposed, Hebrew inside English, and
// Arabic. Unwrapped and wrapped at 400 texels. Needs no GL context. After the
// run it prints the shaped page's time as a ratio to the plain one's.
#include "txf/layout/txf_shaping.h"
#include "txf/txf.h"
#include "txf/txf_layout.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int pageCodes = 20000;

TxfFont* font() {
  static TxfFont* const loaded = readTxfFile(GLTOUR_BENCH_TEXT_FONT);
  return loaded;
}

// Words of the given pieces (each one code or cluster) and spaces, about
// pageCodes codes, the same every run.
std::string page(const std::vector<std::string>& pieces) {
  std::string text;
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int codes = 0; codes < pageCodes; ++codes) {
    if (next() % 6 == 0 && !text.empty() && text.back() != ' ')
      text += ' ';
    else
      text += pieces[next() % pieces.size()];
  }
  return text;
}

std::vector<std::string> asciiPieces() {
  std::vector<std::string> pieces;
  for (char c = '!'; c <= '~'; ++c)
    pieces.emplace_back(1, c);
  return pieces;
}

const std::string& text(int kind) {
  static const std::map<int, std::string> pages = {
      {0, page(asciiPieces())},
      {1, page({"e\xCC\x81", "a", "n", "c\xCC\xA7", "o\xCC\x88", "t", "u\xCC\x80", "s"})},
      {2, page({"a", "b", "c", "d", "e", "\xD7\x90", "\xD7\x91", "\xD7\x92", "(", ")", "1"})},
      {3,
       page({"\xD8\xA8", "\xD8\xAA", "\xD9\x84", "\xD8\xA7", "\xD9\x85", "\xD9\x86", "\xD9\x8E"})},
  };
  return pages.at(kind);
}

void layOutPage(benchmark::State& state, int kind, bool shapeAll, float width) {
  if (!font()) {
    state.SkipWithError("no text font");
    return;
  }
  const std::string& t = text(kind);
  TxfLayoutOptions options;
  options.maxWidth = width;
  txf_detail::shapePlainText = shapeAll;
  std::size_t glyphs = 0;
  for (auto _ : state) {
    const TxfLayout layout = layOutTxfText(font(), t.data(), static_cast<int>(t.size()), options);
    glyphs = layout.glyphs().size();
    benchmark::DoNotOptimize(layout.glyphs().data());
  }
  txf_detail::shapePlainText = false;
  state.counters["per_glyph"] =
      benchmark::Counter(static_cast<double>(glyphs) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["glyphs"] = static_cast<double>(glyphs);
}

// Reports the medians of repeats, and the ratios of shaped to plain.
class Reporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name == "median")
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* wrap : {"unwrapped", "wrapped at 400"}) {
      const std::string plain = std::string("ASCII page, plain path, ") + wrap;
      const std::string shaped = std::string("ASCII page, shaped, ") + wrap;
      if (medians_.count(plain) && medians_.count(shaped))
        std::printf("ASCII page %s: shaped / plain = %.2f\n", wrap,
                    medians_[shaped] / medians_[plain]);
    }
  }

private:
  std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
  struct Case {
    const char* name;
    int kind;
    bool shapeAll;
  } cases[] = {{"ASCII page, plain path", 0, false},
               {"ASCII page, shaped", 0, true},
               {"decomposed Latin page", 1, false},
               {"Hebrew inside English page", 2, false},
               {"Arabic page", 3, false}};
  for (const Case& c : cases) {
    for (const float width : {0.0f, 400.0f}) {
      const std::string name =
          std::string(c.name) + (width > 0 ? ", wrapped at 400" : ", unwrapped");
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        layOutPage(state, c.kind, c.shapeAll, width);
      })->UseRealTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
