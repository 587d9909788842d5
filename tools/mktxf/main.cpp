// mktxf: makes a TXF texture font (or an F0 font) from any font FreeType reads.
// The font is made by the TXF library's make layer (txf_make.h), as a program
// makes one at run time, and written out with what it records.
#include "f0_font.h"
#include "output_file.h"
#include "txf/make/txf_face.h"
#include "txf/txf_make.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <getopt.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The defaults and limits in this text are typed by hand: they must follow defaultSpread and the
// ranges parseOptions passes to parseNumber, and the exit statuses must follow main.
const char* const usage =
    "Usage: mktxf [options] FONT OUTPUT\n"
    "Renders the characters of FONT into one glyph image and writes a texture font.\n"
    "FONT is a font file (a path with a '/', a name ending in a font file extension\n"
    "such as .ttf, .otf or .pfb, or a file in this directory), or a fontconfig name\n"
    "such as \"Liberation Serif\" or \"DejaVu Sans:bold\". A family that no installed\n"
    "font has is an error unless --nearest is given; generic families (sans-serif,\n"
    "serif, monospace) take the font fontconfig chooses.\n"
    "OUTPUT is replaced only by a complete font: when anything fails, it stays as it\n"
    "was. It may not be the font file read.\n"
    "\n"
    "  -s, --size PIXELS        glyph size in pixels (default 32)\n"
    "  -c, --chars LIST         character codes: codes and ranges, decimal or 0x hex,\n"
    "                           separated by commas, as in 32-126,0xA0-0xFF (default 32-126)\n"
    "  -g, --gap TEXELS         empty texels around every glyph (default 2)\n"
    "  -i, --image byte|bitmap  antialiased coverage bytes, or one bit a texel (default byte)\n"
    "  -t, --threshold N        with --image bitmap: coverage 1 to 255 from which a texel\n"
    "                           is set (default 128)\n"
    "  -d, --distance-field     a byte image of signed distances to the unhinted outline\n"
    "                           instead of coverage: 128 on it, more inside, less outside,\n"
    "                           for text cut by an alpha test at 0.5 that stays sharp\n"
    "                           when magnified\n"
    "      --spread TEXELS      with --distance-field: how far the distances reach each\n"
    "                           way, 2 to 32 (default 8); glyph rectangles grow by as\n"
    "                           much on every side\n"
    "  -e, --byte-order native|swapped\n"
    "                           byte order of the TXF numbers (default native)\n"
    "  -f, --format txf|f0      output format (default txf); F0 holds codes 0 to 255 and\n"
    "                           uses code 255 as its default glyph\n"
    "  -a, --atlas WxH          a fixed image size instead of the smallest power of two\n"
    "      --fallback           characters the font lacks from the fonts fontconfig falls\n"
    "                           back to for them, at the same size on the same baseline\n"
    "      --no-kerning         record no kerning pairs\n"
    "      --plain              write no extension block after the image (no kind, size,\n"
    "                           face or kerning pairs): the file older mktxf wrote\n"
    "      --nearest            when no installed font has the family asked for, use the\n"
    "                           nearest one fontconfig offers (with a warning)\n"
    "      --strict             only the family asked for (the default; kept for scripts)\n"
    "  -h, --help               this help\n"
    "\n"
    "Exit status: 0 when OUTPUT is written (and after --help); 1 when the font cannot be\n"
    "found, read or made, or OUTPUT cannot be written; 2 for a mistake in the options\n"
    "or arguments.\n";

// What parseOptions hands to run. `make` holds the choices about glyphs and packing, which both
// formats read; `txf` is read by runTxf alone, so parseOptions refuses its settings together with
// F0 instead of letting them pass without effect.
struct Options {
  std::string font, output;
  TxfMakeOptions make;
  TxfFileOptions txf;
  bool f0 = false;
};

// Taken when --distance-field comes without --spread.
constexpr int defaultSpread = 8;

// Glyph record fields of the TXF format: width and height are unsigned bytes,
// offsets and advance signed ones; image positions are signed 16-bit.
constexpr int maxImageSide = 8192;

using txf_make::codeName;
using txf_make::RenderedGlyph;

// A mistake in the command line. It is a type of its own so that main can answer it with status 2
// and a pointer to --help, where other failures end with status 1.
struct UsageError : MktxfError {
  using MktxfError::MktxfError;
};

