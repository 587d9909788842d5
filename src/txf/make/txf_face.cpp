#include "txf/make/txf_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace txf_make {

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Fontconfig compares family names without regard to case or blanks, so
// "liberationserif" is Liberation Serif; so does the maker.
std::string folded(const std::string& family) {
  std::string text = lowered(family);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Families that stand for fontconfig's choice rather than for one typeface.
constexpr std::array<const char*, 10> genericFamilies{
    "sans-serif", "serif",   "monospace", "sans",  "mono",
    "cursive",    "fantasy", "system-ui", "emoji", "math"};

bool isGeneric(const std::string& family) {
  return std::any_of(genericFamilies.begin(), genericFamilies.end(),
                     [&](const char* generic) { return folded(family) == generic; });
}

template <typename T, void (*destroy)(T*)>
struct FcDeleter {
  void operator()(T* object) const {
    if (object)
      destroy(object);
  }
};
using Pattern = std::unique_ptr<FcPattern, FcDeleter<FcPattern, FcPatternDestroy>>;
using ObjectSet = std::unique_ptr<FcObjectSet, FcDeleter<FcObjectSet, FcObjectSetDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, FcDeleter<FcFontSet, FcFontSetDestroy>>;

// Fontconfig's configuration and font list, read once for the process on
// first use (reading them takes longer than most fonts take to make), kept for
// every later lookup and freed at exit; fontconfig's calls on one
// configuration may come from several threads.
FcConfig* configuration() {
  static const std::unique_ptr<FcConfig, FcDeleter<FcConfig, FcConfigDestroy>> config(
      FcInitLoadConfigAndFonts());
  if (!config)
    throw MakeError("fontconfig cannot be initialised");
  return config.get();
}

std::string patternString(const FcPattern* pattern, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
    return {};
  return reinterpret_cast<const char*>(value);
}

std::vector<std::string> families(const FcPattern* pattern) {
  std::vector<std::string> names;
  for (int n = 0;; ++n) {
    std::string name = patternString(pattern, FC_FAMILY, n);
    if (name.empty())
      return names;
    names.push_back(std::move(name));
  }
}

std::size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The installed family spelt most like `family`, when one is close enough to
// be a slip of the keyboard; else empty.
std::string closeSpelling(FcConfig* config, const std::string& family) {
  const Pattern all(FcPatternCreate());
  const ObjectSet objects(FcObjectSetBuild(FC_FAMILY, nullptr));
  const FontSet fonts(FcFontList(config, all.get(), objects.get()));
  const std::string asked = folded(family);
  std::string best;
  std::size_t bestDistance = std::max<std::size_t>(1, asked.size() / 4) + 1;
  for (int i = 0; fonts && i < fonts->nfont; ++i)
    for (const std::string& candidate : families(fonts->fonts[i])) {
      const std::size_t distance = editDistance(asked, folded(candidate));
      if (distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
    }
  return best;
}

// `name` parsed and completed as fontconfig completes a pattern before
// matching or sorting.
Pattern substituted(FcConfig* config, Pattern pattern) {
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The file fontconfig picks for `name`. Fontconfig always answers with some
// font; when none of the families asked for is among the answer's families,
// that is a substitute, which only `nearest` accepts.
FontFile matchFont(const std::string& name, bool nearest) {
  FcConfig* config = configuration();
  Pattern asked(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
  if (!asked)
    throw MakeError("\"" + name + "\" is neither a font file nor a fontconfig name");
  const std::vector<std::string> askedFamilies = families(asked.get());
  asked = substituted(config, std::move(asked));
  FcResult result = FcResultNoMatch;
  const Pattern found(FcFontMatch(config, asked.get(), &result));
  const std::string file = found ? patternString(found.get(), FC_FILE) : "";
  if (file.empty())
    throw MakeError("fontconfig finds no font for \"" + name + "\"");

  FontFile font{file, 0, "", ""};
  FcPatternGetInteger(found.get(), FC_INDEX, 0, &font.index);
  const std::vector<std::string> foundFamilies = families(found.get());
  const bool sameFamily =
      askedFamilies.empty() ||
      std::any_of(askedFamilies.begin(), askedFamilies.end(), [&](const std::string& asked) {
        return isGeneric(asked) ||
               std::any_of(foundFamilies.begin(), foundFamilies.end(),
                           [&](const std::string& f) { return folded(f) == folded(asked); });
      });
  const std::string foundFamily = foundFamilies.empty() ? "" : foundFamilies.front();
  font.description = foundFamily + " " + patternString(found.get(), FC_STYLE) + " (" + file + ")";
  if (sameFamily)
    return font;
  const std::string family = askedFamilies.front();
  if (nearest) {
    font.warning = "no installed font has the family \"" + family + "\"; using the nearest, \"" +
                   foundFamily + "\"";
    return font;
  }
  const std::string spelling = closeSpelling(config, family);
  throw MakeError("no installed font has the family \"" + family + "\"" +
                  (spelling.empty() ? "" : " (did you mean \"" + spelling + "\"?)") +
                  "; the nearest installed family is \"" + foundFamily +
                  "\", which --nearest accepts");
}

// FreeType's own words for its error codes, which its Debian build leaves out
// of FT_Error_String: the table fterrors.h expands to on request.
const char* freeTypeWords(FT_Error error) {
  // clang-format off
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (FT_ERROR_BASE(error)) {
#define FT_ERRORDEF(e, v, s) case v: return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
  // clang-format on
  return "an error FreeType has no words for";
}

std::string freeTypeError(const std::string& what, FT_Error error) {
  // The error a user meets most, a file that is no font at all or a cut one,
  // said plainer than FreeType's "unknown file format".
  if (error == FT_Err_Unknown_File_Format)
    return what + ": not a font file FreeType can read";
  return what + ": " + freeTypeWords(error);
}

// Which file `path` names, after making sure it can be read: FreeType's
// words for a file it cannot open do not say why.
FileId checkFontFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw MakeError("cannot open " + path + ": " + std::strerror(errno));
  struct stat info {};
  const int status = fstat(fd, &info);
  const int error = errno;
  close(fd);
  if (status != 0)
    throw MakeError("cannot open " + path + ": " + std::strerror(error));
  if (S_ISDIR(info.st_mode))
    throw MakeError("cannot read " + path + ": " + std::strerror(EISDIR));
  return FileId{info.st_dev, info.st_ino};
}

// " (the font has bitmaps of 8, 16 px only)" for a face without outlines,
// which FreeType sizes to one of its strikes or not at all; else empty.
std::string fixedSizes(FT_Face face) {
  if (FT_IS_SCALABLE(face) || face->num_fixed_sizes == 0)
    return {};
  std::string sizes;
  for (int i = 0; i < face->num_fixed_sizes; ++i)
    sizes += (i ? ", " : "") + std::to_string((face->available_sizes[i].y_ppem + 32) / 64);
  return " (the font has bitmaps of " + sizes + " px only)";
}

// 26.6 fixed-point to whole pixels, rounding away from the baseline.
int ceilPixels(FT_Pos value) {
  return static_cast<int>((value + 63) / 64);
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string codeName(int code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", code);
  return name;
}

namespace {

struct RecordField {
  const char* name;
  int value, low, high;
};

// The fields of a glyph record: sizes are unsigned bytes, offsets and the
// advance signed ones.
std::array<RecordField, 5> recordFields(const RenderedGlyph& glyph) {
  return {{{"width", glyph.width, 0, 255},
           {"height", glyph.height, 0, 255},
           {"x offset", glyph.xOffset, -128, 127},
           {"y offset", glyph.yOffset, -128, 127},
           {"advance", glyph.advance, -128, 127}}};
}

} // namespace

std::string recordOverflow(const RenderedGlyph& glyph) {
  for (const RecordField& field : recordFields(glyph))
    if (field.value < field.low || field.value > field.high)
      return std::string(field.name) + " " + std::to_string(field.value);
  return {};
}

int recordMargin(const RenderedGlyph& glyph) {
  int margin = 255;
  for (const RecordField& field : recordFields(glyph))
    margin = std::min({margin, field.value - field.low, field.high - field.value});
  return margin;
}

bool namesFontFile(const std::string& font) {
  // The formats FreeType reads, compressed PCF included.
  static constexpr const char* extensions[] = {
      ".ttf", ".ttc", ".otf", ".otc", ".pfa",   ".pfb",  ".pcf",   ".pcf.gz", ".pcf.bz2",
      ".bdf", ".pfr", ".fon", ".fnt", ".dfont", ".woff", ".woff2", ".cff",    ".t42"};
  const std::string name = lowered(font);
  struct stat info {};
  return font.find('/') != std::string::npos ||
         std::any_of(std::begin(extensions), std::end(extensions),
                     [&](const char* extension) { return endsWith(name, extension); }) ||
         (stat(font.c_str(), &info) == 0 && S_ISREG(info.st_mode));
}

FontFile findFont(const std::string& font, bool nearest) {
  if (!namesFontFile(font))
    return matchFont(font, nearest);
  return FontFile{font, 0, "", ""};
}

std::string describe(const FontFile& file, const Face& face) {
  if (!file.description.empty())
    return file.description;
  return face.family() + " " + face.style() + " (" + file.path + ")";
}

FreeType::FreeType() {
  if (FT_Error error = FT_Init_FreeType(&library_))
    throw MakeError(freeTypeError("FreeType cannot start", error));
}

FreeType::~FreeType() {
  FT_Done_FreeType(library_);
}

void FreeType::spreadDistanceFields(int spread) {
  // "sdf" renders outlines, "bsdf" bitmaps; both take the same spread.
  for (const char* module : {"sdf", "bsdf"})
    if (FT_Error error = FT_Property_Set(library_, module, "spread", &spread))
      throw MakeError(freeTypeError(
          "FreeType's distance fields cannot spread " + std::to_string(spread) + " texels", error));
}

Face::Face(std::shared_ptr<FreeType> freeType, const std::string& path, int index, int pixelSize)
    : freeType_(std::move(freeType)), path_(path), index_(index), pixelSize_(pixelSize) {
  file_ = checkFontFile(path);
  if (FT_Error error = FT_New_Face(freeType_->library(), path.c_str(), index, &face_))
    throw MakeError(freeTypeError("cannot open " + path, error));
  if (FT_Error error = FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize))) {
    const std::string sizes = fixedSizes(face_);
    FT_Done_Face(face_);
    face_ = nullptr;
    throw MakeError(
        freeTypeError("cannot size " + path + " to " + std::to_string(pixelSize) + " px", error) +
        sizes);
  }
  ascent_ = ceilPixels(face_->size->metrics.ascender);
  descent_ = ceilPixels(-face_->size->metrics.descender);
}

Face::~Face() {
  if (face_)
    FT_Done_Face(face_);
}

std::string Face::family() const {
  return face_->family_name ? face_->family_name : "";
}

std::string Face::style() const {
  return face_->style_name ? face_->style_name : "";
}

bool Face::has(int code) const {
  return FT_Get_Char_Index(face_, static_cast<FT_ULong>(code)) != 0;
}

bool Face::render(int code, int spread, RenderedGlyph& glyph) const {
  const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(code));
  if (index == 0)
    return false;
  renderIndex(index, code, spread, glyph);
  return true;
}

bool Face::measure(int code, int spread, RenderedGlyph& glyph) const {
  const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(code));
  if (index == 0)
    return false;
  const FT_Int32 load = spread > 0 ? FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
  if (FT_Load_Glyph(face_, index, load) != 0)
    return false;
  const FT_GlyphSlot slot = face_->glyph;
  glyph = RenderedGlyph{};
  glyph.code = code;
  glyph.advance = static_cast<int>((slot->advance.x + 32) / 64);
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // The renderers cover the outline's box widened to whole texels.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const auto floor = [](FT_Pos v) { return static_cast<int>((v & -64) / 64); };
    const auto ceil = [](FT_Pos v) { return static_cast<int>(((v + 63) & -64) / 64); };
    glyph.xOffset = floor(box.xMin);
    glyph.yOffset = floor(box.yMin);
    glyph.width = ceil(box.xMax) - glyph.xOffset;
    glyph.height = ceil(box.yMax) - glyph.yOffset;
    if (glyph.width > 0 && glyph.height > 0 && spread > 0) {
      glyph.width += 2 * spread;
      glyph.height += 2 * spread;
      glyph.xOffset -= spread;
      glyph.yOffset -= spread;
    }
  } else {
    glyph.width = static_cast<int>(slot->metrics.width / 64);
    glyph.height = static_cast<int>(slot->metrics.height / 64);
    glyph.xOffset = static_cast<int>(slot->metrics.horiBearingX / 64);
    glyph.yOffset = static_cast<int>(slot->metrics.horiBearingY / 64) - glyph.height;
  }
  return true;
}

