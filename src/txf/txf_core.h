// TXF text in modern OpenGL: a renderer for an OpenGL 3.3 core-profile context
// (or a compatibility context of 3.3 or later) that draws laid-out text with a
// small GLSL program of its own, under a matrix the program passes, and never
// touches the fixed-function pipeline.
//
//  - Coverage fonts (mktxf's default) take their alpha from the texture and are
//    blended over what is there.
//  - Distance-field fonts (mktxf --distance-field) are cut at the outline in
//    the fragment shader and antialiased in screen space: the distance to the
//    outline divided by how fast it changes from one pixel to the next, so the
//    edge ramp is one pixel wide at every magnification, where the alpha test
//    of the fixed-function calls cuts it hard. An outline, and a drop shadow or
//    glow, come from the same distances (TxfTextStyle, txf_style.h).
//
// Including it: this header declares no GL function and includes no GL loader.
// Include your program's loader first (<epoxy/gl.h>, glad, GLEW...): its GL
// types are the ones used here, and it keeps the system's <GL/gl.h>, which
// txf.h includes, from being read. The library itself reaches GL through
// libepoxy, which works with whatever context the program made, however it
// made it; programs link it through the CMake package (target
// gltour::txf-core) or the pkg-config module gltour-txf-core, which bring in
// the fixed-function library (gltour::txf) and libepoxy with it. Installed,
// this header is <gltour/txf_core.h>.
//
// Use, with a context of GL 3.3 or later current:
//
//   TxfCoreRenderer renderer;                        // once per context
//   TxfCoreFont font(*txfFont);                      // once per font
//   TxfLayout layout = layOutTxfText(txfFont, text, length, options);
//   renderer.draw(font, layout, x, y, matrix, style);  // every frame
//
// or, for a text that stays the same from frame to frame, prepare it once and
// draw it again and again without uploading anything:
//
//   TxfCoreText title;
//   renderer.prepare(title, font, layout);
//   renderer.draw(title, x, y, matrix, style);
//
// Units: a text's vertices are in texels of the font's glyph image, from the
// layout origin (txf_layout.h: the left edge of the layout box on the first
// line's baseline, y up). A draw puts that origin at (x, y) and multiplies by
// `matrix`, 16 floats in column-major order as GL takes them (the projection
// times the model-view matrix: what glm::value_ptr(projection * model) gives),
// which takes it to clip space. So a pixel-space projection with a scale of
// 0.5 draws a 48-texel font 24 pixels tall; the glyph triangles wind
// counter-clockwise as long as the matrix keeps y up.
//
// Objects and contexts: every object here holds GL objects of the context that
// was current when it was made, and every call on it (its destructor too) needs
// that context current. With no context current at all, a call does nothing:
// a draw draws nothing, a prepared text stays empty, and a destructor deletes
// nothing (the GL objects then go with their context). A vertex array object is not shared between
// contexts, so a renderer and its texts serve one context only; a TxfCoreFont's texture is shared
// wherever the context shares textures.
//
// GL state. A draw sets, and leaves set (nothing is read back, so a program
// that relies on any of these sets it again afterwards):
//   - the current program: the renderer's;
//   - the vertex array binding: the renderer's or the text's own;
//   - the GL_ARRAY_BUFFER binding: one of the renderer's buffers, when the
//     draw uploads vertices (not when it draws a prepared text);
//   - the active texture unit: GL_TEXTURE0, its GL_TEXTURE_2D binding the
//     font's texture and its sampler binding 0 (so the texture's own linear
//     filtering applies);
//   - GL_BLEND enabled, glBlendEquation(GL_FUNC_ADD) and
//     glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
//     GL_ONE_MINUS_SRC_ALPHA): the shader writes premultiplied colour, which
//     blends exactly as straight alpha blending of the style's straight colour
//     does and also leaves a correct alpha in a framebuffer that has one.
// Preparing a text changes the vertex array and GL_ARRAY_BUFFER bindings the
// same way. Making a TxfCoreRenderer or a TxfCoreFont leaves every binding and
// pixel-store setting as it found it. Nothing else is touched: the viewport,
// the depth, stencil and scissor tests, face culling, the colour mask and the
// draw framebuffer are the caller's, and apply (the alpha test too, in a
// compatibility context). The layers of a text (shadow, outline, glyphs) and
// neighbouring glyphs lie at the same depth: with the depth test on, use
// GL_LEQUAL or turn depth writes off for text.
//
// No call raises a GL error or a debug-output warning when used as documented,
// and nothing here prints or aborts: a renderer or font that cannot be made
// says why in failure(), and then draws nothing. Nor does a draw with a null
// matrix or an origin (x, y) that is not finite, or one made while no context
// is current, and a style's values out of range are taken as txf_style.h
// says, alike in the fixed-function calls.
#pragma once

