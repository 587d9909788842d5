// Fonts made while the program runs: a TxfFont rendered in memory from any
// font the system has (a fontconfig name such as "DejaVu Serif:italic", or a
// font file), at a pixel size, as coverage or as a distance field. The result
// is an ordinary TxfFont: every call of txf.h, txf_text.h, txf_layout.h and
// txf_core.h takes it, and releaseTxfFont (or releaseTxfFontAndTexture)
// frees it. mktxf is this layer with a file written at the end.
//
// Such a font can go on growing: a layout that meets a code the font has no
// glyph for renders it into the font's image there and then (txf.h, "Fonts
// that grow", says what changes and what never does), from the font's own
// face or, where that face lacks it, from the face fontconfig falls back to
// for it: the first face in fontconfig's sorted list for the font's pattern
// that has the code, drawn at the same pixel size on the same baseline. So a
// Latin font shows Greek, Hebrew, Cyrillic or CJK wherever the system has a
// face for them. It also kerns from its faces (txfKerning, txf.h; applied by
// layOutTxfText): the face's GPOS pair adjustments through HarfBuzz, its
// 'kern' table where that is all it has, or FreeType's kerning for faces that
// are no OpenType fonts.
//
// Units and sizes: a font made at N px has glyphs N texels to the em, so at
// one texel a pixel it is text of N pixels, exactly as FreeType renders it
// (hinted, for coverage; unhinted, for distance fields). Glyph records hold
// 8-bit sizes and offsets, which is what limits the pixel size (127 px for the
// printable ASCII of DejaVu Sans; the failure says what fits for the face and
// characters asked for).
//
// Nothing here prints, aborts or throws: every failure is a value, with the
// reason in words. FreeType, fontconfig and HarfBuzz come with this layer,
// which is a library of its own: programs link it through the CMake package
// (find_package(gltour-txf COMPONENTS make), target gltour::txf-make) or the
// pkg-config module gltour-txf-make; programs that only read TXF files link
// none of the three. Installed, this header is <gltour/txf_make.h>.
#pragma once

#include "txf.h"

#include <cstdint>
#include <string>
#include <vector>

// Codes first to last, both included.
struct TxfCodeRange {
  int first, last;
};

struct TxfMakeOptions {
  // The em in pixels (texels of the image): 1 to 1000, as far as the glyph
  // records allow (see above).
  int pixelSize = 32;
  // The glyphs rendered when the font is made, in this order (a code given
  // twice is taken once); codes 0 to 0xFFFF. May be empty: a font that grows
  // then starts with its replacement glyph alone.
  std::vector<TxfCodeRange> codes{{32, 126}};
  TxfFontKind kind = TxfFontKind::coverage;
  // A distance field's reach each way, 2 to 32 texels; glyph rectangles grow by
  // as much on every side. Not read for coverage.
  int spread = 8;
  // Empty texels around every glyph (the image's border included), 0 to 64.
  int gap = 2;
  // 1 to 255: coverage cut into a bitmap, 255 where it reaches this and 0
  // below (as a bitmap TXF file reads); 0: coverage bytes. Coverage only.
  int threshold = 0;
  // A fixed image size, 1 to 8192 a side (both given, or both 0). 0: the
  // smallest power of two that holds the glyphs, and for a font that grows at
  // least a side with room for about 500 glyphs more (1024 x 1024 at 24 px).
  int atlasWidth = 0, atlasHeight = 0;
  // A fontconfig name whose family no installed font has fails (naming the
  // family fontconfig would take); with `nearest`, that family is taken and
  // TxfMakeResult::warning says so. Generic families (sans-serif, serif,
  // monospace, ...) always take fontconfig's choice.
  bool nearest = false;
  // Whether layouts add the glyphs they meet that the font lacks (and the font
  // holds a replacement glyph, U+FFFD, for the codes no face has).
  bool grow = true;
  // Whether codes the face lacks are taken from fontconfig's fallback faces,
  // for the codes above as for those added later.
  bool fallbackFaces = true;
  // Whether the font kerns from its faces.
  bool kerning = true;
};