// Reads the whole of `text` as one number within `low` and `high`, both included, or throws a
// UsageError built from `what`. Base 0 lets strtol take 0x hex as well as decimal.
int parseNumber(const std::string& text, const char* what, int low, int high) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a value left from an
  // earlier call would look like a failure here.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 0);
  // Empty text needs its own test, since strtol then stops at the terminator just as it does after
  // a good number. The test of *end refuses trailing characters, as in "12px". The range is
  // checked while the value is still a long, so the cast to int below cannot lose anything.
  if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
    throw UsageError(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + text + "\"");
  return static_cast<int>(value);
}

// Splits the list at its commas and keeps the ranges in the order given, overlaps and repeats
// included; runF0 drops repeated codes itself. "32-126,0xA0" gives {32, 126} and {160, 160}.
std::vector<TxfCodeRange> parseRanges(const std::string& list) {
  std::vector<TxfCodeRange> ranges;
  std::size_t start = 0;
  // The test is <= so that an empty list, or the empty item after a trailing comma, still reaches
  // parseNumber and is refused there. After the last item `start` is one past the size, which ends
  // the loop.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = list.substr(start, comma - start);
    // The search starts at the second character, so a leading minus stays part of the number: "-5"
    // is read as -5 and refused as out of range, not split into an empty code and 5.
    const std::size_t dash = item.find('-', 1);
    const int low = parseNumber(item.substr(0, dash), "a character code", 0, 65535);
    const int high = dash == std::string::npos
                         ? low
                         : parseNumber(item.substr(dash + 1), "a character code", 0, 65535);
    if (high < low)
      throw UsageError("the range \"" + item + "\" runs backwards");
    ranges.push_back({low, high});
    start = comma + 1;
  }
  return ranges;
}

// Lets through exactly the two words given, case included. Callers compare the result with the
// second word, and because anything else has thrown, a false comparison can only mean the first.
std::string choice(const std::string& value, const char* what, const char* first,
                   const char* second) {
  if (value != first && value != second)
    throw UsageError(std::string(what) + " must be " + first + " or " + second + ", not \"" +
                     value + "\"");
  return value;
}

