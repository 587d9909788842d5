// Per-fragment operations, in GL's order: the texture environment combines
// the texel with the fragment's colour, fog mixes in the fog colour, and the
// fragment then passes (or fails) the scissor, alpha, stencil and depth tests
// before it is blended into the colour buffer.
#include "context.h"

#include <algorithm>
#include <cmath>

namespace softgl {

namespace {

// A NaN comes out as 0, since std::max keeps its first argument when the comparison with NaN is
// false.
float clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

// How a base internal format spreads over RGBA: which of the texel's
// channels carry colour and alpha.
enum class Base { alpha, luminance, luminanceAlpha, intensity, rgb, rgba };

// The bare numbers 1, 2 and 3 are GL 1.0's component counts, still accepted as internal formats; 4
// reaches the default and is RGBA, as is any format not listed.
Base baseOf(GLenum internalFormat) {
  switch (internalFormat) {
  case GL_ALPHA:
  case GL_ALPHA4:
  case GL_ALPHA8: return Base::alpha;
  case 1:
  case GL_LUMINANCE:
  case GL_LUMINANCE4:
  case GL_LUMINANCE8: return Base::luminance;
  case 2:
  case GL_LUMINANCE_ALPHA:
  case GL_LUMINANCE4_ALPHA4:
  case GL_LUMINANCE8_ALPHA8: return Base::luminanceAlpha;
  case GL_INTENSITY:
  case GL_INTENSITY4:
  case GL_INTENSITY8: return Base::intensity;
  case 3:
  case GL_RGB:
  case GL_RGB8:
  case GL_RGB4:
  case GL_R3_G3_B2:
  case GL_RGB5: return Base::rgb;
  default: return Base::rgba;
  }
}

// The texture environment of GL 1.1, per base format of the texture, with
// Cf the fragment's colour and Ct the texel's.
Vec4 textureEnvironment(const Context& c, const Vec4& f, const Vec4& t, Base base) {
  // These two flags decide which channels the texture may change: with GL_ALPHA the fragment keeps
  // its own colour, with luminance or RGB its own alpha.
  const bool hasColour = base != Base::alpha;
  const bool hasAlpha = base == Base::alpha || base == Base::luminanceAlpha ||
                        base == Base::intensity || base == Base::rgba;
  switch (c.texEnvMode) {
  case GL_REPLACE:
    return {hasColour ? t.x : f.x, hasColour ? t.y : f.y, hasColour ? t.z : f.z,
            hasAlpha ? t.w : f.w};
  case GL_DECAL:
    // The texel's alpha mixes texel over fragment and is then dropped: the result keeps the
    // fragment's alpha. Bases other than RGB and RGBA leave the fragment as it was.
    if (base == Base::rgba)
      return {f.x * (1 - t.w) + t.x * t.w, f.y * (1 - t.w) + t.y * t.w, f.z * (1 - t.w) + t.z * t.w,
              f.w};
    if (base == Base::rgb)
      return {t.x, t.y, t.z, f.w};
    return f;
  case GL_BLEND: {
    const Vec4& e = c.texEnvColour;
    Vec4 r = f;
    // Each texel channel is the weight between the fragment's colour and the environment's: with
    // f.x = 0.2, e.x = 1 and t.x = 0.25 the result is 0.15 + 0.25 = 0.4.
    if (hasColour) {
      r.x = f.x * (1 - t.x) + e.x * t.x;
      r.y = f.y * (1 - t.y) + e.y * t.y;
      r.z = f.z * (1 - t.z) + e.z * t.z;
    }
    // Intensity mixes alpha the same way as colour, while the other bases with alpha multiply it.
    if (base == Base::intensity)
      r.w = f.w * (1 - t.w) + e.w * t.w;
    else if (hasAlpha)
      r.w = f.w * t.w;
    return r;
  }
  default: // GL_MODULATE
    return {hasColour ? f.x * t.x : f.x, hasColour ? f.y * t.y : f.y, hasColour ? f.z * t.z : f.z,
            hasAlpha ? f.w * t.w : f.w};
  }
}

// The comparison of the alpha, stencil and depth tests.
template <typename T>
bool compare(GLenum func, T value, T reference) {
  switch (func) {
  case GL_NEVER: return false;
  case GL_LESS: return value < reference;
  case GL_EQUAL: return value == reference;
  case GL_LEQUAL: return value <= reference;
  case GL_GREATER: return value > reference;
  case GL_NOTEQUAL: return value != reference;
  case GL_GEQUAL: return value >= reference;
  default: return true;
  }
}

std::uint8_t stencilOp(const Context& c, GLenum op, std::uint8_t value) {
  switch (op) {
  case GL_ZERO: return 0;
  case GL_REPLACE: return static_cast<std::uint8_t>(c.stencilRef);
  // Counting stops at 255 and at 0 instead of wrapping round.
  case GL_INCR: return value == 255 ? 255 : static_cast<std::uint8_t>(value + 1);
  case GL_DECR: return value == 0 ? 0 : static_cast<std::uint8_t>(value - 1);
  case GL_INVERT: return static_cast<std::uint8_t>(~value);
  default: return value; // GL_KEEP
  }
}

// Only the bits set in the write mask change: an old value of 0xA5 with mask 0x0F and GL_ZERO
// becomes 0xA0.
void updateStencil(Context& c, std::size_t at, GLenum op) {
  const std::uint8_t old = c.stencil[at];
  const std::uint8_t updated = stencilOp(c, op, old);
  c.stencil[at] =
      static_cast<std::uint8_t>((old & ~c.stencilWriteMask) | (updated & c.stencilWriteMask));
}

Vec4 blendFactor(GLenum factor, const Vec4& s, const Vec4& d) {
  switch (factor) {
  case GL_ZERO: return {0, 0, 0, 0};
  case GL_ONE: return {1, 1, 1, 1};
  case GL_SRC_COLOR: return s;
  case GL_ONE_MINUS_SRC_COLOR: return {1 - s.x, 1 - s.y, 1 - s.z, 1 - s.w};
  case GL_DST_COLOR: return d;
  case GL_ONE_MINUS_DST_COLOR: return {1 - d.x, 1 - d.y, 1 - d.z, 1 - d.w};
  case GL_SRC_ALPHA: return {s.w, s.w, s.w, s.w};
  case GL_ONE_MINUS_SRC_ALPHA: return {1 - s.w, 1 - s.w, 1 - s.w, 1 - s.w};
  case GL_DST_ALPHA: return {d.w, d.w, d.w, d.w};
  case GL_ONE_MINUS_DST_ALPHA: return {1 - d.w, 1 - d.w, 1 - d.w, 1 - d.w};
  case GL_SRC_ALPHA_SATURATE: {
    // Where the buffer keeps no alpha, writeFragment passes d.w = 1, so this factor is 0 for
    // colour.
    const float f = std::min(s.w, 1 - d.w);
    return {f, f, f, 1};
  }
  default: return {1, 1, 1, 1};
  }
}

// Adding a half rounds to the nearest byte, so 0.5 gives 128, and a channel read as byte / 255
// returns to the same byte.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

} // namespace

bool texturing(const Context& c) {
  const Texture* t = activeTexture(c);
  return t != nullptr;
}

// Gives the share of the fragment's own colour that survives: 1 is no fog, 0 all fog. Linear fog
// from 10 to 20 gives 0.75 at z = 12.5; equal start and end would divide by zero, so they give 1.
float fogFactor(const Context& c, float z) {
  switch (c.fogMode) {
  case GL_LINEAR:
    return c.fogEnd == c.fogStart ? 1.0f : clamp01((c.fogEnd - z) / (c.fogEnd - c.fogStart));
  case GL_EXP2: {
    const float dz = c.fogDensity * z;
    return clamp01(std::exp(-dz * dz));
  }
  default: return clamp01(std::exp(-c.fogDensity * z));
  }
}

// Changes the fragment in place and touches no buffer, so it has to run before writeFragment,
// which stores the colour it is given. Fog comes after the texture, so it covers the textured
// colour, and it leaves alpha alone.
void shadeFragment(Context& c, Fragment& f) {
  if (const Texture* t = activeTexture(c)) {
    // Texture coordinates are homogeneous; a zero q is taken as 1 to avoid the division by zero.
    const float q = f.tex.w != 0 ? f.tex.w : 1.0f;
    const Vec4 texel = sampleTexture(c, f.tex.x / q, f.tex.y / q, f.lambda);
    f.colour = textureEnvironment(c, f.colour, texel, baseOf(t->internalFormat));
  }
  if (c.fog) {
    const float k = fogFactor(c, f.fogDistance);
    f.colour.x = k * f.colour.x + (1 - k) * c.fogColour.x;
    f.colour.y = k * f.colour.y + (1 - k) * c.fogColour.y;
    f.colour.z = k * f.colour.z + (1 - k) * c.fogColour.z;
  }
}

void writeFragment(Context& c, const Fragment& f) {
  // This check guards every buffer access below: bitmaps and zoomed images may produce fragments
  // outside the window, and the scissor box may itself reach beyond it.
  if (f.x < 0 || f.y < 0 || f.x >= c.width || f.y >= c.height)
    return;
  if (c.scissorTest && (f.x < c.scissor[0] || f.y < c.scissor[1] ||
                        f.x >= c.scissor[0] + c.scissor[2] || f.y >= c.scissor[1] + c.scissor[3]))
    return;
  Vec4 colour = f.colour;
  // Coverage scales alpha alone, so it shows on screen only through the alpha test or blending.
  colour.w *= f.coverage;
  if (c.alphaTest && !compare(c.alphaFunc, colour.w, c.alphaRef))
    return;
  // One index serves the depth and stencil buffers, and four times it the colour bytes: at width
  // 640, pixel (10, 2) is entry 1290 and byte 5160.
  const std::size_t at = static_cast<std::size_t>(f.y) * c.width + f.x;
  if (c.stencilTest && c.hasStencil) {
    const std::uint32_t mask = c.stencilValueMask;
    const std::uint32_t ref = static_cast<std::uint32_t>(c.stencilRef) & mask;
    if (!compare(c.stencilFunc, c.stencil[at] & mask, ref)) {
      updateStencil(c, at, c.stencilFail);
      return;
    }
  }
  if (c.depthTest && c.hasDepth) {
    const double clamped = std::min(1.0, std::max(0.0, static_cast<double>(f.z)));
    // Depth is stored as an integer from 0 to 0xFFFFFF, the scale clearBuffers uses too; 0.5
    // becomes 8388608.
    const auto z = static_cast<std::uint32_t>(clamped * 16777215.0 + 0.5);
    if (!compare(c.depthFunc, z, c.depth[at])) {
      if (c.stencilTest && c.hasStencil)
        updateStencil(c, at, c.stencilDepthFail);
      return;
    }
    // Depth is written only inside the enabled test, so turning the test off also stops depth
    // updates.
    if (c.depthWrite)
      c.depth[at] = z;
  }
  if (c.stencilTest && c.hasStencil)
    updateStencil(c, at, c.stencilPass);

  std::uint8_t* pixel = c.drawPixels() + at * 4;
  if (c.blend) {
    const Vec4 d{pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f,
                 c.hasAlpha ? pixel[3] / 255.0f : 1.0f};
    // The source is clamped before blending, but the sum is not: toByte limits it, so 0.8 + 0.6 is
    // stored as 255.
    const Vec4 s{clamp01(colour.x), clamp01(colour.y), clamp01(colour.z), clamp01(colour.w)};
    const Vec4 sf = blendFactor(c.blendSrc, s, d), df = blendFactor(c.blendDst, s, d);
    colour = {s.x * sf.x + d.x * df.x, s.y * sf.y + d.y * df.y, s.z * sf.z + d.z * df.z,
              s.w * sf.w + d.w * df.w};
  }
  const std::uint8_t bytes[4] = {toByte(colour.x), toByte(colour.y), toByte(colour.z),
                                 c.hasAlpha ? toByte(colour.w) : std::uint8_t{255}};
  for (int k = 0; k < 4; ++k)
    if (c.colourWrite[k])
      pixel[k] = bytes[k];
}

} // namespace softgl