RenderedGlyph Face::renderMissingSymbol(int code, int spread) const {
  RenderedGlyph glyph;
  renderIndex(0, code, spread, glyph);
  return glyph;
}

void Face::renderIndex(unsigned index, int code, int spread, RenderedGlyph& glyph) const {
  const bool field = spread > 0;
  // Hinting bends outlines to the pixel grid of this size, which a field
  // that is meant to be magnified must not keep.
  const FT_Int32 load = field ? FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
  if (FT_Error error = FT_Load_Glyph(face_, index, load))
    throw MakeError(freeTypeError("cannot load the glyph of code " + std::to_string(code), error));
  if (FT_Error error =
          FT_Render_Glyph(face_->glyph, field ? FT_RENDER_MODE_SDF : FT_RENDER_MODE_NORMAL))
    throw MakeError(
        freeTypeError("cannot render the glyph of code " + std::to_string(code), error));
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph = RenderedGlyph{};
  glyph.code = code;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.xOffset = slot->bitmap_left;
  glyph.yOffset = slot->bitmap_top - glyph.height;
  glyph.advance = static_cast<int>((slot->advance.x + 32) / 64);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
  for (int r = 0; r < glyph.height; ++r) {
    // A negative pitch means the rows are stored from the bottom up.
    const int sourceRow = bitmap.pitch >= 0 ? r : glyph.height - 1 - r;
    const unsigned char* row =
        bitmap.buffer +
        static_cast<std::ptrdiff_t>(sourceRow) * (bitmap.pitch >= 0 ? bitmap.pitch : -bitmap.pitch);
    for (int c = 0; c < glyph.width; ++c) {
      const std::uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? ((row[c / 8] >> (7 - c % 8)) & 1 ? 255 : 0)
                                     : row[c];
      glyph.coverage[static_cast<std::size_t>(r) * glyph.width + c] = value;
    }
  }
}

