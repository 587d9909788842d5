// Texture objects: their images (one per mipmap level), completeness, and
// the lookup of a filtered texel for a fragment.
//
// A texture's level of detail lambda tells how many texels one pixel covers
// (log2 of it). At lambda <= 0 the texture is magnified and the magnification
// filter applies; above, the minification filter, which with mipmaps first
// picks the level (or the two levels) whose texels best match a pixel.
#include "context.h"

#include <algorithm>
#include <cmath>

namespace softgl {

// Finds the texture object a target refers to, fills its levels from client pixels and reads
// filtered colours back for fragments. Storing converts each texel to the internal format set by
// level 0, so levels stored after it take that format. Sampling first picks the active texture and
// tests its completeness, then chooses one or two levels from lambda, and within a level wraps the
// coordinates and blends texels. Both paths find the object through the names bound in the
// context.
Texture* Context::texture(GLenum target) {
  const GLuint name = target == GL_TEXTURE_1D ? bound1D : bound2D;
  if (name == 0)
    return target == GL_TEXTURE_1D ? &default1D : &default2D;
  Texture& t = textures[name];
  // The first use fixes the object's target, which linear and sampleTexture later read to treat it
  // as one-dimensional.
  if (t.target == 0)
    t.target = target;
  return &t;
}

namespace {

bool usesMipmaps(GLenum filter) {
  return filter != GL_NEAREST && filter != GL_LINEAR;
}

// A mipmapped texture is complete when every level from the base down to
// 1 x 1 is there, each half the size of the one before (rounded down, and
// never below 1). An incomplete texture switches texturing off.
bool complete(const Texture& t) {
  if (t.levels.empty() || t.levels[0].width == 0 || t.levels[0].height == 0)
    return false;
  if (!usesMipmaps(t.minFilter))
    return true;
  int w = t.levels[0].width, h = t.levels[0].height;
  // An 8 x 2 base needs 4 x 1, 2 x 1 and 1 x 1. The level count is tested before the size, so no
  // missing level is read.
  for (std::size_t level = 1;; ++level) {
    if (w == 1 && h == 1)
      return true;
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    if (level >= t.levels.size() || t.levels[level].width != w || t.levels[level].height != h)
      return false;
  }
}

int wrap(GLenum mode, int i, int size) {
  if (mode == GL_REPEAT) {
    // In C++ the remainder takes the sign of i: with size 4, -1 % 4 is -1 and must become 3, while
    // 5 gives 1.
    const int r = i % size;
    return r < 0 ? r + size : r;
  }
  return std::min(size - 1, std::max(0, i));
}

Vec4 texel(const Texture& t, const TextureLevel& level, int i, int j) {
  // GL_CLAMP reaches the border (transparent black) beyond the edge texels.
  if ((t.wrapS == GL_CLAMP && (i < 0 || i >= level.width)) ||
      (t.wrapT == GL_CLAMP && (j < 0 || j >= level.height)))
    return {0, 0, 0, 0};
  i = wrap(t.wrapS, i, level.width);
  j = wrap(t.wrapT, j, level.height);
  return level.texels[static_cast<std::size_t>(j) * level.width + i];
}

Vec4 nearest(const Texture& t, const TextureLevel& level, float s, float u) {
  if (t.wrapS == GL_CLAMP)
    s = std::min(1.0f, std::max(0.0f, s));
  if (t.wrapT == GL_CLAMP)
    u = std::min(1.0f, std::max(0.0f, u));
  int i = static_cast<int>(std::floor(s * level.width));
  int j = static_cast<int>(std::floor(u * level.height));
  // At s = 1 with width 4 the floor gives 4, one past the edge; without this step texel() would
  // return the border instead of texel 3.
  if (t.wrapS == GL_CLAMP)
    i = std::min(i, level.width - 1);
  if (t.wrapT == GL_CLAMP)
    j = std::min(j, level.height - 1);
  return texel(t, level, i, j);
}

Vec4 linear(const Texture& t, const TextureLevel& level, float s, float u) {
  if (t.wrapS == GL_CLAMP)
    s = std::min(1.0f, std::max(0.0f, s));
  if (t.wrapT == GL_CLAMP)
    u = std::min(1.0f, std::max(0.0f, u));
  // Texel centres lie at half steps, hence the 0.5. With width 4, s = 0.5 gives x = 1.5, so texels
  // 1 and 2 count equally. Under GL_CLAMP, s = 0 gives x = -0.5 and i0 = -1, which mixes in half
  // the border; a plain cast instead of floor would give 0.
  const float x = s * level.width - 0.5f, y = u * level.height - 0.5f;
  const int i0 = static_cast<int>(std::floor(x)), j0 = static_cast<int>(std::floor(y));
  const float a = x - i0, b = y - j0;
  const bool oneDimensional = level.height == 1 && t.target == GL_TEXTURE_1D;
  const Vec4 t00 = texel(t, level, i0, oneDimensional ? 0 : j0);
  const Vec4 t10 = texel(t, level, i0 + 1, oneDimensional ? 0 : j0);
  if (oneDimensional)
    return {t00.x * (1 - a) + t10.x * a, t00.y * (1 - a) + t10.y * a, t00.z * (1 - a) + t10.z * a,
            t00.w * (1 - a) + t10.w * a};
  const Vec4 t01 = texel(t, level, i0, j0 + 1);
  const Vec4 t11 = texel(t, level, i0 + 1, j0 + 1);
  auto mix2 = [&](float p, float q, float r, float v) {
    // The four weights add up to 1: a = 0.25 and b = 0.5 give 0.375, 0.125, 0.375 and 0.125.
    return (1 - a) * (1 - b) * p + a * (1 - b) * q + (1 - a) * b * r + a * b * v;
  };
  return {mix2(t00.x, t10.x, t01.x, t11.x), mix2(t00.y, t10.y, t01.y, t11.y),
          mix2(t00.z, t10.z, t01.z, t11.z), mix2(t00.w, t10.w, t01.w, t11.w)};
}

Vec4 filtered(const Texture& t, GLenum filter, const TextureLevel& level, float s, float u) {
  return filter == GL_LINEAR || filter == GL_LINEAR_MIPMAP_NEAREST ||
                 filter == GL_LINEAR_MIPMAP_LINEAR
             ? linear(t, level, s, u)
             : nearest(t, level, s, u);
}

} // namespace

const Texture* activeTexture(const Context& c) {
  // Context::texture may set an object's target and so is not const, which is why the cast is
  // needed.
  Context& mutableContext = const_cast<Context&>(c);
  const Texture* t = nullptr;
  if (c.texture2D)
    t = mutableContext.texture(GL_TEXTURE_2D);
  else if (c.texture1D)
    t = mutableContext.texture(GL_TEXTURE_1D);
  if (!t || !complete(*t))
    return nullptr;
  return t;
}

Vec4 sampleTexture(const Context& c, float s, float u, float lambda) {
  const Texture* t = activeTexture(c);
  if (!t)
    return {1, 1, 1, 1};
  // With a single row, 0.5 lands on its centre: nearest gets j = 0, and linear gets y = 0 and no
  // share of a second row.
  if (t->target == GL_TEXTURE_1D || (c.texture1D && !c.texture2D))
    u = 0.5f;
  if (lambda <= 0.0f || !usesMipmaps(t->minFilter))
    return filtered(*t, lambda <= 0.0f ? t->magFilter : t->minFilter, t->levels[0], s, u);
  const int last = static_cast<int>(t->levels.size()) - 1;
  if (t->minFilter == GL_NEAREST_MIPMAP_NEAREST || t->minFilter == GL_LINEAR_MIPMAP_NEAREST) {
    // Rounds lambda to the nearest level, with halves going down: 1.5 gives ceil(2.0) - 1 = 1 and
    // 1.6 gives ceil(2.1) - 1 = 2.
    const int d = lambda <= 0.5f ? 0 : static_cast<int>(std::ceil(lambda + 0.5f)) - 1;
    return filtered(*t, t->minFilter, t->levels[static_cast<std::size_t>(std::min(d, last))], s, u);
  }
  // With lambda 1.25, levels 1 and 2 are mixed 0.75 to 0.25. Past the last level both indices are
  // capped to it, and f no longer matters.
  const int d1 = std::min(static_cast<int>(std::floor(lambda)), last);
  const int d2 = std::min(d1 + 1, last);
  const float f = lambda - std::floor(lambda);
  const Vec4 p = filtered(*t, t->minFilter, t->levels[static_cast<std::size_t>(d1)], s, u);
  const Vec4 q = filtered(*t, t->minFilter, t->levels[static_cast<std::size_t>(d2)], s, u);
  return {p.x * (1 - f) + q.x * f, p.y * (1 - f) + q.y * f, p.z * (1 - f) + q.z * f,
          p.w * (1 - f) + q.w * f};
}

namespace {

float quantise(float v) {
  // Clamps, then rounds to one of 256 steps: 0.5 becomes 128 / 255.
  return std::round(std::min(1.0f, std::max(0.0f, v)) * 255.0f) / 255.0f;
}

// A client texel (already RGBA) as the internal format keeps it.
Vec4 internalTexel(GLenum internalFormat, const Vec4& p) {
  switch (internalFormat) {
  case GL_ALPHA:
  case GL_ALPHA4:
  case GL_ALPHA8: return {0, 0, 0, quantise(p.w)};
  // The plain numbers 1, 2 and 3 are component counts, which GL accepts as internal formats.
  // Luminance is taken from red alone.
  case 1:
  case GL_LUMINANCE:
  case GL_LUMINANCE4:
  case GL_LUMINANCE8: {
    const float l = quantise(p.x);
    return {l, l, l, 1};
  }
  case 2:
  case GL_LUMINANCE_ALPHA:
  case GL_LUMINANCE4_ALPHA4:
  case GL_LUMINANCE8_ALPHA8: {
    const float l = quantise(p.x);
    return {l, l, l, quantise(p.w)};
  }
  case GL_INTENSITY:
  case GL_INTENSITY4:
  case GL_INTENSITY8: {
    const float i = quantise(p.x);
    return {i, i, i, i};
  }
  case 3:
  case GL_RGB:
  case GL_RGB4:
  case GL_RGB5:
  case GL_RGB8:
  case GL_R3_G3_B2: return {quantise(p.x), quantise(p.y), quantise(p.z), 1};
  default: return {quantise(p.x), quantise(p.y), quantise(p.z), quantise(p.w)};
  }
}

} // namespace

void storeTexImage(Context& c, GLenum target, GLint level, GLint internalFormat, GLsizei w,
                   GLsizei h, GLenum format, GLenum type, const void* pixels) {
  if (level < 0 || w < 0 || h < 0 || level > 15) {
    c.setError(GL_INVALID_VALUE);
    return;
  }
  Texture* t = c.texture(target);
  if (static_cast<std::size_t>(level) >= t->levels.size())
    t->levels.resize(static_cast<std::size_t>(level) + 1);
  if (level == 0)
    t->internalFormat = static_cast<GLenum>(internalFormat);
  // Taken after the resize, which can move the levels and would leave an earlier reference
  // dangling.
  TextureLevel& l = t->levels[static_cast<std::size_t>(level)];
  l.width = w;
  l.height = h;
  // The level starts as opaque black and, with null pixels, stays so until storeTexSubImage fills
  // it.
  l.texels.assign(static_cast<std::size_t>(w) * h, Vec4{0, 0, 0, 1});
  if (!pixels)
    return;
  const std::vector<Vec4> source = unpackImage(c, w, h, format, type, pixels);
  for (std::size_t i = 0; i < source.size(); ++i)
    l.texels[i] = internalTexel(t->internalFormat, source[i]);
}

void storeTexSubImage(Context& c, GLenum target, GLint level, GLint x, GLint y, GLsizei w,
                      GLsizei h, GLenum format, GLenum type, const void* pixels) {
  Texture* t = c.texture(target);
  if (level < 0 || static_cast<std::size_t>(level) >= t->levels.size() || !pixels) {
    c.setError(GL_INVALID_VALUE);
    return;
  }
  TextureLevel& l = t->levels[static_cast<std::size_t>(level)];
  if (x < 0 || y < 0 || x + w > l.width || y + h > l.height) {
    c.setError(GL_INVALID_VALUE);
    return;
  }
  const std::vector<Vec4> source = unpackImage(c, w, h, format, type, pixels);
  // Rows are w texels wide in source but l.width in the level. With l.width 8, w 4, x 2 and y 1,
  // the texel at i = j = 1 is read from index 5 and written to 2 * 8 + 2 + 1 = 19.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      l.texels[static_cast<std::size_t>(y + j) * l.width + x + i] =
          internalTexel(t->internalFormat, source[static_cast<std::size_t>(j) * w + i]);
}

} // namespace softgl
