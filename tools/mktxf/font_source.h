// mktxf's view of a font: found by fontconfig name or path, opened with
// FreeType at a pixel size, and rendered one glyph at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

// A failure that ends mktxf with its message.
struct MktxfError : std::runtime_error {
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

// One file, whatever path, link or spelling names it.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId& other) const {
    return device == other.device && inode == other.inode;
  }
};

// What a fontconfig name may be answered with: a font of the family it names
// (a generic family such as "sans-serif" takes whatever fontconfig chooses),
// or, with `nearest`, fontconfig's closest font of any family.
enum class FamilyMatch { exact, nearest };

// True when `font` is to be read as a file rather than looked up by name: it
// has a '/', ends in a font file extension or names an existing regular file.
bool namesFontFile(const std::string& font);

class FontSource {
public:
  // `font` is read as a file when namesFontFile says so (a file that cannot be
  // opened or read is an error, with the system's reason), else looked up as a
  // fontconfig pattern. A family no installed font has is an error naming the
  // nearest one, unless `match` is `nearest`; then that font is used, with a
  // warning on standard error.
  FontSource(const std::string& font, int pixelSize, FamilyMatch match);
  ~FontSource();
  FontSource(const FontSource&) = delete;
  FontSource& operator=(const FontSource&) = delete;

  const std::string& description() const { return description_; } // family, style, file
  const std::string& path() const { return path_; }               // the file read
  FileId file() const { return file_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }

  // The glyph of a character code, or false when the font lacks it.
  bool render(int code, RenderedGlyph& glyph) const;
  // The font's missing-character symbol (glyph index 0), given `code`.
  RenderedGlyph renderMissingSymbol(int code) const;

  // From here on, glyphs are rendered unhinted by FreeType's distance-field
  // renderer: each texel holds the signed distance from its centre to the
  // outline, 128 on it, higher inside, reaching 0 and 255 `spread` texels out
  // and in. The bitmap grows by `spread` on every side, its offsets with it.
  void renderDistanceFields(int spread);

private:
  void renderIndex(unsigned index, int code, RenderedGlyph& glyph) const;

  struct FreeType;
  std::unique_ptr<FreeType> freeType_;
  std::string description_, path_;
  FileId file_;
  int ascent_ = 0, descent_ = 0;
  int spread_ = 0; // 0: coverage
};
