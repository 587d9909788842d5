// The texture-font (TXF) library: reads a TXF file into a TxfFont, turns the
// font's glyph image into an OpenGL texture, and measures and draws text as one
// textured quad per character.
//
// A TXF file holds one glyph image (an atlas) and, per glyph, its code, the
// rectangle it occupies in the atlas and the metrics that place it on the
// baseline. All multi-byte numbers are in the byte order of the machine that
// wrote the file; the word 0x12345678 after the magic tells which. Layout:
//
//   0   4       magic 0xFF 't' 'x' 'f'
//   4   4       byte-order word
//   8   4 x 6   format, image width W, image height H, ascent, descent, glyph count N
//   32  12 x N  glyph records (TxfGlyph)
//   ..          the image: W x H bytes (byte image), or H rows of (W + 7) / 8
//               bytes with the leftmost texel in the least significant bit
//               (bitmap image); nothing for any other format code
//   ..          optionally, after a byte or bitmap image, an extension block:
//               what the font is (coverage or distance field, its spread, its
//               pixel size, the face it was made from) and its kerning pairs.
//               Readers that stop after the image never see it; this one reads
//               it (see txfFontInfo below, and docs/fonts.md for its bytes)
//
// Text units are texels of the glyph image: the pen moves by a glyph's advance
// in texels, and callers scale the modelview matrix to the size they want.
//
// Use: readTxfFile (or readTxfMemory), then setUpTxfTexture once with a
// current GL context, then any number of measuring and drawing calls with
// GL_TEXTURE_2D enabled and the font's texture bound; releaseTxfFont when
// done. These are the calls the examples use. A program of its own is better
// served by txf_text.h, the same library's layer for programs: there a
// texture is set up ready to draw with (the examples set its filters
// themselves), deleted with its font, and distance-field text is drawn in
// colour, outlined and shadowed.
//
// Reading and measuring need no GL context: a program that only lays text out
// can use the library without a window.
//
// Threads: any number of threads may read fonts (files or memory) and measure
// text at the same time, with fonts of their own or with one font they share,
// since measuring only reads the font. Each thread has its own
// txfLoadFailure. The calls that need a GL context run on a thread where that
// context is current; setUpTxfTexture writes to its font, so no other thread
// may use that font meanwhile, and on the one renderer that needs
// luminance-alpha images it switches txfLuminanceAlpha on, which the loaders
// read (see there). The batched calls below keep their scratch space per
// thread. releaseTxfFont may run only once no other thread uses the font.
//
// Installed, this header is <gltour/txf.h>; programs link the static library
// through the CMake package (find_package(gltour-txf), target gltour::txf) or
// the pkg-config module gltour-txf, which bring in GL, GLU and ICU's common
// library (icuuc, the line breaking of <gltour/txf_layout.h>) with it.
//
// Layers beside the calls below have headers of their own: txf_layout.h lays
// UTF-8 text out in lines (wrapping, alignment, hit testing) and draws it with
// each glyph on its exact texels.
//
// Never fatal: the calls for programs, here hasTxfGlyph, the UTF-8 calls and
// drawTxfTextBatch (but for the missing glyph it shares with drawTxfText), and
// every call of the other layers, take a null font, a null text, no current
// GL context and any number, and measure or draw nothing, or the fallback
// their comment gives; none prints or aborts. The calls the examples use keep
// their own rules: a missing glyph is fatal, and a null font or text is not
// for them.
#pragma once

#include <GL/gl.h>
#include <cstddef>
#include <cstdint>
#include <memory>

// Image format codes of the file header. A file may carry any other code; it
// then has no image.
enum class TxfImageFormat : std::int32_t {
  byteImage = 0,   // one byte of coverage per texel
  bitmapImage = 1, // one bit per texel, rows padded to whole bytes
};

