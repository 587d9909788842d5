// Loading a large TXF font next to reading the same file's bytes, so the
// loader's own work (byte order, quads, code table) shows as the difference.
//
// Both are measured twice, with the allocator set two ways:
//  - fresh memory: every large block (the file's bytes, the quads, the code
//    table) is mapped from the kernel when it is taken and unmapped when it is
//    freed. A program that loads its fonts once at start-up pays this: each
//    page is zeroed by the kernel and faulted in on first touch.
//  - reused memory: large blocks come from the heap, and a block freed by one
//    load serves the next one, already in the cache. Loading fonts again and
//    again (the fuzzer, a font browser) pays this.
// glibc's own choice between the two moves with the sizes freed so far, so
// each benchmark fixes it before it starts.
#include "txf/txf.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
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

enum class Memory { fresh, reused };

// glibc's default threshold, fixed: blocks of 128 KiB and more are mapped
// fresh. Or a threshold above every block the benchmark takes, with trimming
// off, so that freed blocks stay in the heap for the next load.
void useMemory(Memory memory) {
  if (memory == Memory::fresh) {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  } else {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  }
}

void readTxf(benchmark::State& state, Memory memory) {
  useMemory(memory);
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
void freadFile(benchmark::State& state, Memory memory) {
  useMemory(memory);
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

BENCHMARK_CAPTURE(readTxf, fresh, Memory::fresh)
    ->Name("readTxfFile/fresh")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(freadFile, fresh, Memory::fresh)
    ->Name("fread/fresh")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readTxf, reused, Memory::reused)
    ->Name("readTxfFile/reused")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(freadFile, reused, Memory::reused)
    ->Name("fread/reused")
    ->Unit(benchmark::kMicrosecond);
