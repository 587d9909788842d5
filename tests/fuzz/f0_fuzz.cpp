// libFuzzer target: the F0 font reader of the font probe on arbitrary bytes.
// As the probe does, an input is an F0 file when it starts with 'F' '0'; the
// reader gets what follows. A FontFileError is a refusal; anything else that
// escapes, or a bad read, is a fault.
#include "f0_font.h"

#include <cstdint>
#include <cstdlib>

namespace {

volatile std::uint32_t tableSum = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || data[0] != 'F' || data[1] != '0')
    return 0;
  try {
    const F0Font font = readF0Font(data + 2, size - 2);
    if (font.texels.size() != std::size_t{font.imageWidth} * font.imageHeight)
      std::abort();
    // Every byte value leads to a glyph of the table.
    std::uint32_t sum = font.texels.back();
    for (const std::size_t index : font.glyphForChar)
      sum += font.glyphTable.at(index).width;
    tableSum = sum;
  } catch (const FontFileError&) {
  }
  return 0;
}