// One glyph record, laid out byte for byte as in the file (12 bytes).
struct TxfGlyph {
  std::uint16_t code;   // character code
  std::uint8_t width;   // rectangle width in texels
  std::uint8_t height;  // rectangle height in texels
  std::int8_t xOffset;  // pen position to the rectangle's left edge
  std::int8_t yOffset;  // baseline to the rectangle's lower edge
  std::int8_t advance;  // pen movement after the glyph
  std::uint8_t padding; // unused byte of the record
  std::int16_t x;       // column of the rectangle's first texel
  std::int16_t y;       // row of the rectangle's first texel (row 0 is stored first)
};
static_assert(sizeof(TxfGlyph) == 12, "TxfGlyph must match the 12-byte file record");

// One corner of a glyph's quad, with both arrays ready for glTexCoord2fv and
// glVertex2sv.
struct TxfGlyphCorner {
  GLfloat texCoord[2]; // s, t
  GLshort position[2]; // x, y from the pen position on the baseline, in texels
};

// A glyph's quad, computed once at load time. Corners run lower left, lower
// right, upper right, upper left.
struct TxfGlyphQuad {
  TxfGlyphCorner corners[4];
  GLfloat advance;
};

struct TxfFontStorage; // the arrays a font owns; private to the library

// What a font's texels hold.
enum class TxfFontKind {
  coverage,      // how much of each texel the glyph covers
  distanceField, // the distance to the outline, 128 on it (mktxf --distance-field)
};

// A loaded font. Made by readTxfFile or readTxfMemory, freed (with everything
// it points to) by releaseTxfFont. The tables never change after loading,
// except that setUpTxfTexture sets textureName and may replace `image` by a
// copy with two bytes per texel.
//
// A font made at run time (txf_make.h) is an ordinary TxfFont that every call
// takes. One that grows adds glyphs while it is used: see "Fonts that grow"
// below for what changes then and what never does.
struct TxfFont {
  GLuint textureName = 0; // 0 until setUpTxfTexture
  GLint imageWidth = 0;   // W
  GLint imageHeight = 0;  // H
  GLint ascent = 0;       // height above the baseline, in texels
  GLint descent = 0;      // depth below the baseline, a positive number of texels
  GLint glyphCount = 0;   // N
  GLint lowestCode = 0;   // smallest glyph code
  GLint codeSpan = 0;     // largest code - lowestCode + 1
  // The texels, row 0 first: one byte each, or (luminance, alpha) pairs when
  // imageTexelBytes is 2. Null for a file with an unknown format code.
  GLubyte* image = nullptr;
  TxfGlyph* glyphs = nullptr;              // N records as read
  TxfGlyphQuad* quads = nullptr;           // quad i belongs to glyph i
  TxfGlyphQuad** quadByCode = nullptr;     // codeSpan entries, null where no glyph has the code
  int imageTexelBytes = 0;                 // what `image` holds: 0 (none), 1 or 2 bytes a texel
  std::unique_ptr<TxfFontStorage> storage; // owns image, glyphs, quads and quadByCode

  TxfFont();
  ~TxfFont();
  TxfFont(const TxfFont&) = delete;
  TxfFont& operator=(const TxfFont&) = delete;
};

// Limits on the header's sizes. Larger values are refused before anything is
// allocated from them: they would overflow the size computations, or ask for
// memory no real font needs.
constexpr std::int32_t txfMaxGlyphCount = 65536;
constexpr std::int32_t txfMaxImageSide = 32768;
constexpr std::int64_t txfMaxImageTexels = std::int64_t{1} << 26; // an 8192 x 8192 atlas

