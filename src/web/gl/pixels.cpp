// Pixel operations: the raster position, bitmaps, pixel rectangles drawn,
// copied and read, clearing, and the accumulation buffer.
//
// The raster position is a vertex of its own: glRasterPos sends a point
// through the transformations and clipping, and keeps its window position,
// depth, colour and texture coordinates. A position outside the view volume
// is invalid, and bitmaps and pixel rectangles drawn at it are dropped.
#include "context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace softgl {

std::uint8_t* Context::drawPixels() {
  return doubleBuffered && drawBuffer != GL_FRONT ? back.data() : front.data();
}

const std::uint8_t* Context::readPixels() const {
  return doubleBuffered && readBuffer != GL_FRONT ? back.data() : front.data();
}

void Context::resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  const std::size_t n = static_cast<std::size_t>(width) * height;
  front.assign(n * 4, 0);
  if (doubleBuffered)
    back.assign(n * 4, 0);
  if (hasDepth)
    depth.assign(n, 0xFFFFFF);
  if (hasStencil)
    stencil.assign(n, 0);
  if (hasAccum)
    accum.assign(n * 4, 0.0f);
}

void setRasterPos(Context& c, const Vec4& object) {
  const ClipVertex v = transformVertex(c, object);
  c.rasterPosValid = clipPointInside(c, v);
  if (!c.rasterPosValid)
    return;
  WindowVertex w;
  toWindow(c, v, w, false);
  c.rasterPos = {w.x, w.y, w.z, static_cast<float>(v.clip.w)};
  c.rasterColour = v.front;
  c.rasterTexCoord = v.tex;
  c.rasterDistance = w.fogDistance;
}

namespace {

Fragment rasterFragment(const Context& c, int x, int y, const Vec4& colour) {
  Fragment f;
  f.x = x;
  f.y = y;
  f.z = c.rasterPos.z;
  f.colour = colour;
  f.tex = c.rasterTexCoord;
  f.fogDistance = c.rasterDistance;
  return f;
}

int bytesPerComponent(GLenum type) {
  switch (type) {
  case GL_FLOAT:
  case GL_UNSIGNED_INT:
  case GL_INT: return 4;
  case GL_UNSIGNED_SHORT:
  case GL_SHORT: return 2;
  default: return 1;
  }
}

int componentsOf(GLenum format) {
  switch (format) {
  case GL_RGB: return 3;
  case GL_RGBA: return 4;
  case GL_LUMINANCE_ALPHA: return 2;
  default: return 1;
  }
}

float readComponent(const std::uint8_t* p, GLenum type) {
  switch (type) {
  case GL_FLOAT: {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  }
  case GL_UNSIGNED_SHORT: {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v / 65535.0f;
  }
  case GL_UNSIGNED_INT: {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<float>(v / 4294967295.0);
  }
  case GL_BYTE: return std::max(-1.0f, static_cast<std::int8_t>(*p) / 127.0f);
  default: return *p / 255.0f;
  }
}

} // namespace

std::vector<Vec4> unpackImage(const Context& c, GLsizei w, GLsizei h, GLenum format, GLenum type,
                              const void* pixels) {
  std::vector<Vec4> out(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0));
  if (!pixels)
    return out;
  const int components = componentsOf(format);
  const int size = bytesPerComponent(type);
  const int rowPixels = c.unpackRowLength > 0 ? c.unpackRowLength : w;
  const int rowBytes = rowPixels * components * size;
  const int alignment = std::max(1, c.unpackAlignment);
  const int stride = (rowBytes + alignment - 1) / alignment * alignment;
  const auto* base = static_cast<const std::uint8_t*>(pixels) +
                     static_cast<std::size_t>(c.unpackSkipRows) * stride +
                     static_cast<std::size_t>(c.unpackSkipPixels) * components * size;
  for (int j = 0; j < h; ++j) {
    const std::uint8_t* row = base + static_cast<std::size_t>(j) * stride;
    for (int i = 0; i < w; ++i) {
      const std::uint8_t* p = row + static_cast<std::size_t>(i) * components * size;
      float v[4] = {0, 0, 0, 1};
      for (int k = 0; k < components; ++k)
        v[k] = readComponent(p + k * size, type);
      Vec4 rgba;
      switch (format) {
      case GL_RGB: rgba = {v[0], v[1], v[2], 1}; break;
      case GL_RGBA: rgba = {v[0], v[1], v[2], v[3]}; break;
      case GL_LUMINANCE: rgba = {v[0], v[0], v[0], 1}; break;
      case GL_LUMINANCE_ALPHA: rgba = {v[0], v[0], v[0], v[1]}; break;
      case GL_ALPHA: rgba = {0, 0, 0, v[0]}; break;
      case GL_RED: rgba = {v[0], 0, 0, 1}; break;
      case GL_GREEN: rgba = {0, v[0], 0, 1}; break;
      case GL_BLUE: rgba = {0, 0, v[0], 1}; break;
      case GL_INTENSITY: rgba = {v[0], v[0], v[0], v[0]}; break;
      default: rgba = {v[0], v[0], v[0], 1}; break;
      }
      out[static_cast<std::size_t>(j) * w + i] = rgba;
    }
  }
  return out;
}