#include "txf.h"
#include "txf_layout.h"
#include "txf_style.h"

#include <cstddef>
#include <memory>

// A font's glyph image as a one-channel GL_R8 texture, with linear filtering
// and edges clamped, swizzled to read as white with the texel as alpha (so a
// program's own shader may sample it as an alpha texture, as the
// fixed-function library's are). The font itself is only read while the
// texture is made; it must outlive this object all the same, since texts and
// draws take their glyphs from it.
class TxfCoreFont {
public:
  // Uploads the image of `font` (one byte a texel; a font read with
  // txfLuminanceAlpha on has its luminance bytes taken) with the unpack state
  // it needs (alignment 1, no row length or skips, no pixel unpack buffer),
  // restoring what it changes. With `mipmaps`, the full chain is made
  // (glGenerateMipmap) and minification is trilinear: smoother coverage text
  // drawn smaller than its texels, at the cost of glyphs bleeding into their
  // neighbours at the small levels where the atlas's gaps run out. Distance
  // fields are always sampled from level 0 only. Cost: one glTexImage2D of
  // W x H bytes (plus the chain), and a copy of the image when it holds pairs.
  //
  // The kind is the one the font records (txfFontInfo, txf.h: mktxf's fonts
  // and fonts made at run time say what they are), else coverage.
  explicit TxfCoreFont(const TxfFont& font, bool mipmaps = false);
  // The same with the kind given, for a font that does not record one. A font
  // that records its kind is made with that kind all the same, and a `kind`
  // that disagrees is reported by failure() (the texture is made and draws).
  TxfCoreFont(const TxfFont& font, TxfFontKind kind, bool mipmaps = false);
  ~TxfCoreFont(); // deletes the texture
  TxfCoreFont(const TxfCoreFont&) = delete;
  TxfCoreFont& operator=(const TxfCoreFont&) = delete;

  const TxfFont& font() const { return *font_; }
  TxfFontKind kind() const { return kind_; }
  GLuint texture() const { return texture_; } // 0 when it could not be made

  // Null when the texture was made as asked, else one of:
  //   "the font has no image."            its file had an unknown image format
  //   "the image is too large for this GL."  wider or higher than
  //                                       GL_MAX_TEXTURE_SIZE
  //   "no OpenGL context is current."
  //   "OpenGL 3.3 or later is needed."
  //   "the font records that it is a distance field: drawn as one." (or "...
  //   that it is coverage: drawn as coverage."): the kind given disagrees
  //   with the font's; the texture is made, and draws as the font's kind.
  const char* failure() const { return failure_; }

  // A font that grows (txf_make.h): the texture follows it by sub-image
  // uploads of the rows a growth changed, made by the renderer's next prepare
  // or draw with this font (mipmaps made again with glGenerateMipmap).

private:
  friend class TxfCoreRenderer;
  void refresh() const; // uploads the rows grown since the texture was last brought up to date

  const TxfFont* font_;
  TxfFontKind kind_;
  bool mipmaps_ = false;
  GLuint texture_ = 0;
  const char* failure_ = nullptr;
  mutable std::size_t bands_ = 0; // of the font's image changes, those in the texture
};

// A text kept on the GPU: its vertices in a buffer of its own, with a vertex
// array object. Filled by TxfCoreRenderer::prepare, drawn by
// TxfCoreRenderer::draw as often as wanted with no upload. A default-made or
// moved-from text is empty and draws nothing. Movable, not copyable; it
// refers to its TxfCoreFont, which must outlive it (or be prepared anew).
class TxfCoreText {
public:
  TxfCoreText() = default;
  ~TxfCoreText(); // deletes its buffer and vertex array
  TxfCoreText(TxfCoreText&& other) noexcept;
  TxfCoreText& operator=(TxfCoreText&& other) noexcept;
  TxfCoreText(const TxfCoreText&) = delete;
  TxfCoreText& operator=(const TxfCoreText&) = delete;

  std::size_t quadCount() const { return quads_; }
  const TxfCoreFont* font() const { return font_; }

private:
  friend class TxfCoreRenderer;
  void release();

  const TxfCoreFont* font_ = nullptr;
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  std::size_t quads_ = 0;
  std::size_t capacity_ = 0; // quads the buffer's storage holds
};

