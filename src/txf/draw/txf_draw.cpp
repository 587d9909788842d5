// A TxfFont's texture, and text drawn with it as one textured quad per glyph.
#include "txf/txf.h"

#include "txf/draw/txf_gl_version.h"
#include "txf/draw/txf_text_walk.h"
#include "txf/read/txf_storage.h"

#include <GL/glu.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Old SGI IMPACT drivers lack the intensity formats, and luminance-alpha is
// the closest texture that still carries coverage as both colour and alpha.
bool rendererWantsLuminanceAlpha() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  if (!renderer || !vendor || std::strcmp(vendor, "SGI") != 0 ||
      std::strncmp(renderer, "IMPACT", 6) != 0)
    return false;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version &&
         (std::strcmp(version, "1.0 Irix 6.2") == 0 || std::strcmp(version, "1.0 Irix 5.3") == 0);
}

// Replaces a one-byte image by (luminance, alpha) pairs. When the memory cannot
// be had the font keeps its one-byte image, and the upload matches that.
void widenImage(TxfFont& font) {
  const std::size_t texels =
      static_cast<std::size_t>(font.imageWidth) * static_cast<std::size_t>(font.imageHeight);
  auto pairs = txf_detail::widenToPairs(font.image, texels);
  if (!pairs)
    return;
  if (!font.storage)
    font.storage.reset(new (std::nothrow) TxfFontStorage);
  if (!font.storage)
    return;
  font.storage->image = std::move(pairs);
  font.image = font.storage->image.get();
  font.imageTexelBytes = 2;
}

// The letter in the other case, or 0 for a code that is not an ASCII letter.
int otherCase(int code) {
  if (code >= 'a' && code <= 'z')
    return code - 'a' + 'A';
  if (code >= 'A' && code <= 'Z')
    return code - 'A' + 'a';
  return 0;
}

const TxfGlyphQuad* quadInRange(const TxfFont* font, int code) {
  if (code < font->lowestCode || code >= font->lowestCode + font->codeSpan)
    return nullptr;
  return font->quadByCode[code - font->lowestCode];
}

// One quad; `colours` gives each corner's colour, null entries (or a null
// array) leaving the current colour alone. Moves the pen by the advance.
void drawQuad(const TxfGlyphQuad& quad, const GLubyte* const* colours) {
  glBegin(GL_QUADS);
  for (int corner = 0; corner < 4; ++corner) {
    if (colours && colours[corner])
      glColor3ubv(colours[corner]);
    glTexCoord2fv(quad.corners[corner].texCoord);
    glVertex2sv(quad.corners[corner].position);
  }
  glEnd();
  glTranslatef(quad.advance, 0.0f, 0.0f);
}

} // namespace

void txf_detail::nameAndBindTexture(TxfFont& font, GLuint requested) {
  if (font.textureName == 0) {
    if (requested != 0)
      font.textureName = requested;
    else
      glGenTextures(1, &font.textureName);
  }
  glBindTexture(GL_TEXTURE_2D, font.textureName);
}

// Rows of the image are packed; with the default alignment of 4, GL would
// skip to the next multiple of 4 after each row and read past the end. Holds
// the alignment at 1 for as long as it lives.
class PackedRows {
public:
  PackedRows() {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
  ~PackedRows() { glPixelStorei(GL_UNPACK_ALIGNMENT, alignment_); }
  PackedRows(const PackedRows&) = delete;
  PackedRows& operator=(const PackedRows&) = delete;

private:
  GLint alignment_ = 4;
};

void txf_detail::uploadImage(const TxfFont& font, GLint internalFormat, GLenum byteFormat,
                             bool withMipmaps) {
  const GLenum format = font.imageTexelBytes == 2 ? GL_LUMINANCE_ALPHA : byteFormat;
  {
    const PackedRows packed;
    if (withMipmaps)
      gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, font.imageWidth, font.imageHeight, format,
                        GL_UNSIGNED_BYTE, font.image);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, font.imageWidth, font.imageHeight, 0, format,
                   GL_UNSIGNED_BYTE, font.image);
  }
  if (TxfFontStorage* store = font.storage.get())
    store->texture = {true, internalFormat, byteFormat, withMipmaps, store->imageChanges.size()};
}