// A bitmap's bit (i, j) lands on pixel (floor(x - xorig) + i, floor(y -
// yorig) + j), with the raster position's colour, depth and texture
// coordinates; then the raster position moves on by (xmove, ymove). Rows are
// bytes, most significant bit first, padded to the unpack alignment.
void bitmap(Context& c, GLsizei w, GLsizei h, float xo, float yo, float xm, float ym,
            const GLubyte* bits) {
  if (!c.rasterPosValid)
    return;
  if (bits && w > 0 && h > 0) {
    // A raster position meant to fall on a pixel corner may come out of the
    // transformations a rounding error short of it: a small allowance keeps
    // the bitmap on the pixel meant.
    constexpr float allowance = 1e-4f;
    const int x0 = static_cast<int>(std::floor(c.rasterPos.x + allowance - xo));
    const int y0 = static_cast<int>(std::floor(c.rasterPos.y + allowance - yo));
    const int rowBytes = c.unpackRowLength > 0 ? (c.unpackRowLength + 7) / 8 : (w + 7) / 8;
    const int alignment = std::max(1, c.unpackAlignment);
    const int stride = (rowBytes + alignment - 1) / alignment * alignment;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const GLubyte byte = bits[static_cast<std::size_t>(j) * stride + i / 8];
        const int bit = c.unpackLsbFirst ? (i % 8) : 7 - (i % 8);
        if (((byte >> bit) & 1) == 0)
          continue;
        Fragment f = rasterFragment(c, x0 + i, y0 + j, c.rasterColour);
        shadeFragment(c, f);
        writeFragment(c, f);
      }
  }
  c.rasterPos.x += xm;
  c.rasterPos.y += ym;
}

namespace {

// Pixel (i, j) of a zoomed rectangle covers the pixels from the nearest
// pixel edge to x + zx i up to the one nearest to x + zx (i + 1), and the
// same upwards: with a zoom of 1.5 the pixels of a row alternate between one
// and two rows on the screen.
void drawImage(Context& c, int w, int h, const std::vector<Vec4>& image) {
  if (!c.rasterPosValid)
    return;
  const float rx = c.rasterPos.x, ry = c.rasterPos.y;
  for (int j = 0; j < h; ++j) {
    const float ya = ry + c.zoomY * j, yb = ry + c.zoomY * (j + 1);
    const int y0 = static_cast<int>(std::floor(std::min(ya, yb) + 0.5f));
    const int y1 = static_cast<int>(std::floor(std::max(ya, yb) + 0.5f));
    for (int i = 0; i < w; ++i) {
      const float xa = rx + c.zoomX * i, xb = rx + c.zoomX * (i + 1);
      const int x0 = static_cast<int>(std::floor(std::min(xa, xb) + 0.5f));
      const int x1 = static_cast<int>(std::floor(std::max(xa, xb) + 0.5f));
      const Vec4& colour = image[static_cast<std::size_t>(j) * w + i];
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          Fragment f = rasterFragment(c, x, y, colour);
          shadeFragment(c, f);
          writeFragment(c, f);
        }
    }
  }
}

} // namespace

void drawPixelRect(Context& c, GLsizei w, GLsizei h, GLenum format, GLenum type,
                   const void* pixels) {
  if (w < 0 || h < 0) {
    c.setError(GL_INVALID_VALUE);
    return;
  }
  drawImage(c, w, h, unpackImage(c, w, h, format, type, pixels));
}

void copyPixelRect(Context& c, GLint x, GLint y, GLsizei w, GLsizei h, GLenum type) {
  if (type != GL_COLOR || w <= 0 || h <= 0)
    return;
  // The source is read whole before anything is written, so a copy onto an
  // overlapping rectangle copies what was there before.
  std::vector<Vec4> image(static_cast<std::size_t>(w) * h, Vec4{0, 0, 0, 1});
  const std::uint8_t* source = c.readPixels();
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int sx = x + i, sy = y + j;
      if (sx < 0 || sy < 0 || sx >= c.width || sy >= c.height)
        continue;
      const std::uint8_t* p = source + (static_cast<std::size_t>(sy) * c.width + sx) * 4;
      image[static_cast<std::size_t>(j) * w + i] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f,
                                                    c.hasAlpha ? p[3] / 255.0f : 1.0f};
    }
  drawImage(c, w, h, image);
}