// Works in two passes: the loop reads each option by itself, and the checks after it judge the
// combinations. Checks that involve two options belong after the loop, since options may come in
// any order, --spread before --distance-field for example.
Options parseOptions(int argc, char** argv) {
  // Long options without a letter. Their values start above the range of a character, so none can
  // equal a short option's letter in the switch below.
  enum {
    strictOption = 1000,
    nearestOption,
    spreadOption,
    fallbackOption,
    noKerningOption,
    plainOption
  };
  const option longOptions[] = {{"size", required_argument, nullptr, 's'},
                                {"chars", required_argument, nullptr, 'c'},
                                {"gap", required_argument, nullptr, 'g'},
                                {"image", required_argument, nullptr, 'i'},
                                {"threshold", required_argument, nullptr, 't'},
                                {"distance-field", no_argument, nullptr, 'd'},
                                {"spread", required_argument, nullptr, spreadOption},
                                {"byte-order", required_argument, nullptr, 'e'},
                                {"format", required_argument, nullptr, 'f'},
                                {"atlas", required_argument, nullptr, 'a'},
                                {"strict", no_argument, nullptr, strictOption},
                                {"nearest", no_argument, nullptr, nearestOption},
                                {"fallback", no_argument, nullptr, fallbackOption},
                                {"no-kerning", no_argument, nullptr, noKerningOption},
                                {"plain", no_argument, nullptr, plainOption},
                                {"help", no_argument, nullptr, 'h'},
                                {nullptr, 0, nullptr, 0}};
  Options options;
  // A font to write: made once, with the glyphs asked for from the face
  // alone, unless --fallback.
  options.make.grow = false;
  options.make.fallbackFaces = false;
  // These flags record that an option was given at all, which the stored value cannot show:
  // --threshold 128 and --byte-order native leave the same settings as no option.
  bool byteOrderGiven = false, distanceField = false, thresholdGiven = false;
  bool strict = false, nearest = false;
  // 0 means --spread was not given; parseNumber accepts 2 to 32 for it, so no given value can be
  // mistaken for that.
  int spread = 0;
  // Silences getopt's own messages. A bad option is thrown as a UsageError instead, so that main
  // prints it in the same form as the other mistakes.
  opterr = 0;
  int option = 0;
  while ((option = getopt_long(argc, argv, "s:c:g:i:t:de:f:a:h", longOptions, nullptr)) != -1) {
    const std::string value = optarg ? optarg : "";
    switch (option) {
    case 's': options.make.pixelSize = parseNumber(value, "the size", 1, 1000); break;
    case 'c': options.make.codes = parseRanges(value); break;
    case 'g': options.make.gap = parseNumber(value, "the gap", 0, 64); break;
    case 'i': options.txf.bitmap = choice(value, "the image", "byte", "bitmap") == "bitmap"; break;
    case 't':
      options.txf.threshold = parseNumber(value, "the threshold", 1, 255);
      thresholdGiven = true;
      break;
    case 'e':
      options.txf.swapped = choice(value, "the byte order", "native", "swapped") == "swapped";
      byteOrderGiven = true;
      break;
    case 'd': distanceField = true; break;
    case spreadOption: spread = parseNumber(value, "the spread", 2, 32); break;
    case 'f': options.f0 = choice(value, "the format", "txf", "f0") == "f0"; break;
    // The first 'x' divides the two sides, so "512x256" gives 512 and 256. "512x" leaves an empty
    // height, which parseNumber refuses. With a lower limit of 1, neither side can be set to 0.
    case 'a': {
      const std::size_t x = value.find('x');
      if (x == std::string::npos)
        throw UsageError("the atlas size must be given as WxH, not \"" + value + "\"");
      options.make.atlasWidth = parseNumber(value.substr(0, x), "the atlas width", 1, maxImageSide);
      options.make.atlasHeight =
          parseNumber(value.substr(x + 1), "the atlas height", 1, maxImageSide);
      break;
    }
    case fallbackOption: options.make.fallbackFaces = true; break;
    case noKerningOption: options.make.kerning = false; break;
    case plainOption: options.txf.extensionBlock = false; break;
    case strictOption: strict = true; break;
    case nearestOption: nearest = true; break;
    // Ends the program at once with status 0, so what follows --help is not looked at, while a bad
    // value before it has already thrown.
    case 'h': std::fputs(usage, stdout); std::exit(0);
    default:
      throw UsageError(
          optopt ? std::string("unknown option or missing value: -") + static_cast<char>(optopt)
                 : std::string("unknown option or missing value: ") + argv[optind - 1]);
    }
  }
  if (argc - optind != 2)
    throw UsageError("give one FONT and one OUTPUT");
  options.font = argv[optind];
  options.output = argv[optind + 1];
  if (options.font.empty())
    throw UsageError("FONT is empty: give a font file or a fontconfig name");
  if (options.output.empty())
    throw UsageError("OUTPUT is empty: give the file to write");
  if (strict && nearest)
    throw UsageError("--strict and --nearest contradict each other");
  options.make.nearest = nearest;
  // F0 has one byte order, so even --byte-order native is refused: on a big-endian machine it
  // would ask for something encodeF0 does not write.
  if (options.f0 && (options.txf.bitmap || byteOrderGiven))
    throw UsageError("F0 fonts have byte images in little-endian order only");
  if (spread != 0 && !distanceField)
    throw UsageError("--spread sets the reach of --distance-field, which is not given");
  if (thresholdGiven && !options.txf.bitmap)
    throw UsageError("--threshold sets the cut of --image bitmap, which is not given");
  if (distanceField && options.txf.bitmap)
    throw UsageError("--distance-field makes a byte image, not a bitmap");
  if (distanceField && options.f0)
    throw UsageError("--distance-field makes TXF fonts only: an F0 cell would cut the field off");
  if (options.f0 &&
      (options.make.fallbackFaces || !options.txf.extensionBlock || !options.make.kerning))
    throw UsageError("--fallback, --no-kerning and --plain are for TXF fonts");
  // The kind changes only here, after the checks, so a distance field can no longer be paired with
  // a bitmap image or with F0.
  if (distanceField) {
    options.make.kind = TxfFontKind::distanceField;
    options.make.spread = spread != 0 ? spread : defaultSpread;
  }
  // runF0 indexes a table of 256 entries by character code and encodeF0 writes the code as one
  // byte; both rely on this limit. Testing `last` is enough, as parseRanges refuses ranges that
  // run backwards.
  if (options.f0) {
    for (const TxfCodeRange& range : options.make.codes)
      if (range.last > 255)
        throw UsageError("F0 fonts hold character codes 0 to 255 only");
  }
  return options;
}