// Message of the calling thread's last failed readTxfFile or readTxfMemory (a
// successful read leaves it as it was), or null before any failure on that
// thread. Each thread sees its own: a load that fails on one thread never
// changes what another thread reads here, so a program with one thread sees
// exactly the last failure of the process. The messages are string literals,
// valid for the whole run, and the variable may be set to null to forget a
// failure. One of:
//   "file open failed."           the file cannot be opened for reading
//                                 (readTxfFile only)
//   "out of memory."              an allocation failed
//   "not a texture font file."    fewer than 4 bytes, a wrong magic, or a
//                                 byte-order word that is missing or neither
//                                 0x12345678 nor 0x78563412
//   "premature end of file."      the file (or the bytes) end inside the
//                                 header, the glyph records or the image
//   "glyph count out of range."   the header's glyph count is below 1 or
//                                 above txfMaxGlyphCount
//   "image size out of range."    the image width or height is below 1 or above
//                                 txfMaxImageSide, or W x H is above txfMaxImageTexels
extern thread_local const char* txfLoadFailure;

// On: readTxfFile and readTxfMemory store every texel as a (luminance, alpha)
// pair of equal bytes, and setUpTxfTexture uploads GL_LUMINANCE_ALPHA.
// Switched on by the first setUpTxfTexture on a renderer that needs it (old
// SGI IMPACT drivers, which lack the intensity formats), and never off again;
// nothing else in the library writes it. One switch for the whole process,
// read once by each load. On every other renderer it is never written, so
// threads that load fonts while another sets textures up do not race on it;
// a program that may meet such a renderer, or that sets the switch itself,
// does so before other threads load fonts.
extern bool txfLuminanceAlpha;

// Reads the TXF file at `path`. Returns a new font owned by the caller, or null
// with txfLoadFailure naming the reason. Prints nothing.
//
// The file is read whole into one array (at most as many bytes as the largest
// font the limits allow, with the largest extension block after it: about 76
// MB, however long the file is) and parsed as
// readTxfMemory parses bytes, with its failure messages plus "file open
// failed.". Cost: one fread of the file's size (a pipe or device, whose size
// is not known, is read in doubling pieces) and the parse. A byte image is not
// copied: the font keeps the array as its image store, so it also holds the
// file's header, glyph records and any bytes after the image. A bitmap image,
// or any image while txfLuminanceAlpha is on, is expanded out of the array,
// which is then freed. The code table comes zeroed from calloc: a wide font's
// table (codes from 32 to 0xFFFD take 512 KB) is then mostly memory fresh from
// the kernel, zero already, which nothing clears again and of which only the
// pages that hold glyphs are ever touched (memory the heap hands back to a
// later load is cleared by calloc as before).
TxfFont* readTxfFile(const char* path);

// Reads a TXF font from the `size` bytes at `bytes`, laid out as a file is,
// with exactly the results and failure messages of readTxfFile on a file
// holding those bytes. Returns a new font owned by the caller, or null with
// txfLoadFailure naming the reason. Prints nothing.
//
// The bytes are only read during the call: what the font keeps is copied, and
// the caller may free or change them as soon as it returns. `bytes` may be
// null when `size` is 0. Bytes past the end of the font are ignored, but for
// an extension block right after the image (see txfFontInfo below). Every
// size in the header is checked against the bytes there are before anything
// is allocated from it. Cost: one pass over the glyph records and one copy
// (or, for a bitmap, one expansion) of the image, with the same allocations
// as the font itself holds; nothing temporary, except the one-byte image a
// bitmap is first expanded to while txfLuminanceAlpha is on.
TxfFont* readTxfMemory(const void* bytes, std::size_t size);

// Frees the font and every table it owns (not its GL texture). Null is allowed.
void releaseTxfFont(TxfFont* font);

// Gives the font a texture name (the requested one, or a generated one when 0
// is requested; a font that has a name keeps it), binds it to GL_TEXTURE_2D and
// uploads the image to it, as a full mipmap chain when `withMipmaps`. Sets no
// texture parameter. A font without an image gets its name bound and nothing
// uploaded. Returns the font's textureName.
GLuint setUpTxfTexture(TxfFont* font, GLuint requested, bool withMipmaps);

