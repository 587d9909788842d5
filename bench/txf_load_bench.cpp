// Loading a large TXF font next to reading the same file's bytes, so the
// loader's own work (byte order, quads, code table) shows as the difference.
#include "txf/txf.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const char* const fontPath = GLTOUR_BENCH_FONT;

long fileSize() {
  std::FILE* file = std::fopen(fontPath, "rb");
  if (!file)
    return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

void readTxf(benchmark::State& state) {
  int glyphs = 0;
  for (auto _ : state) {
    TxfFont* font = readTxfFile(fontPath);
    if (!font) {
      state.SkipWithError(txfLoadFailure);
      return;
    }
    glyphs = font->glyphCount;
    benchmark::DoNotOptimize(font->quadByCode);
    releaseTxfFont(font);
  }
  state.SetBytesProcessed(state.iterations() * fileSize());
  state.counters["glyphs"] = glyphs;
}

// The same bytes into one buffer taken for the purpose, as the loader takes its own.
void freadFile(benchmark::State& state) {
  const long size = fileSize();
  for (auto _ : state) {
    std::FILE* file = std::fopen(fontPath, "rb");
    if (!file) {
      state.SkipWithError("cannot open the benchmark font");
      return;
    }
    std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(size)]);
    benchmark::DoNotOptimize(std::fread(bytes.get(), 1, static_cast<std::size_t>(size), file));
    benchmark::DoNotOptimize(bytes.get());
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

BENCHMARK(readTxf)->Name("readTxfFile")->Unit(benchmark::kMicrosecond);
BENCHMARK(freadFile)->Name("fread")->Unit(benchmark::kMicrosecond);
