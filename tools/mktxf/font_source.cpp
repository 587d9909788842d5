#include "font_source.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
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

struct FontSource::FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeType() {
    if (face)
      FT_Done_Face(face);
    if (library)
      FT_Done_FreeType(library);
  }
};

namespace {

struct FontFile {
  std::string path;
  int index = 0;
  std::string description;
};

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Fontconfig compares family names without regard to case or blanks, so
// "liberationserif" is Liberation Serif; so does mktxf.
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
using Config = std::unique_ptr<FcConfig, FcDeleter<FcConfig, FcConfigDestroy>>;
using Pattern = std::unique_ptr<FcPattern, FcDeleter<FcPattern, FcPatternDestroy>>;
using ObjectSet = std::unique_ptr<FcObjectSet, FcDeleter<FcObjectSet, FcObjectSetDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, FcDeleter<FcFontSet, FcFontSetDestroy>>;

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

// The file fontconfig picks for `name`. Fontconfig always answers with some
// font; when none of the families asked for is among the answer's families,
// that is a substitute, which only `nearest` accepts.
FontFile matchFont(const std::string& name, FamilyMatch match) {
  const Config config(FcInitLoadConfigAndFonts());
  if (!config)
    throw MktxfError("fontconfig cannot be initialised");
  const Pattern asked(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
  if (!asked)
    throw MktxfError("\"" + name + "\" is neither a font file nor a fontconfig name");
  const std::vector<std::string> askedFamilies = families(asked.get());
  FcConfigSubstitute(config.get(), asked.get(), FcMatchPattern);
  FcDefaultSubstitute(asked.get());
  FcResult result = FcResultNoMatch;
  const Pattern found(FcFontMatch(config.get(), asked.get(), &result));
  const std::string file = found ? patternString(found.get(), FC_FILE) : "";
  if (file.empty())
    throw MktxfError("fontconfig finds no font for \"" + name + "\"");

  FontFile font{file, 0, ""};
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
  if (match == FamilyMatch::nearest) {
    std::fprintf(stderr,
                 "mktxf: warning: no installed font has the family \"%s\"; using the nearest, "
                 "\"%s\"\n",
                 family.c_str(), foundFamily.c_str());
    return font;
  }
  const std::string spelling = closeSpelling(config.get(), family);
  throw MktxfError("no installed font has the family \"" + family + "\"" +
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
    throw MktxfError("cannot open " + path + ": " + std::strerror(errno));
  struct stat info {};
  const int status = fstat(fd, &info);
  const int error = errno;
  close(fd);
  if (status != 0)
    throw MktxfError("cannot open " + path + ": " + std::strerror(error));
  if (S_ISDIR(info.st_mode))
    throw MktxfError("cannot read " + path + ": " + std::strerror(EISDIR));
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

FontSource::FontSource(const std::string& font, int pixelSize, FamilyMatch match)
    : freeType_(std::make_unique<FreeType>()) {
  const bool byPath = namesFontFile(font);
  FontFile file = byPath ? FontFile{font, 0, ""} : matchFont(font, match);
  path_ = file.path;
  file_ = checkFontFile(file.path);
  if (FT_Error error = FT_Init_FreeType(&freeType_->library))
    throw MktxfError(freeTypeError("FreeType cannot start", error));
  if (FT_Error error =
          FT_New_Face(freeType_->library, file.path.c_str(), file.index, &freeType_->face))
    throw MktxfError(freeTypeError("cannot open " + file.path, error));
  FT_Face face = freeType_->face;
  if (byPath)
    file.description = std::string(face->family_name ? face->family_name : "") + " " +
                       (face->style_name ? face->style_name : "") + " (" + file.path + ")";
  if (FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)))
    throw MktxfError(
        freeTypeError("cannot size " + file.path + " to " + std::to_string(pixelSize) + " px",
                      error) +
        fixedSizes(face));
  description_ = file.description;
  ascent_ = ceilPixels(face->size->metrics.ascender);
  descent_ = ceilPixels(-face->size->metrics.descender);
}

FontSource::~FontSource() = default;

bool FontSource::render(int code, RenderedGlyph& glyph) const {
  const FT_UInt index = FT_Get_Char_Index(freeType_->face, static_cast<FT_ULong>(code));
  if (index == 0)
    return false;
  renderIndex(index, code, glyph);
  return true;
}

RenderedGlyph FontSource::renderMissingSymbol(int code) const {
  RenderedGlyph glyph;
  renderIndex(0, code, glyph);
  return glyph;
}

void FontSource::renderDistanceFields(int spread) {
  // "sdf" renders outlines, "bsdf" bitmaps; both take the same spread.
  for (const char* module : {"sdf", "bsdf"})
    if (FT_Error error = FT_Property_Set(freeType_->library, module, "spread", &spread))
      throw MktxfError(freeTypeError(
          "FreeType's distance fields cannot spread " + std::to_string(spread) + " texels", error));
  spread_ = spread;
}

void FontSource::renderIndex(unsigned index, int code, RenderedGlyph& glyph) const {
  FT_Face face = freeType_->face;
  const bool field = spread_ > 0;
  // Hinting bends outlines to the pixel grid of this size, which a field
  // that is meant to be magnified must not keep.
  const FT_Int32 load = field ? FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
  if (FT_Error error = FT_Load_Glyph(face, index, load))
    throw MktxfError(freeTypeError("cannot load the glyph of code " + std::to_string(code), error));
  if (FT_Error error =
          FT_Render_Glyph(face->glyph, field ? FT_RENDER_MODE_SDF : FT_RENDER_MODE_NORMAL))
    throw MktxfError(
        freeTypeError("cannot render the glyph of code " + std::to_string(code), error));
  const FT_GlyphSlot slot = face->glyph;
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
