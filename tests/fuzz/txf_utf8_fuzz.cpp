// libFuzzer target: measureTxfUtf8Text, the UTF-8 decoding and glyph
// fallback behind drawTxfUtf8Text, on arbitrary bytes.
//
// Plain text (no byte from 0xCC on, no soft hyphen: every code below U+0300)
// is measured code by code: an ASCII byte is never part of another sequence,
// so it always stands for itself (but the LF of CR LF, one cluster drawn with
// the CR's glyph); every other byte belongs to a code at least 0x80 (or to a
// replacement), which these fonts lack, and a run of r such bytes gives
// between ceil(r / 4) and r codes. Measured with a font that has U+FFFD, each
// of those codes takes U+FFFD's advance; with one that has only ASCII, '?''s;
// with one that has neither of them, none. The three widths must tell the
// same number of replaced codes. Any other text is shaped (NFC, clusters,
// invisible codes): there each replacement stands for a cluster of bytes
// beyond ASCII, so the first two fonts' widths still differ by a whole number
// of them, no more than such bytes, and the third is the second less at least
// those.
#include "fuzz_font.h"
#include "txf/layout/txf_shaping.h"
#include "txf/txf.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

int widthOf(const TxfFont* font, const char* text, int length) {
  int width = -1, ascent = 0, descent = 0;
  measureTxfUtf8Text(font, text, length, &width, &ascent, &descent);
  check(ascent == 10 && descent == 3);
  return width;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TxfFont* const withReplacement = [] {
    std::vector<int> codes = codeRange(0, 127);
    codes.push_back(0xFFFD);
    return fuzzFont(codes);
  }();
  static TxfFont* const asciiOnly = fuzzFont(codeRange(0, 127));
  static TxfFont* const withoutQuestionMark = [] {
    std::vector<int> codes = codeRange(0, 62);
    const std::vector<int> rest = codeRange(64, 127);
    codes.insert(codes.end(), rest.begin(), rest.end());
    return fuzzFont(codes);
  }();
  if (size > 1 << 20)
    return 0;
  // A copy of just the input's size, so a read past its end is caught.
  const std::vector<char> text(data, data + size);
  const int length = static_cast<int>(size);

  const int replacementAdvance = fuzzAdvance(0xFFFD);
  const int withFFFD = widthOf(withReplacement, text.data(), length);
  const int withQuestionMark = widthOf(asciiOnly, text.data(), length);
  const int withNeither = widthOf(withoutQuestionMark, text.data(), length);
  if (!txf_detail::isPlainText(text.data(), length)) {
    int beyondAscii = 0;
    for (const char byte : text)
      beyondAscii += static_cast<std::uint8_t>(byte) >= 0x80;
    const int difference = withFFFD - withQuestionMark;
    const int perReplacement = replacementAdvance - fuzzAdvance('?');
    check(difference >= 0 && difference % perReplacement == 0);
    const int replaced = difference / perReplacement;
    check(replaced <= beyondAscii && withQuestionMark - withNeither >= replaced);
    check(withNeither >= 0);
    return 0;
  }

  int ascii = 0, asciiWithoutQuestionMark = 0, fewest = 0, most = 0;
  for (int i = 0; i < length;) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == '\n' && i > 0 && text[i - 1] == '\r') {
      ++i; // CR LF: one cluster, one glyph
      continue;
    }
    if (byte < 0x80) {
      ascii += fuzzAdvance(byte);
      asciiWithoutQuestionMark += byte == '?' ? 0 : fuzzAdvance(byte);
      ++i;
      continue;
    }
    int run = 0;
    while (i < length && static_cast<std::uint8_t>(text[i]) >= 0x80)
      ++run, ++i;
    fewest += (run + 3) / 4;
    most += run;
  }

  const int replaced = withFFFD - ascii;
  check(replaced % replacementAdvance == 0);
  const int codes = replaced / replacementAdvance;
  check(codes >= fewest && codes <= most);
  check(withQuestionMark == ascii + codes * fuzzAdvance('?'));
  check(withNeither == asciiWithoutQuestionMark);
  return 0;
}