void txf_detail::refreshTexture(const TxfFont& font) {
  TxfFontStorage* store = font.storage.get();
  if (!store || store->texture.bands >= store->imageChanges.size())
    return;
  TextureUpload& upload = store->texture;
  if (!upload.made || font.textureName == 0 || !font.image) {
    upload.bands = store->imageChanges.size();
    return;
  }
  // One upload of the rows every growth since the last one touched.
  int begin = font.imageHeight, end = 0;
  for (std::size_t i = upload.bands; i < store->imageChanges.size(); ++i) {
    begin = std::min(begin, store->imageChanges[i].begin);
    end = std::max(end, store->imageChanges[i].end);
  }
  upload.bands = store->imageChanges.size();
  if (begin >= end)
    return;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, font.textureName);
  const GLenum format = font.imageTexelBytes == 2 ? GL_LUMINANCE_ALPHA : upload.byteFormat;
  const PackedRows packed;
  const std::size_t row = std::size_t(font.imageWidth) * std::size_t(font.imageTexelBytes);
  const GLubyte* rows = font.image + std::size_t(begin) * row;
  if (!upload.mipmaps) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, font.imageWidth, end - begin, format,
                    GL_UNSIGNED_BYTE, rows);
  } else if (GlVersion::of(reinterpret_cast<const char*>(glGetString(GL_VERSION))).atLeast(1, 4)) {
    // The chain follows level 0 by itself while GL_GENERATE_MIPMAP is on; the
    // library's textures have it off otherwise, as GL makes them.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, font.imageWidth, end - begin, format,
                    GL_UNSIGNED_BYTE, rows);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
  } else {
    gluBuild2DMipmaps(GL_TEXTURE_2D, upload.internalFormat, font.imageWidth, font.imageHeight,
                      format, GL_UNSIGNED_BYTE, font.image);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void refreshTxfTexture(const TxfFont* font) {
  if (font)
    txf_detail::refreshTexture(*font);
}

GLuint setUpTxfTexture(TxfFont* font, GLuint requested, bool withMipmaps) {
  txf_detail::nameAndBindTexture(*font, requested);
  if (!txfLuminanceAlpha && rendererWantsLuminanceAlpha())
    txfLuminanceAlpha = true;
  // A font read before the switch went on still holds one byte a texel.
  if (txfLuminanceAlpha && font->imageTexelBytes == 1)
    widenImage(*font);
  if (!font->image)
    return font->textureName; // nothing to upload: the texture stays without an image
  txf_detail::uploadImage(*font, font->imageTexelBytes == 2 ? GL_LUMINANCE_ALPHA : GL_INTENSITY4,
                          GL_LUMINANCE, withMipmaps);
  return font->textureName;
}

const TxfGlyphQuad* txf_detail::lookUpQuad(const TxfFont* font, int code) {
  if (const TxfGlyphQuad* quad = quadInRange(font, code))
    return quad;
  // Inside a layout of a font that grows, the face may have the code itself.
  growForLookup(font, code);
  if (const TxfGlyphQuad* quad = quadInRange(font, code))
    return quad;
  const int other = otherCase(code);
  if (other != 0 && code >= font->lowestCode && code < font->lowestCode + font->codeSpan)
    return quadInRange(font, other);
  return nullptr;
}

bool hasTxfGlyph(const TxfFont* font, int code) {
  return font && txf_detail::lookUpQuad(font, code);
}

const TxfGlyphQuad* findTxfQuad(const TxfFont* font, int code) {
  if (const TxfGlyphQuad* quad = txf_detail::lookUpQuad(font, code))
    return quad;
  const int shown = code >= 32 && code < 127 ? code : ' ';
  std::fprintf(stderr, "txf: tried to access unavailable font character \"%c\" (%d)\n", shown,
               code);
  std::abort();
}

void measureTxfText(const TxfFont* font, const char* text, int length, int* width, int* ascent,
                    int* descent) {
  if (width) {
    txf_detail::WidthSum total;
    txf_detail::walkText(
        text, length, [](const GLubyte*, int) {},
        [&](int code) { total.add(*findTxfQuad(font, code)); });
    *width = total.value();
  }
  txf_detail::storeVerticalMetrics(*font, ascent, descent);
}

void drawTxfGlyph(const TxfFont* font, int code) {
  drawQuad(*findTxfQuad(font, code), nullptr);
}

void drawTxfText(const TxfFont* font, const char* text, int length) {
  for (int i = 0; i < length; ++i)
    drawTxfGlyph(font, static_cast<signed char>(text[i]));
}

void drawTxfColouredText(const TxfFont* font, const char* text, int length) {
  txf_detail::walkColouredText(
      text, length, [](const GLubyte* colour) { glColor3ubv(colour); },
      [&](int code, const GLubyte* const* cornerColours) {
        drawQuad(*findTxfQuad(font, code), cornerColours);
      });
}