// "U+0100-U+017F, U+0391" for the codes given in ascending order; past ten
// ranges, only how many more there are.
std::string describeCodes(const std::vector<int>& codes) {
  // Codes must ascend without repeats, or runs are split. {65, 66, 67, 90} becomes "4
  // (U+0041-U+0043, U+005A)": the total first, then the runs.
  std::string text;
  int ranges = 0, more = 0;
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
      ++j;
    // `ranges` counts runs but `more` counts codes: if the eleventh and last run holds five codes,
    // the text ends in "and 5 more".
    if (++ranges <= 10)
      text += (text.empty() ? "" : ", ") + codeName(codes[i]) +
              (j > i ? "-" + codeName(codes[j]) : std::string());
    else
      more += static_cast<int>(j - i + 1);
    i = j + 1;
  }
  if (more > 0)
    text += " and " + std::to_string(more) + " more";
  return std::to_string(codes.size()) + " (" + text + ")";
}

std::string glyphCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " glyph" : " glyphs");
}

// Refuses to write over the font file read: renaming a new font over its own
// source would lose the font, and links and other spellings of the path name
// the same file.
void checkOutputIsNotTheFont(const std::string& output, const std::string& fontPath) {
  // Compares device and inode, not the spelling of the paths. If findFile returns false for either
  // path there is nothing to compare, and the output is let through.
  FileId out, font;
  if (findFile(output, out) && findFile(fontPath, font) && out == font)
    throw MktxfError("OUTPUT " + output + " is the font file " + fontPath +
                     " itself; choose another output");
}

// The share of the image inside glyph rectangles, in percent: 8192 texels of a 128x128 image give
// 50. The width is converted before the multiplication, so the product is not formed in int.
double filled(long usedTexels, int width, int height) {
  return 100.0 * static_cast<double>(usedTexels) / (static_cast<double>(width) * height);
}

// An empty list is handled here because describeCodes would turn it into "0 ()".
void printMissing(const std::vector<int>& missing) {
  std::printf("  missing characters: %s\n",
              missing.empty() ? "none" : describeCodes(missing).c_str());
}

// What the extension block says, as readTxfFile will read it back.
std::string recorded(const TxfFont& font) {
  // Takes the values from the finished font and not from the options, so the report shows what was
  // made.
  const TxfFontInfo info = txfFontInfo(&font);
  const std::string kind = info.kind == TxfFontKind::distanceField
                               ? "distance field, spread " + std::to_string(info.spread)
                               : std::string("coverage");
  const std::string pairs = std::to_string(info.kerningPairs) +
                            (info.kerningPairs == 1 ? " kerning pair" : " kerning pairs");
  return kind + ", " + std::to_string(info.pixelSize) + " px, " + info.family + " " + info.style +
         ", " + pairs;
}

// Makes the font, checks the output path, encodes and only then writes. Everything that can fail
// before the write throws and leaves OUTPUT untouched; the report is printed after the write has
// returned.
int runTxf(const Options& options) {
  const TxfMakeResult made = makeTxfFont(options.font.c_str(), options.make);
  if (!made.warning.empty())
    std::fprintf(stderr, "mktxf: warning: %s\n", made.warning.c_str());
  if (!made.font)
    throw MktxfError(made.failure);
  // Owns the font from here on, so it is released on every way out, including the throws below.
  const std::unique_ptr<TxfFont, void (*)(TxfFont*)> font(made.font, releaseTxfFont);
  checkOutputIsNotTheFont(options.output, made.path);
  const std::vector<std::uint8_t> bytes = encodeTxfFont(font.get(), options.txf);
  if (bytes.empty())
    throw MktxfError("out of memory.");
  writeOutput(options.output, bytes);

  // Sums the glyph rectangles without the gaps between them. One side is widened to long first, so
  // that the products and their sum are formed in long.
  long used = 0;
  for (int i = 0; i < font->glyphCount; ++i)
    used += long{font->glyphs[i].width} * font->glyphs[i].height;
  const std::string image =
      options.make.kind == TxfFontKind::distanceField
          ? "distance-field (spread " + std::to_string(options.make.spread) + ")"
      : options.txf.bitmap ? "bitmap"
                           : "byte";
  std::printf("%s: %s at %d px\n", options.output.c_str(), made.description.c_str(),
              options.make.pixelSize);
  std::printf("  TXF, %s, %s image, %s byte order, ascent %d, descent %d\n",
              glyphCount(static_cast<std::size_t>(font->glyphCount)).c_str(), image.c_str(),
              options.txf.swapped ? "swapped" : "native", font->ascent, font->descent);
  std::printf("  atlas %dx%d, %.1f%% filled\n", font->imageWidth, font->imageHeight,
              filled(used, font->imageWidth, font->imageHeight));
  printMissing(made.missing);
  if (options.txf.extensionBlock)
    std::printf("  recorded after the image: %s\n", recorded(*font).c_str());
  return 0;
}

