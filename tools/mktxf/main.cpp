// mktxf: makes a TXF texture font (or an F0 font) from any font FreeType reads.
#include "atlas.h"
#include "font_source.h"
#include "output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <getopt.h>
#include <string>
#include <utility>
#include <vector>

namespace {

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
    "      --nearest            when no installed font has the family asked for, use the\n"
    "                           nearest one fontconfig offers (with a warning)\n"
    "      --strict             only the family asked for (the default; kept for scripts)\n"
    "  -h, --help               this help\n"
    "\n"
    "Exit status: 0 when OUTPUT is written (and after --help); 1 when the font cannot be\n"
    "found, read or made, or OUTPUT cannot be written; 2 for a mistake in the options\n"
    "or arguments.\n";

struct Options {
  std::string font, output;
  int pixelSize = 32;
  std::vector<std::pair<int, int>> ranges{{32, 126}};
  int gap = 2;
  int spread = 0; // distance-field reach; 0: coverage
  TxfOutput txf;
  bool f0 = false;
  int atlasWidth = 0, atlasHeight = 0;
  FamilyMatch familyMatch = FamilyMatch::exact;
};

constexpr int defaultSpread = 8;

// Glyph record fields of the TXF format: width and height are unsigned bytes,
// offsets and advance signed ones; image positions are signed 16-bit.
constexpr int maxImageSide = 8192;

struct UsageError : MktxfError {
  using MktxfError::MktxfError;
};

int parseNumber(const std::string& text, const char* what, int low, int high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
    throw UsageError(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + text + "\"");
  return static_cast<int>(value);
}

std::vector<std::pair<int, int>> parseRanges(const std::string& list) {
  std::vector<std::pair<int, int>> ranges;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = list.substr(start, comma - start);
    const std::size_t dash = item.find('-', 1);
    const int low = parseNumber(item.substr(0, dash), "a character code", 0, 65535);
    const int high = dash == std::string::npos
                         ? low
                         : parseNumber(item.substr(dash + 1), "a character code", 0, 65535);
    if (high < low)
      throw UsageError("the range \"" + item + "\" runs backwards");
    ranges.emplace_back(low, high);
    start = comma + 1;
  }
  return ranges;
}

std::string choice(const std::string& value, const char* what, const char* first,
                   const char* second) {
  if (value != first && value != second)
    throw UsageError(std::string(what) + " must be " + first + " or " + second + ", not \"" +
                     value + "\"");
  return value;
}