// ---------------------------------------------------------------------------
// Fallback faces

FallbackFaces::FallbackFaces(std::shared_ptr<FreeType> freeType, const Face& primary,
                             std::string name)
    : freeType_(std::move(freeType)), primary_(primary), name_(std::move(name)) {}

FallbackFaces::~FallbackFaces() {
  if (fonts_)
    FcFontSetDestroy(fonts_);
}

// Fontconfig's sorted list for the font's pattern, trimmed to the fonts that
// each add codes to the ones before them.
void FallbackFaces::sort() {
  sorted_ = true;
  FcConfig* config = configuration();
  Pattern pattern(name_.empty() ? FcPatternCreate()
                                : FcNameParse(reinterpret_cast<const FcChar8*>(name_.c_str())));
  if (!pattern)
    return;
  if (name_.empty()) {
    const std::string family = primary_.family(), style = primary_.style();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty())
      FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  }
  pattern = substituted(config, std::move(pattern));
  FcResult result = FcResultNoMatch;
  fonts_ = FcFontSort(config, pattern.get(), FcTrue, nullptr, &result);
}

const Face* FallbackFaces::faceFor(int code) {
  if (!sorted_)
    sort();
  for (int i = 0; fonts_ && i < fonts_->nfont; ++i) {
    const FcPattern* font = fonts_->fonts[i];
    FcCharSet* codes = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &codes) != FcResultMatch || !codes ||
        !FcCharSetHasChar(codes, static_cast<FcChar32>(code)))
      continue;
    std::pair<std::string, int> key{patternString(font, FC_FILE), 0};
    FcPatternGetInteger(font, FC_INDEX, 0, &key.second);
    if (key.first.empty() || (key.first == primary_.path() && key.second == primary_.index()))
      continue;
    auto found = opened_.find(key);
    if (found == opened_.end()) {
      if (std::find(unusable_.begin(), unusable_.end(), key) != unusable_.end())
        continue;
      try {
        found = opened_
                    .emplace(key, std::make_unique<Face>(freeType_, key.first, key.second,
                                                         primary_.pixelSize()))
                    .first;
      } catch (const MakeError&) {
        unusable_.push_back(key); // a face fontconfig lists but FreeType cannot size
        continue;
      }
    }
    // Fontconfig's character set is of the font file; the face decides.
    if (found->second->has(code))
      return found->second.get();
  }
  return nullptr;
}

} // namespace txf_make