void readPixelRect(Context& c, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                   void* pixels) {
  if (!pixels || type != GL_UNSIGNED_BYTE)
    return;
  const int components = componentsOf(format);
  const int rowBytes = w * components;
  const int alignment = std::max(1, c.packAlignment);
  const int stride = (rowBytes + alignment - 1) / alignment * alignment;
  auto* out = static_cast<std::uint8_t*>(pixels);
  const std::uint8_t* source = c.readPixels();
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int sx = x + i, sy = y + j;
      std::uint8_t rgba[4] = {0, 0, 0, 255};
      if (sx >= 0 && sy >= 0 && sx < c.width && sy < c.height)
        std::memcpy(rgba, source + (static_cast<std::size_t>(sy) * c.width + sx) * 4, 4);
      std::uint8_t* p = out + static_cast<std::size_t>(j) * stride + i * components;
      if (format == GL_RGBA)
        std::memcpy(p, rgba, 4);
      else if (format == GL_RGB)
        std::memcpy(p, rgba, 3);
      else
        p[0] = rgba[0];
    }
}

namespace {

// The part of the window the scissor test leaves to clears and to the
// accumulation buffer: [x0, x1) by [y0, y1).
struct Bounds {
  int x0, y0, x1, y1;
};

Bounds scissored(const Context& c) {
  Bounds b{0, 0, c.width, c.height};
  if (c.scissorTest) {
    b.x0 = std::max(b.x0, c.scissor[0]);
    b.y0 = std::max(b.y0, c.scissor[1]);
    b.x1 = std::min(b.x1, c.scissor[0] + c.scissor[2]);
    b.y1 = std::min(b.y1, c.scissor[1] + c.scissor[3]);
  }
  return b;
}

} // namespace

void clearBuffers(Context& c, GLbitfield mask) {
  const auto [x0, y0, x1, y1] = scissored(c);
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f);
  };
  const std::uint8_t colour[4] = {byte(c.clearColour.x), byte(c.clearColour.y),
                                  byte(c.clearColour.z),
                                  c.hasAlpha ? byte(c.clearColour.w) : std::uint8_t{255}};
  std::uint8_t* target = c.drawPixels();
  const auto depthValue =
      static_cast<std::uint32_t>(std::min(1.0, std::max(0.0, c.clearDepth)) * 16777215.0 + 0.5);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * c.width + x;
      if (mask & GL_COLOR_BUFFER_BIT)
        for (int k = 0; k < 4; ++k)
          if (c.colourWrite[k])
            target[at * 4 + k] = colour[k];
      if ((mask & GL_DEPTH_BUFFER_BIT) && c.hasDepth && c.depthWrite)
        c.depth[at] = depthValue;
      if ((mask & GL_STENCIL_BUFFER_BIT) && c.hasStencil)
        c.stencil[at] = static_cast<std::uint8_t>((c.stencil[at] & ~c.stencilWriteMask) |
                                                  (c.clearStencil & c.stencilWriteMask));
      if ((mask & GL_ACCUM_BUFFER_BIT) && c.hasAccum) {
        c.accum[at * 4 + 0] = c.clearAccum.x;
        c.accum[at * 4 + 1] = c.clearAccum.y;
        c.accum[at * 4 + 2] = c.clearAccum.z;
        c.accum[at * 4 + 3] = c.clearAccum.w;
      }
    }
}

// The accumulation buffer keeps a running, weighted sum of whole frames:
// GL_ACCUM adds value times the colour buffer, GL_LOAD replaces the sum with
// it, GL_ADD and GL_MULT change every entry by value, and GL_RETURN writes
// value times the sum back into the colour buffer.
void accumulate(Context& c, GLenum op, float value) {
  if (!c.hasAccum) {
    c.setError(GL_INVALID_OPERATION);
    return;
  }
  const auto [x0, y0, x1, y1] = scissored(c);
  const std::uint8_t* read = c.readPixels();
  std::uint8_t* write = c.drawPixels();
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * c.width + x;
      float* a = &c.accum[at * 4];
      for (int k = 0; k < 4; ++k) {
        const float colour = k == 3 && !c.hasAlpha ? 1.0f : read[at * 4 + k] / 255.0f;
        switch (op) {
        case GL_ACCUM: a[k] += value * colour; break;
        case GL_LOAD: a[k] = value * colour; break;
        case GL_ADD: a[k] += value; break;
        case GL_MULT: a[k] *= value; break;
        case GL_RETURN:
          if (c.colourWrite[k] && (k < 3 || c.hasAlpha))
            write[at * 4 + k] = static_cast<std::uint8_t>(
                std::min(1.0f, std::max(0.0f, value * a[k])) * 255.0f + 0.5f);
          break;
        default: break;
        }
      }
    }
}

} // namespace softgl