// The glyph for `code`, falling back to the other case of a letter inside the
// font's code range. A code with no glyph is fatal: a message on standard error,
// then abort.
const TxfGlyphQuad* findTxfQuad(const TxfFont* font, int code);

// Whether the font has a glyph for `code`, looked up as findTxfQuad looks it up
// (the other case of a letter inside the font's code range counts): true
// exactly when findTxfQuad returns rather than aborts, and when drawTxfUtf8Text
// and layOutTxfText draw the code with a glyph of its own rather than a
// replacement. (PLIB's hasGlyph asks about the exact character because its
// drawing has no case fallback; here, too, the answer is what drawing does.
// Whether the exact code has a glyph: its quadByCode entry.) False for a null
// font. Never fatal; costs one table lookup, or two for a letter.
bool hasTxfGlyph(const TxfFont* font, int code);

// Width of `length` bytes of text, skipping colour escapes, in texels, and the
// font's ascent and descent. Any of `width`, `ascent` and `descent` may be null
// for a value that is not wanted; the text is walked only when `width` is
// wanted (so a missing glyph is fatal only then). No GL call, no allocation.
void measureTxfText(const TxfFont* font, const char* text, int length, int* width, int* ascent,
                    int* descent);

// One glyph as a textured quad at the pen position; leaves the current matrix
// translated by its advance.
void drawTxfGlyph(const TxfFont* font, int code);

// `length` bytes of text, one quad each, with no escape handling.
void drawTxfText(const TxfFont* font, const char* text, int length);

// `length` bytes of text with colour escapes (byte 27 = ESC; colour bytes are
// red, green, blue):
//   ESC 'M' r g b               plain glyphs in that colour from here on
//   ESC 'T' c0 c1 (6 bytes)     c0 on the lower corners, c1 on the upper ones
//   ESC 'L' c0 c1 (6 bytes)     c0 on the left corners, c1 on the right ones
//   ESC 'F' c0 c1 c2 c3         lower left, lower right, upper right, upper left
// ESC before any other byte is skipped alone. Each call starts in plain mode; an
// escape cut off by the end of the text ends the text.
void drawTxfColouredText(const TxfFont* font, const char* text, int length);

// ---------------------------------------------------------------------------
// Drawing a lot of text
//
// The calls below draw one batch of quads per call, where the calls above
// issue one glBegin/glEnd and one glTranslatef per glyph; on Mesa's llvmpipe
// that is 15 to 25 times as many glyphs a second (bench/txf_draw_bench).
// Same calling order as above: a current GL context (of any version: what
// GL 1.3 to 1.5 added is used where the renderer has it), with GL_TEXTURE_2D
// enabled and the font's texture bound. Same units: texels.
//
// GL state: the batch is drawn with glDrawArrays(GL_QUADS) from client memory,
// in pieces of 16 quads (on Mesa's llvmpipe a long text at one texel a pixel
// draws 1.8 times as fast so, bench/txf_draw_bench), all of them in one
// glMultiDrawArrays for every 4096 quads on a renderer of GL 1.4 or later, a
// glDrawArrays a piece on an older one. The caller's client array state (which arrays are enabled,
// their pointers, the GL_ARRAY_BUFFER binding, the client-active texture unit)
// is saved with glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT) and restored,
// so one entry of the client attribute stack must be free. Arrays the caller
// left enabled are not read. The only state changed afterwards is the current
// matrix, moved as described; the current texture coordinate is not set (the
// glyph calls leave the last corner's).
//
// Scratch space: a call writes its quads (64 bytes a glyph) into space the
// library keeps for the calling thread. Up to 16 glyphs fit in a fixed part
// (1 KB a thread); beyond that the space grows, by one allocation, to the
// longest text drawn on the thread so far (counted in bytes), is reused by
// every later call without allocating, and is freed when the thread ends.
// Threads never share it, so threads that each have their own current context
// may draw at the same time (a font is only read). When it cannot grow, the
// text is drawn in several batches of what it holds, to the same picture.

