// The maker's view of a font: found by fontconfig name or path, opened with
// FreeType at a pixel size, and rendered one glyph at a time; and the faces
// fontconfig falls back to for the codes a face lacks. Private to the make
// layer (and mktxf, which makes F0 fonts from the same faces).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

using FT_Library = struct FT_LibraryRec_*;
using FT_Face = struct FT_FaceRec_*;
struct _FcPattern;
struct _FcFontSet;

namespace txf_make {

// A failure of the maker, with the words it is reported in. Thrown inside the
// layer and turned into a value at its calls.
struct MakeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A glyph as FreeType renders it, placed on the baseline.
struct RenderedGlyph {
  int code = 0;
  int width = 0, height = 0;          // coverage bitmap size in texels
  int xOffset = 0;                    // pen position to the bitmap's left edge
  int yOffset = 0;                    // baseline to the bitmap's lower edge
  int advance = 0;                    // pen movement, whole texels
  std::vector<std::uint8_t> coverage; // rows from the top, `width` bytes each
  int x = 0, y = 0;                   // where the atlas holds it (lower-left texel)
};

// The first field of a glyph that its TXF record cannot hold ("width 256"), or
// empty.
std::string recordOverflow(const RenderedGlyph& glyph);

// How far the glyph's fields stay from the limits of its TXF record: 0 when
// one of them is at a limit, negative when one is beyond.
int recordMargin(const RenderedGlyph& glyph);

// "U+00E9".
std::string codeName(int code);

// One file, whatever path, link or spelling names it.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId& other) const {
    return device == other.device && inode == other.inode;
  }
};

// True when `font` is to be read as a file rather than looked up by name: it
// has a '/', ends in a font file extension or names an existing regular file.
bool namesFontFile(const std::string& font);

// FreeType, one library for a font's faces, so that they share its settings
// (the distance fields' spread).
class FreeType {
public:
  FreeType(); // throws MakeError
  ~FreeType();
  FreeType(const FreeType&) = delete;
  FreeType& operator=(const FreeType&) = delete;
  FT_Library library() const { return library_; }
  // From here on, glyphs are rendered as distance fields reaching `spread`
  // texels each way.
  void spreadDistanceFields(int spread);

private:
  FT_Library library_ = nullptr;
};

// One face at one pixel size.
class Face {
public:
  // Opens face `index` of `path` at `pixelSize`; throws MakeError saying why
  // not ("cannot open PATH: ...", "cannot size PATH to N px: ...").
  Face(std::shared_ptr<FreeType> freeType, const std::string& path, int index, int pixelSize);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  const std::string& path() const { return path_; }
  int index() const { return index_; }
  FileId file() const { return file_; }
  FT_Face face() const { return face_; }
  int pixelSize() const { return pixelSize_; }
  std::string family() const;
  std::string style() const;
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }

  bool has(int code) const;
  // The glyph of a character code, or false when the face lacks it. `spread`
  // 0: coverage, hinted; else an unhinted distance field (the FreeType the
  // face was opened with must spread as far). Throws MakeError when FreeType
  // cannot load or render it.
  bool render(int code, int spread, RenderedGlyph& glyph) const;
  // The glyph's record fields (no coverage) as rendering would give them,
  // from its outline's box without rendering it: exact for the usual outline
  // fonts, near for others. False when the face lacks the code.
  bool measure(int code, int spread, RenderedGlyph& glyph) const;
  // The face's missing-character symbol (glyph index 0), given `code`.
  RenderedGlyph renderMissingSymbol(int code, int spread) const;

private:
  void renderIndex(unsigned index, int code, int spread, RenderedGlyph& glyph) const;

  std::shared_ptr<FreeType> freeType_;
  FT_Face face_ = nullptr;
  std::string path_;
  int index_ = 0;
  FileId file_;
  int pixelSize_ = 0;
  int ascent_ = 0, descent_ = 0;
};

// What a font name or file comes to: the file, the face in it, and how to
// describe it ("DejaVu Sans Book (/usr/share/...)").
struct FontFile {
  std::string path;
  int index = 0;
  std::string description;
  std::string warning; // the nearest family taken instead of the one asked for
};

// "DejaVu Sans Book (/usr/share/...)": what fontconfig found, or for a font
// given as a file, the face's family and style and the path.
std::string describe(const FontFile& file, const Face& face);

// The file for `font`, a path or a fontconfig name. A family no installed
// font has throws MakeError naming the nearest one, unless `nearest`; then
// that font is taken, with a warning.
FontFile findFont(const std::string& font, bool nearest);

// The faces fontconfig falls back to for a font, in its sorted order for the
// font's pattern: for each code, the first face that has it. Faces are opened
// when first needed, and kept.
class FallbackFaces {
public:
  // `name`: the fontconfig name the font was found by, or empty for a file,
  // whose family and style make the pattern instead.
  FallbackFaces(std::shared_ptr<FreeType> freeType, const Face& primary, std::string name);
  ~FallbackFaces();
  FallbackFaces(const FallbackFaces&) = delete;
  FallbackFaces& operator=(const FallbackFaces&) = delete;

  // The face to take `code` from, or null when no face fontconfig offers has
  // it. May throw std::bad_alloc.
  const Face* faceFor(int code);

private:
  void sort();

  std::shared_ptr<FreeType> freeType_;
  const Face& primary_;
  std::string name_;
  bool sorted_ = false;
  _FcFontSet* fonts_ = nullptr;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> opened_;
  std::vector<std::pair<std::string, int>> unusable_; // files that did not open
};

} // namespace txf_make
