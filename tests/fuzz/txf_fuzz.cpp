// libFuzzer target: readTxfFile on arbitrary bytes, with the luminance-alpha
// switch off and on, so every header, record and image path is reached.
#include "txf/txf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Where the fuzzer's reads of the loaded tables end up, so they are not optimised away.
volatile int tableSum = 0;

// The loader reads from a path, so each input goes through one scratch file.
const std::string& scratchPath() {
  static const std::string path = [] {
    char name[] = "/tmp/txf-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
      std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

struct ScratchRemover {
  ~ScratchRemover() { std::remove(scratchPath().c_str()); }
} remover;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (!file)
    std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  for (const bool pairs : {false, true}) {
    txfLuminanceAlpha = pairs;
    TxfFont* font = readTxfFile(scratchPath().c_str());
    if (font) {
      // Touch every table entry, so a wrong size shows as a bad read.
      int sum = 0;
      for (int i = 0; i < font->codeSpan; ++i)
        sum += font->quadByCode[i] ? static_cast<int>(font->quadByCode[i]->advance) : 0;
      if (font->image)
        sum += font->image[static_cast<std::size_t>(font->imageWidth) * font->imageHeight *
                               font->imageTexelBytes -
                           1];
      tableSum = sum;
    }
    releaseTxfFont(font);
  }
  return 0;
}