// Draws exactly what drawTxfText draws: `length` bytes of text, each byte a
// signed character code, with the same glyphs, the same case fallback, a
// missing glyph just as fatal (the same message, then abort), no escape
// handling, and the current matrix left translated by the sum of the
// advances. Costs one glyph lookup and four vertex writes a byte, plus the
// draw calls of a batch (one up to 4096 glyphs). A length of 0 or less, a null
// font or a null text draws nothing.
void drawTxfTextBatch(const TxfFont* font, const char* text, int length);

// Width of `length` bytes of UTF-8 text as drawTxfUtf8Text draws it, in
// texels: the sum of the advances of the glyphs drawn, replacements included,
// codes skipped not; and the font's ascent and descent. Any of `width`,
// `ascent` and `descent` may be null for a value that is not wanted. Never
// fatal:
//  - the sum is exact (the advances are whole texels, added in 64 bits) and a
//    width beyond the range of int is INT_MAX (or INT_MIN, for advances that
//    run backwards), never a wrapped number;
//  - a null text, or a length of 0 or less, is 0 texels wide;
//  - a null font gives 0 for each value wanted.
// Costs the decoding and one glyph lookup a code when `width` is wanted,
// nothing otherwise; no GL call. Text of codes below U+0300 only takes no
// allocation; other text is shaped as drawTxfUtf8Text shapes it, in the same
// per-thread scratch space.
void measureTxfUtf8Text(const TxfFont* font, const char* text, int length, int* width, int* ascent,
                        int* descent);

// `length` bytes of UTF-8 text, no escape handling, in one batch as above,
// leaving the current matrix translated by the sum of the advances drawn.
// Never fatal, whatever the bytes:
//  - A well-formed sequence gives its code; codes are looked up with the case
//    fallback of findTxfQuad. A code above U+FFFF (a 4-byte sequence) lies
//    beyond every font's range, since a glyph record holds 16 bits, and so
//    is drawn as a missing code: one replacement for the 4 bytes.
//  - An ill-formed sequence gives one U+FFFD per maximal subpart (the Unicode
//    and W3C practice): a lead byte C2..F4 takes along the continuation bytes
//    that still fit a well-formed sequence, and any other bad byte (80..BF out
//    of place, C0, C1, F5..FF) is one U+FFFD alone. So E2 82 41 gives U+FFFD
//    'A'; a sequence cut off by the end of the text gives one U+FFFD; an
//    overlong C0 AF or E0 80 AF, and a surrogate ED A0 80, give one U+FFFD a
//    byte.
//  - A code the font has no glyph for is drawn as the font's U+FFFD glyph,
//    else its '?' glyph, else skipped without any advance.
//  - The glyphs are those layOutTxfText gives a line (txf_layout.h), from the
//    same code: a grapheme cluster at a time, in NFC, combining marks over
//    their bases, invisible codes (soft hyphen, zero-width space, ...)
//    without ink or advance, Arabic in its joining forms, right-to-left runs
//    in visual order with each paragraph left to right; a line break here is
//    a code like any other, drawn with its glyph or the replacement (CR LF
//    once). Text of codes below U+0300 only is drawn code by code with none
//    of that; other text costs ICU's shaping too, in per-thread scratch space.
//  - A null font, a null text or a length of 0 or less draws nothing and
//    leaves the matrix as it was.
// Costs what drawTxfTextBatch costs, plus the decoding.
void drawTxfUtf8Text(const TxfFont* font, const char* text, int length);

// ---------------------------------------------------------------------------
// What a font says it is, and its kerning
//
// A TXF file may carry, after its image, an extension block (docs/fonts.md
// gives it byte by byte) that mktxf writes: the font's kind and spread, the
// pixel size and face it was made at, and the face's kerning pairs. Every
// reader that stops after the image (the steps above, PLIB's) reads the same
// font as before. readTxfFile and readTxfMemory read the block when it is
// there; a block of another version, or one malformed anywhere, is ignored as
// a whole: the read succeeds as it would without it, with the same messages.
// A font made at run time (txf_make.h) says the same of itself, and kerns
// from its face.