// Draws TXF text in one context: owns small GLSL 330 programs (for each kind
// of font, one for the glyphs alone and one for text with a shadow or an
// outline), a vertex array object and buffer for the texts it draws straight
// from a layout, and the index buffer every text shares (two triangles a
// quad, 4q + {0, 1, 2} and 4q + {0, 2, 3}).
class TxfCoreRenderer {
public:
  // Compiles and links the programs and makes the buffers; needs a current
  // context of GL 3.3 or later (core or compatibility profile). Cost: four
  // small programs compiled, which drivers may finish at their first draw.
  TxfCoreRenderer();
  ~TxfCoreRenderer(); // deletes the programs, vertex array and buffers
  TxfCoreRenderer(const TxfCoreRenderer&) = delete;
  TxfCoreRenderer& operator=(const TxfCoreRenderer&) = delete;

  // Null when the renderer is ready to draw, else one of:
  //   "no OpenGL context is current."
  //   "OpenGL 3.3 or later is needed."
  //   "a shader did not compile: " or "a program did not link: ", followed
  //                                 by the driver's log (not expected on any
  //                                 GL 3.3 driver)
  const char* failure() const;

  // Uploads the layout's quads into the text's own buffer (growing it only
  // when they do not fit in what it has) and ties the text to `font`, whose
  // font must be the layout's. Cost: one buffer upload of 64 bytes a quad,
  // written straight from the layout into the mapped buffer; plus, the first
  // time, a buffer and vertex array made, and the shared index buffer grown
  // (24 bytes a quad, one upload) when this is the longest text so far.
  void prepare(TxfCoreText& text, const TxfCoreFont& font, const TxfLayout& layout);
  // `length` bytes of UTF-8 text on one line, laid out with the default
  // options (txf_layout.h: never fatal, missing codes replaced), then as above.
  void prepare(TxfCoreText& text, const TxfCoreFont& font, const char* utf8, int length);

  // Draws a prepared text with its layout origin at (x, y), under `matrix`,
  // in `style`; nothing when `matrix` is null or x or y is not finite. Cost: one draw call, no
  // upload; a few uniforms set when they differ from the last draw's. A text
  // of more than 128 quads drawn in one layer is drawn by one
  // glMultiDrawElementsBaseVertex, in pieces of 128 quads, which Mesa's
  // llvmpipe draws twice as fast as one long draw.
  const char* draw(const TxfCoreText& text, float x, float y, const float matrix[16],
                   const TxfTextStyle& style = {});
  // Draws a layout as it is: its quads written straight into the renderer's
  // streaming buffer (one upload of 64 bytes a quad, no allocation once the
  // buffer has grown to the texts drawn), then one draw call. The layout's
  // font must be `font`'s; another font's layout, a null `matrix` or an
  // origin that is not finite draws nothing.
  const char* draw(const TxfCoreFont& font, const TxfLayout& layout, float x, float y,
                   const float matrix[16], const TxfTextStyle& style = {});
  // `length` bytes of UTF-8 text on one line (laid out as prepare does), then
  // drawn as a layout is. Adds the lay-out's cost to each draw: prepare a text
  // that does not change instead.
  const char* draw(const TxfCoreFont& font, const char* utf8, int length, float x, float y,
                   const float matrix[16], const TxfTextStyle& style = {});

  // How a style is drawn. A text is drawn in one call as up to three layers,
  // bottom first, each over the whole text before the next begins, so that no
  // glyph's shadow or outline covers its neighbour's glyph:
  //   1. the shadow, when shadowColour.alpha > 0: the text moved by
  //      shadowOffset, cut where the outline layer is cut (at -outlineWidth
  //      from the outline) and fading out over shadowSoftness texels beyond;
  //   2. the outline, when outlineWidth > 0 and outlineColour.alpha > 0: the
  //      glyphs widened by outlineWidth, under the glyphs themselves;
  //   3. the glyphs in `colour`.
  // Distances are the font's texels times spread / 128: the spread the font
  // records, else the style's, else 8. A style's spread that differs from the
  // one the font records is not used, and every draw returns why ("the
  // style's spread is not the one the font records: drawn with the font's");
  // otherwise a draw returns null. outlineWidth + shadowSoftness is cut to
  // spread - 2 texels: farther out the field holds no distance, and the glyph's
  // rectangle would show. Any other value out of range is taken as
  // txf_style.h says (a spread that is no positive finite number as the
  // font's, else 8; a shadow at an offset that is not finite not drawn, ...). A coverage font
  // has no distances: its glyphs are drawn in `colour` with the texels as
  // alpha, and a shadow is the same glyphs moved by the offset in the
  // shadow's colour (no outline, no softness).

private:
  struct State; // programs, buffers and the uniforms last set, in txf_core.cpp
  std::unique_ptr<State> state_;
};