struct TxfMakeResult {
  // The font, owned by the caller (releaseTxfFont, or releaseTxfFontAndTexture
  // once it has a texture); null when it could not be made.
  TxfFont* font = nullptr;
  // Why there is no font, in the words mktxf prints; empty when there is one.
  // Among them:
  //   no installed font has the family "X" (did you mean "Y"?); the nearest
  //     installed family is "Z", which --nearest accepts
  //   cannot open PATH: No such file or directory (or FreeType's reason)
  //   cannot size PATH to N px: invalid pixel size (the font has bitmaps of ...)
  //   the glyph of U+0040 is too large for a TXF record at 130 px (advance
  //     130); choose a smaller size: 127 px is the largest at which every
  //     glyph asked for fits
  //   the glyphs do not fit in a WxH atlas[; choose a smaller size or fewer
  //     characters]
  //   the font has none of the characters asked for (a font that does not grow)
  std::string failure;
  std::string warning;      // "no installed font has the family ...; using the nearest, ..."
  std::string description;  // the face: "DejaVu Sans Book (/usr/share/fonts/...)"
  std::string path;         // its file
  std::vector<int> missing; // codes asked for that no face has, ascending
  // With a glyph too large for its record: the largest pixel size at which
  // every glyph asked for fits this face; 0 otherwise (or when none does).
  int largestSize = 0;
};

// Makes a font from `font`: read as a file when it has a '/', ends in a font
// file extension (.ttf, .otf, .ttc, .pfb, .pcf.gz, .bdf, .woff, ...) or names
// an existing regular file, else looked up as a fontconfig name. A null or
// empty name fails. Cost: the face opened (and fontconfig's configuration
// read, once a process, for a name, and for the first fallback face), one
// FreeType rendering a glyph, and for kerning one HarfBuzz shaping of every
// ordered pair of the codes of each script (95 codes: about a millisecond).
TxfMakeResult makeTxfFont(const char* font, const TxfMakeOptions& options = {});

// Adds glyphs to a font that grows for every code of `length` bytes of UTF-8
// text it has no glyph of its own for (as a layout would), so that drawing
// the text later adds nothing. Returns how many distinct codes of the text
// the font still has no glyph of its own for: 0 when all are there; codes no
// face has, and codes that did not fit, stay missing (txfGrowthFailure says
// why for the latter). A font that does not grow only counts. Null font or
// text: 0. Needs no GL context; the textures follow when next drawn with.
int prepareTxfGlyphs(TxfFont* font, const char* utf8, int length);

// Why the last growth could not add a code, or null when every code asked for
// so far was added or is in no face: "no room is left in the 1024x1024 image
// for U+4E00 (and 12 more codes)", or "the glyph of U+FDFD is too large for a
// TXF record at 48 px". Valid until the font grows again or is released.
const char* txfGrowthFailure(const TxfFont* font);

// Stops the font's growth for good: layouts then use what the font has, the
// faces behind it are closed, and the font is read only (txf.h's threads
// rules apply to it as to every font). Null, or a font that does not grow:
// nothing.
void stopTxfFontGrowth(TxfFont* font);

// A TXF file of the font: the bytes readTxfFile reads it from, and with
// `extensionBlock` the extension block after the image (txf.h) with what the
// font records and its kerning pairs; without, the file older readers wrote.
struct TxfFileOptions {
  bool bitmap = false;  // the image as bits set where the texel is threshold or more
  int threshold = 128;  // 1 to 255
  bool swapped = false; // numbers in the other byte order than this machine's
  bool extensionBlock = true;
};

// The bytes of the file; empty for a null font or one without an image.
// Cost: one pass over the records and the image.
std::vector<std::uint8_t> encodeTxfFont(const TxfFont* font, const TxfFileOptions& options = {});
