// libFuzzer target: the text walk behind measureTxfText and
// drawTxfColouredText on arbitrary bytes, escape sequences cut anywhere.
//
// The walk is checked against what the escapes mean: it takes the bytes in
// order, each escape whole, and stops only at the end or at an escape the text
// cuts off; the coloured walk sees the same characters, and every corner
// colour it hands out can be read. measureTxfText runs on a font with a glyph
// for every code a byte can give that has one (0 to 127; bytes from 128 are
// negative codes no font can hold, and the abort findTxfQuad makes for them is not
// what this looks for), so it is fed the text with each byte's top bit
// cleared, which keeps every escape as it was.
#include "fuzz_font.h"
#include "txf/draw/txf_text_walk.h"
#include "txf/txf.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

volatile int colourSum = 0;

// Walks the text and checks the walk; returns the codes and their advance sum.
std::vector<int> walkAndCheck(const char* text, int length, int& advances) {
  std::vector<int> codes;
  int next = 0; // the first byte the walk has not yet handed out
  advances = 0;
  txf_detail::walkText(
      text, length,
      [&](const GLubyte* sequence, int size) {
        check(reinterpret_cast<const char*>(sequence) == text + next);
        check(sequence[0] == txf_detail::escape);
        check(size == (next + 1 < length ? txf_detail::escapeLength(text[next + 1]) : 1));
        check(size <= length - next);
        next += size;
      },
      [&](int code) {
        check(next < length && code == static_cast<signed char>(text[next]));
        check(text[next] != txf_detail::escape);
        codes.push_back(code);
        advances += code >= 0 ? fuzzAdvance(code) : 0;
        ++next;
      });
  // Short of the end only where an escape does not fit in what is left.
  if (next != length) {
    check(text[next] == txf_detail::escape && next + 1 < length);
    check(txf_detail::escapeLength(text[next + 1]) > length - next);
  }
  return codes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TxfFont* const font = fuzzFont(codeRange(0, 127));
  if (size > 1 << 20)
    return 0;
  // A copy of just the input's size, so a read past its end is caught.
  const std::vector<char> text(data, data + size);
  const int length = static_cast<int>(size);
  int advances = 0;
  const std::vector<int> codes = walkAndCheck(text.data(), length, advances);

  std::vector<int> colouredCodes;
  int sum = 0;
  txf_detail::walkColouredText(
      text.data(), length, [&](const GLubyte* colour) { sum += colour[0] + colour[1] + colour[2]; },
      [&](int code, const GLubyte* const* corners) {
        colouredCodes.push_back(code);
        if (corners)
          for (int corner = 0; corner < 4; ++corner)
            if (corners[corner])
              sum += corners[corner][0] + corners[corner][1] + corners[corner][2];
      });
  check(colouredCodes == codes);
  colourSum = sum;

  std::vector<char> ascii(text);
  for (char& byte : ascii)
    byte = static_cast<char>(byte & 0x7F);
  walkAndCheck(ascii.data(), length, advances);
  int width = 0, ascent = 0, descent = 0;
  measureTxfText(font, ascii.data(), length, &width, &ascent, &descent);
  check(width == advances && ascent == 10 && descent == 3);
  return 0;
}
