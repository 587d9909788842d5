#include "font_source.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <cstdio>
#include <strings.h>
#include <sys/stat.h>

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

bool isFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string patternString(FcPattern* pattern, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
    return {};
  return reinterpret_cast<const char*>(value);
}

// The file fontconfig picks for `name`. Fontconfig always answers with some
// font; when the family asked for is not among the answer's families, that is
// a substitute, which `strict` refuses.
FontFile matchFont(const std::string& name, bool strict) {
  struct Patterns {
    FcPattern* asked = nullptr;
    FcPattern* found = nullptr;
    ~Patterns() {
      if (asked)
        FcPatternDestroy(asked);
      if (found)
        FcPatternDestroy(found);
    }
  } patterns;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config)
    throw MktxfError("fontconfig cannot be initialised");
  patterns.asked = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!patterns.asked) {
    FcConfigDestroy(config);
    throw MktxfError("\"" + name + "\" is neither a font file nor a fontconfig name");
  }
  const std::string family = patternString(patterns.asked, FC_FAMILY);
  FcConfigSubstitute(config, patterns.asked, FcMatchPattern);
  FcDefaultSubstitute(patterns.asked);
  FcResult result = FcResultNoMatch;
  patterns.found = FcFontMatch(config, patterns.asked, &result);
  FcConfigDestroy(config);
  const std::string file = patterns.found ? patternString(patterns.found, FC_FILE) : "";
  if (file.empty())
    throw MktxfError("fontconfig finds no font for \"" + name + "\"");

  FontFile font{file, 0, ""};
  FcPatternGetInteger(patterns.found, FC_INDEX, 0, &font.index);
  bool sameFamily = family.empty();
  for (int n = 0; !sameFamily; ++n) {
    const std::string candidate = patternString(patterns.found, FC_FAMILY, n);
    if (candidate.empty())
      break;
    sameFamily = strcasecmp(candidate.c_str(), family.c_str()) == 0;
  }
  const std::string foundFamily = patternString(patterns.found, FC_FAMILY);
  font.description =
      foundFamily + " " + patternString(patterns.found, FC_STYLE) + " (" + file + ")";
  if (!sameFamily) {
    const std::string message =
        "fontconfig has no \"" + family + "\"; its nearest match is \"" + foundFamily + "\"";
    if (strict)
      throw MktxfError(message);
    std::fprintf(stderr, "mktxf: warning: %s\n", message.c_str());
  }
  return font;
}

std::string freeTypeError(const std::string& what, FT_Error error) {
  // FreeType is usually built without its error strings, and this is the
  // error a user meets most: a path that is no font at all, or a cut one.
  if (error == FT_Err_Unknown_File_Format)
    return what + ": not a font file FreeType can read";
  const char* text = FT_Error_String(error);
  return what + ": " + (text ? text : "FreeType error " + std::to_string(error));
}

// 26.6 fixed-point to whole pixels, rounding away from the baseline.
int ceilPixels(FT_Pos value) {
  return static_cast<int>((value + 63) / 64);
}

} // namespace

FontSource::FontSource(const std::string& font, int pixelSize, bool strict)
    : freeType_(std::make_unique<FreeType>()) {
  const bool byPath = isFile(font);
  FontFile file = byPath ? FontFile{font, 0, ""} : matchFont(font, strict);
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
    throw MktxfError(freeTypeError(
        "cannot size " + file.path + " to " + std::to_string(pixelSize) + " px", error));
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