// What a font says about itself. Strings are UTF-8, never null, and live as
// long as the font.
struct TxfFontInfo {
  // Whether the font records its kind (and spread); false for a file without
  // the block, where kind is coverage and spread 0, as a program has always
  // had to assume.
  bool recorded = false;
  TxfFontKind kind = TxfFontKind::coverage;
  int spread = 0;          // of a distance field, in texels; 0 for coverage
  int pixelSize = 0;       // the size it was rendered at; 0 when not recorded
  const char* family = ""; // the face's family and style; "" when not recorded
  const char* style = "";
  std::size_t kerningPairs = 0; // pairs the font kerns
  bool grows = false;           // a run-time font that still adds glyphs on demand
};

// What `font` says about itself; all defaults for a null font. Never fatal,
// no allocation.
TxfFontInfo txfFontInfo(const TxfFont* font);

// How far the pen moves further between `first` and `second` (negative:
// closer), in whole texels, from the font's kerning pairs; 0 for a pair it
// does not kern, for codes outside 0 to 0xFFFF, and for a null font. The
// layout of txf_layout.h applies it (unless told not to); the calls above,
// the specified ones and the UTF-8 ones, never do. Costs a multiplication
// and a bit test for most pairs the font does not kern, a hash-table probe for
// the others.
int txfKerning(const TxfFont* font, int first, int second);

// ---------------------------------------------------------------------------
// Fonts that grow
//
// A font made at run time (txf_make.h) may add glyphs while it is used: a
// layout (txf_layout.h) that meets codes the font has no glyph of its own for
// asks its face, or a fallback face, for them (prepareTxfGlyphs there does the
// same ahead of time). What growth changes, and what it never does:
//  - Glyph records and quads are appended to arrays reserved for every 16-bit
//    code when the font was made: `glyphs` and `quads` never move, and no
//    record or quad handed out before a growth is ever rewritten. glyphCount,
//    lowestCode, codeSpan and quadByCode change (quadByCode points into a
//    table of all 65536 codes, at lowestCode's entry).
//  - The image keeps its size, so texture coordinates handed out before
//    (TxfVertex s and t, quad corners) stay valid; a growth writes only texels
//    no glyph used. The textures made from the image, the font's own
//    (setUpTxfTexture, setUpTxfReadyTexture) and each TxfCoreFont, are brought
//    up to date with sub-image uploads of the rows that changed, by the next
//    call that draws a layout or UTF-8 text with them (or refreshTxfTexture),
//    with their context current.
//  - When the image has no room left, the codes that do not fit keep being
//    drawn with the replacement glyph (which a growing font always has) and
//    the font says why (txfGrowthFailure, txf_make.h); nothing already there
//    moves or changes.
// Threads: a font that grows is written by the layouts that grow it. Use it
// on one thread, the one with its GL context; or stop its growth
// (stopTxfFontGrowth, txf_make.h) once it has what it needs, after which it
// is read only, as every other font, and may be read, measured and laid out
// on any number of threads as documented above.

// Brings the font's own texture (setUpTxfTexture, setUpTxfReadyTexture) up to
// date with the glyphs growth has added since it was uploaded or last brought
// up to date: one glTexSubImage2D of the rows that changed (the mipmap chain
// follows, through GL_GENERATE_MIPMAP, which is left off, or made anew on GL
// 1.3 and older). The
// layout and UTF-8 drawing calls do this themselves; a program that draws a
// grown font with the calls above (drawTxfText...) calls it first. Needs the
// texture's context current; restores the texture binding and unpack
// alignment. Nothing for a null font, a font that never grew, or one without
// a texture.
void refreshTxfTexture(const TxfFont* font);