// F0 cells are the glyphs of one face, as wide as their advances; every F0
// font needs a glyph for code 255, which stands in for all the codes it
// lacks: the face's own missing-character symbol when 255 is not among the
// characters rendered.
int runF0(const Options& options) {
  const TxfMakeOptions& make = options.make;
  const txf_make::FontFile file = txf_make::findFont(options.font, make.nearest);
  if (!file.warning.empty())
    std::fprintf(stderr, "mktxf: warning: %s\n", file.warning.c_str());
  auto freeType = std::make_shared<txf_make::FreeType>();
  const txf_make::Face face(freeType, file.path, file.index, make.pixelSize);
  // Has to come after findFont, since a fontconfig name only becomes a path there, and before the
  // write.
  checkOutputIsNotTheFont(options.output, file.path);
  std::vector<RenderedGlyph> glyphs;
  std::vector<int> missing;
  // Overlapping ranges such as 32-126,65-90 would otherwise render a code twice and give the font
  // two records for it. The 256 entries suffice because parseOptions limits F0 codes to 255.
  std::vector<bool> seen(256, false);
  for (const TxfCodeRange& range : make.codes)
    for (int code = range.first; code <= range.last; ++code) {
      if (seen[code])
        continue;
      seen[code] = true;
      RenderedGlyph glyph;
      if (face.render(code, 0, glyph))
        glyphs.push_back(std::move(glyph));
      else
        missing.push_back(code);
    }
  // Ranges may be given in any order, while describeCodes needs ascending codes.
  std::sort(missing.begin(), missing.end());
  std::string defaultGlyph;
  // This covers both ways code 255 can be absent: it was not asked for, or it was asked for and
  // the face lacks it. In the second case it is still reported as missing.
  if (std::none_of(glyphs.begin(), glyphs.end(),
                   [](const RenderedGlyph& g) { return g.code == 255; })) {
    glyphs.push_back(face.renderMissingSymbol(255, 0));
    defaultGlyph = "; code 255 is the font's missing-character symbol";
  }
  // Has to precede packing: a cell differs in size from its glyph, and f0Cell builds a new one
  // that does not carry over a position.
  for (RenderedGlyph& glyph : glyphs)
    glyph = f0Cell(glyph, face.ascent(), face.descent());
  // encodeF0 stores the width in one byte, so a cell of 256 texels would be written as 0.
  for (const RenderedGlyph& cell : glyphs)
    if (cell.width > 255)
      throw MktxfError("the cell of " + codeName(cell.code) + " is wider than 255 texels at " +
                       std::to_string(make.pixelSize) + " px; choose a smaller size");
  const int lineHeight = face.ascent() + face.descent();
  // maxImageSide keeps positions well inside the two bytes encodeF0 gives each coordinate.
  // `glyphs` must not be reordered or resized between this call and the encoding in a way that
  // parts a cell from its position.
  const txf_make::ShelfAtlas atlas =
      txf_make::packGlyphs(glyphs, make.gap, make.atlasWidth, make.atlasHeight, maxImageSide);
  writeOutput(options.output, encodeF0(glyphs, atlas, lineHeight));

  long used = 0;
  for (const RenderedGlyph& cell : glyphs)
    used += long{cell.width} * cell.height;
  std::printf("%s: %s at %d px\n", options.output.c_str(), txf_make::describe(file, face).c_str(),
              make.pixelSize);
  std::printf("  F0, %s, line height %d%s\n", glyphCount(glyphs.size()).c_str(), lineHeight,
              defaultGlyph.c_str());
  std::printf("  atlas %dx%d, %.1f%% filled\n", atlas.width(), atlas.height(),
              filled(used, atlas.width(), atlas.height()));
  printMissing(missing);
  return 0;
}

// The format is the only thing that decides the path; the return value becomes the exit status.
int run(const Options& options) {
  return options.f0 ? runF0(options) : runTxf(options);
}

} // namespace

int main(int argc, char** argv) {
  prepareOutputSignals();
  try {
    // parseOptions runs inside the try block, so its UsageErrors reach the handlers below. The
    // UsageError handler must stay first: the type derives from std::exception, whose handler
    // would otherwise take it and return 1.
    return run(parseOptions(argc, argv));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "mktxf: %s\n(mktxf --help lists the options)\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    // The make layer's words (txf_make::MakeError) and mktxf's own alike.
    std::fprintf(stderr, "mktxf: %s\n", error.what());
    return 1;
  }
}