Options parseOptions(int argc, char** argv) {
  enum { strictOption = 1000, nearestOption, spreadOption };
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
                                {"help", no_argument, nullptr, 'h'},
                                {nullptr, 0, nullptr, 0}};
  Options options;
  bool byteOrderGiven = false, distanceField = false, thresholdGiven = false;
  bool strict = false, nearest = false;
  int spread = 0;
  opterr = 0;
  int option = 0;
  while ((option = getopt_long(argc, argv, "s:c:g:i:t:de:f:a:h", longOptions, nullptr)) != -1) {
    const std::string value = optarg ? optarg : "";
    switch (option) {
    case 's': options.pixelSize = parseNumber(value, "the size", 1, 1000); break;
    case 'c': options.ranges = parseRanges(value); break;
    case 'g': options.gap = parseNumber(value, "the gap", 0, 64); break;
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
    case 'a': {
      const std::size_t x = value.find('x');
      if (x == std::string::npos)
        throw UsageError("the atlas size must be given as WxH, not \"" + value + "\"");
      options.atlasWidth = parseNumber(value.substr(0, x), "the atlas width", 1, maxImageSide);
      options.atlasHeight = parseNumber(value.substr(x + 1), "the atlas height", 1, maxImageSide);
      break;
    }
    case strictOption: strict = true; break;
    case nearestOption: nearest = true; break;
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
  if (nearest)
    options.familyMatch = FamilyMatch::nearest;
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
  if (distanceField)
    options.spread = spread != 0 ? spread : defaultSpread;
  if (options.f0) {
    for (const auto& range : options.ranges)
      if (range.second > 255)
        throw UsageError("F0 fonts hold character codes 0 to 255 only");
  }
  return options;
}

std::string codeName(int code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", code);
  return name;
}

// The first record field of `glyph` that its TXF record cannot hold, or empty.
std::string recordOverflow(const RenderedGlyph& glyph) {
  const struct {
    const char* name;
    int value, low, high;
  } fields[] = {{"width", glyph.width, 0, 255},
                {"height", glyph.height, 0, 255},
                {"x offset", glyph.xOffset, -128, 127},
                {"y offset", glyph.yOffset, -128, 127},
                {"advance", glyph.advance, -128, 127}};
  for (const auto& field : fields)
    if (field.value < field.low || field.value > field.high)
      return std::string(field.name) + " " + std::to_string(field.value);
  return {};
}

// "U+0100-U+017F, U+0391" for the codes given in ascending order; past ten
// ranges, only how many more there are.
std::string describeCodes(const std::vector<int>& codes) {
  std::string text;
  int ranges = 0, more = 0;
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
      ++j;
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

int run(const Options& options) {
  FontSource source(options.font, options.pixelSize, options.familyMatch);
  // Renaming a new font over its own source would lose the font; links and
  // other spellings of the path name the same file.
  FileId output;
  if (findFile(options.output, output) && output == source.file())
    throw MktxfError("OUTPUT " + options.output + " is the font file " + source.path() +
                     " itself; choose another output");
  if (options.spread > 0)
    source.renderDistanceFields(options.spread);
  std::vector<RenderedGlyph> glyphs;
  std::vector<int> missing;
  std::vector<bool> seen(65536, false);
  for (const auto& range : options.ranges) {
    for (int code = range.first; code <= range.second; ++code) {
      if (seen[code])
        continue;
      seen[code] = true;
      RenderedGlyph glyph;
      if (!source.render(code, glyph)) {
        missing.push_back(code);
        continue;
      }
      if (!options.f0) {
        const std::string overflow = recordOverflow(glyph);
        if (!overflow.empty())
          throw MktxfError("the glyph of " + codeName(code) + " is too large for a TXF record at " +
                           std::to_string(options.pixelSize) + " px (" + overflow +
                           "); choose a smaller size");
      }
      glyphs.push_back(std::move(glyph));
    }
  }
  std::sort(missing.begin(), missing.end());
  std::string defaultGlyph;
  if (options.f0) {
    // Every F0 font needs a glyph for code 255, which stands in for all the
    // codes it lacks: the font's own missing-character symbol when 255 is
    // not among the characters rendered.
    const bool has255 = std::any_of(glyphs.begin(), glyphs.end(),
                                    [](const RenderedGlyph& g) { return g.code == 255; });
    if (!has255) {
      glyphs.push_back(source.renderMissingSymbol(255));
      defaultGlyph = "; code 255 is the font's missing-character symbol";
    }
    for (RenderedGlyph& glyph : glyphs)
      glyph = f0Cell(glyph, source.ascent(), source.descent());
    for (const RenderedGlyph& cell : glyphs)
      if (cell.width > 255)
        throw MktxfError("the cell of " + codeName(cell.code) + " is wider than 255 texels at " +
                         std::to_string(options.pixelSize) + " px; choose a smaller size");
  }
  if (glyphs.empty())
    throw MktxfError("the font has none of the characters asked for");

  const Atlas atlas =
      packGlyphs(glyphs, options.gap, options.atlasWidth, options.atlasHeight, maxImageSide);
  writeOutput(options.output,
              options.f0
                  ? encodeF0(glyphs, atlas, source.ascent() + source.descent())
                  : encodeTxf(glyphs, atlas, source.ascent(), source.descent(), options.txf));

  const double fill = 100.0 * static_cast<double>(atlas.usedTexels) /
                      (static_cast<double>(atlas.width) * atlas.height);
  std::printf("%s: %s at %d px\n", options.output.c_str(), source.description().c_str(),
              options.pixelSize);
  if (options.f0)
    std::printf("  F0, %s, line height %d%s\n", glyphCount(glyphs.size()).c_str(),
                source.ascent() + source.descent(), defaultGlyph.c_str());
  else {
    const std::string image = options.spread > 0
                                  ? "distance-field (spread " + std::to_string(options.spread) + ")"
                              : options.txf.bitmap ? "bitmap"
                                                   : "byte";
    std::printf("  TXF, %s, %s image, %s byte order, ascent %d, descent %d\n",
                glyphCount(glyphs.size()).c_str(), image.c_str(),
                options.txf.swapped ? "swapped" : "native", source.ascent(), source.descent());
  }
  std::printf("  atlas %dx%d, %.1f%% filled\n", atlas.width, atlas.height, fill);
  std::printf("  missing characters: %s\n",
              missing.empty() ? "none" : describeCodes(missing).c_str());
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  prepareOutputSignals();
  try {
    return run(parseOptions(argc, argv));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "mktxf: %s\n(mktxf --help lists the options)\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mktxf: %s\n", error.what());
    return 1;
  }
}
