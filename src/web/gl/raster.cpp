// Rasterisation: which pixels a triangle, a line or a point covers, and the
// values of a fragment at each of them.
//
// A pixel belongs to a triangle when its centre (x + 0.5, y + 0.5) lies
// inside. The corners are first snapped to 1/256 of a pixel and the edge
// functions computed exactly in integers, so that two triangles sharing an
// edge never both take, nor both leave, a pixel on it: a centre exactly on an
// edge goes to the triangle for which that edge is a top or a left one.
#include "context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace softgl {

namespace {

constexpr int subpixelBits = 8;
constexpr std::int64_t subpixel = 1 << subpixelBits;

std::int64_t snap(float v) {
  return static_cast<std::int64_t>(std::lround(static_cast<double>(v) * subpixel));
}

// Interpolates window attributes with barycentric weights, perspective
// corrected: the weights are taken over 1/w, so that values vary linearly in
// eye space rather than on the screen. Depth alone is linear on the screen.
struct Interpolator {
  WindowVertex v[3];
  double area = 0; // twice the signed area, in pixels

  void weights(double px, double py, double w[3]) const {
    const double e0 = (v[2].x - v[1].x) * (py - v[1].y) - (v[2].y - v[1].y) * (px - v[1].x);
    const double e1 = (v[0].x - v[2].x) * (py - v[2].y) - (v[0].y - v[2].y) * (px - v[2].x);
    w[0] = e0 / area;
    w[1] = e1 / area;
    w[2] = 1.0 - w[0] - w[1];
  }

  void perspective(const double w[3], double p[3]) const {
    const double q0 = w[0] * v[0].invW, q1 = w[1] * v[1].invW, q2 = w[2] * v[2].invW;
    const double sum = q0 + q1 + q2;
    if (sum == 0.0) {
      p[0] = w[0];
      p[1] = w[1];
      p[2] = w[2];
      return;
    }
    p[0] = q0 / sum;
    p[1] = q1 / sum;
    p[2] = q2 / sum;
  }

  Vec4 texAt(double px, double py) const {
    double w[3], p[3];
    weights(px, py, w);
    perspective(w, p);
    return blend(p, &WindowVertex::tex);
  }

  Vec4 blend(const double p[3], Vec4 WindowVertex::*field) const {
    const Vec4 &a = v[0].*field, &b = v[1].*field, &d = v[2].*field;
    return {static_cast<float>(p[0] * a.x + p[1] * b.x + p[2] * d.x),
            static_cast<float>(p[0] * a.y + p[1] * b.y + p[2] * d.y),
            static_cast<float>(p[0] * a.z + p[1] * b.z + p[2] * d.z),
            static_cast<float>(p[0] * a.w + p[1] * b.w + p[2] * d.w)};
  }
};

float levelOfDetail(const Context& c, const Vec4& at, const Vec4& right, const Vec4& up) {
  const Texture* texture = activeTexture(c);
  if (!texture || texture->levels.empty())
    return 0.0f;
  const float w = static_cast<float>(texture->levels[0].width);
  const float h = static_cast<float>(texture->levels[0].height);
  auto rate = [&](const Vec4& n) {
    const float dsx = (n.x - at.x) * w;
    const float dty = (n.y - at.y) * h;
    return std::sqrt(dsx * dsx + dty * dty);
  };
  const float rho = std::max(rate(right), rate(up));
  return rho > 0.0f ? std::log2(rho) : -1000.0f;
}

bool stippled(const Context& c, int x, int y) {
  if (!c.polygonStipple)
    return false;
  const std::uint32_t row = c.polygonStippleRows[static_cast<std::size_t>(y) & 31];
  return ((row >> (31 - (x & 31))) & 1u) == 0;
}

// The coverage of a pixel by a triangle, sampled on a 4 x 4 grid: what a
// smoothed polygon turns into alpha.
float triangleCoverage(const std::int64_t (&x)[3], const std::int64_t (&y)[3], int px, int py) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const std::int64_t cx = px * subpixel + (2 * sx + 1) * subpixel / 8;
      const std::int64_t cy = py * subpixel + (2 * sy + 1) * subpixel / 8;
      bool in = true;
      for (int e = 0; e < 3 && in; ++e) {
        const int a = (e + 1) % 3, b = (e + 2) % 3;
        in = (x[b] - x[a]) * (cy - y[a]) - (y[b] - y[a]) * (cx - x[a]) >= 0;
      }
      inside += in ? 1 : 0;
    }
  return inside / 16.0f;
}

} // namespace

void rasterTriangle(Context& c, const WindowVertex& a0, const WindowVertex& b0,
                    const WindowVertex& d0, bool flat, const Vec4& flatColour, float depthOffset) {
  Interpolator in{{a0, b0, d0}};
  std::int64_t x[3] = {snap(a0.x), snap(b0.x), snap(d0.x)};
  std::int64_t y[3] = {snap(a0.y), snap(b0.y), snap(d0.y)};
  std::int64_t area2 = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (area2 == 0)
    return;
  if (area2 < 0) {
    // Counter-clockwise order from here on, so that inside means positive.
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
    std::swap(in.v[1], in.v[2]);
    area2 = -area2;
  }
  // Coverage is decided on the snapped corners; the values are interpolated
  // from the exact ones, so that two polygons in one plane get the same
  // depth everywhere, however their corners were snapped.
  in.area =
      (static_cast<double>(in.v[1].x) - in.v[0].x) * (static_cast<double>(in.v[2].y) - in.v[0].y) -
      (static_cast<double>(in.v[2].x) - in.v[0].x) * (static_cast<double>(in.v[1].y) - in.v[0].y);
  if (in.area == 0.0)
    return;

  int minX = static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}) / double(subpixel)));
  int maxX = static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}) / double(subpixel)));
  int minY = static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}) / double(subpixel)));
  int maxY = static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}) / double(subpixel)));
  minX = std::max(minX, 0);
  minY = std::max(minY, 0);
  maxX = std::min(maxX, c.width - 1);
  maxY = std::min(maxY, c.height - 1);
  if (c.scissorTest) {
    minX = std::max(minX, c.scissor[0]);
    minY = std::max(minY, c.scissor[1]);
    maxX = std::min(maxX, c.scissor[0] + c.scissor[2] - 1);
    maxY = std::min(maxY, c.scissor[1] + c.scissor[3] - 1);
  }

  // Edge e runs from vertex e+1 to e+2; a centre exactly on it counts when
  // the edge is a left edge (running down) or a top edge (horizontal,
  // running left).
  std::int64_t bias[3];
  for (int e = 0; e < 3; ++e) {
    const int from = (e + 1) % 3, to = (e + 2) % 3;
    const std::int64_t dy = y[to] - y[from], dx = x[to] - x[from];
    const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
    bias[e] = topLeft ? 0 : -1;
  }

  const bool texturingOn = texturing(c);
  const bool smooth = c.polygonSmooth;
  for (int py = minY; py <= maxY; ++py) {
    const std::int64_t cy = py * subpixel + subpixel / 2;
    for (int px = minX; px <= maxX; ++px) {
      const std::int64_t cx = px * subpixel + subpixel / 2;
      bool inside = true;
      for (int e = 0; e < 3 && inside; ++e) {
        const int from = (e + 1) % 3, to = (e + 2) % 3;
        const std::int64_t value =
            (x[to] - x[from]) * (cy - y[from]) - (y[to] - y[from]) * (cx - x[from]);
        inside = value + bias[e] >= 0;
      }
      float coverage = 1.0f;
      if (smooth) {
        coverage = triangleCoverage(x, y, px, py);
        if (coverage <= 0.0f)
          continue;
      } else if (!inside) {
        continue;
      }
      if (stippled(c, px, py))
        continue;
      const double fx = px + 0.5, fy = py + 0.5;
      double w[3], p[3];
      in.weights(fx, fy, w);
      in.perspective(w, p);
      Fragment f;
      f.x = px;
      f.y = py;
      f.z =
          static_cast<float>(w[0] * in.v[0].z + w[1] * in.v[1].z + w[2] * in.v[2].z) + depthOffset;
      f.colour = flat ? flatColour : in.blend(p, &WindowVertex::colour);
      f.coverage = coverage;
      f.fogDistance = static_cast<float>(p[0] * in.v[0].fogDistance + p[1] * in.v[1].fogDistance +
                                         p[2] * in.v[2].fogDistance);
      if (texturingOn) {
        f.tex = in.blend(p, &WindowVertex::tex);
        // The level of detail from the change of the coordinates over the
        // 2 x 2 block of pixels this one belongs to.
        const double bx = (px & ~1) + 0.5, by = (py & ~1) + 0.5;
        const Vec4 at = in.texAt(bx, by);
        f.lambda = levelOfDetail(c, at, in.texAt(bx + 1, by), in.texAt(bx, by + 1));
      }
      shadeFragment(c, f);
      writeFragment(c, f);
    }
  }
}

namespace {

// One fragment of a line or point, with attributes interpolated along it.
void lineFragment(Context& c, int x, int y, const WindowVertex& a, const WindowVertex& b, float t,
                  bool flat, const Vec4& flatColour, float coverage) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height)
    return;
  if (c.scissorTest && (x < c.scissor[0] || y < c.scissor[1] || x >= c.scissor[0] + c.scissor[2] ||
                        y >= c.scissor[1] + c.scissor[3]))
    return;
  // Perspective-correct weight along the segment.
  const float qa = (1 - t) * a.invW, qb = t * b.invW;
  const float s = qa + qb != 0 ? qb / (qa + qb) : t;
  Fragment f;
  f.x = x;
  f.y = y;
  f.z = a.z + (b.z - a.z) * t;
  auto mixed = [s](const Vec4& p, const Vec4& q) {
    return Vec4{p.x + (q.x - p.x) * s, p.y + (q.y - p.y) * s, p.z + (q.z - p.z) * s,
                p.w + (q.w - p.w) * s};
  };
  f.colour = flat ? flatColour : mixed(a.colour, b.colour);
  f.tex = mixed(a.tex, b.tex);
  f.fogDistance = a.fogDistance + (b.fogDistance - a.fogDistance) * s;
  f.coverage = coverage;
  shadeFragment(c, f);
  writeFragment(c, f);
}

// The stipple decides for the n-th fragment of the line (counted along the
// major axis from the start of the line, or of the strip): bit
// (n / factor) mod 16 of the pattern.
bool stippleBit(Context& c) {
  if (!c.lineStipple)
    return true;
  const int factor = std::max(1, std::min(256, c.lineStippleFactor));
  const int bit = (c.lineStippleCounter / factor) & 15;
  ++c.lineStippleCounter;
  return ((c.lineStipplePattern >> bit) & 1u) != 0;
}

} // namespace

// Aliased lines follow the diamond-exit rule: along the major axis, the
// columns (or rows) whose centres lie between the start, included, and the
// end, excluded; across it, the pixel whose centre is nearest to the line.
// A wide line repeats that pixel `width` times across the major axis.
// Smoothed lines are drawn as rectangles `width` pixels wide with the
// covered fraction of each pixel as its coverage.
void rasterLine(Context& c, const WindowVertex& a0, const WindowVertex& b0, bool flat,
                const Vec4& flatColour, bool resetStipple) {
  if (resetStipple)
    c.lineStippleCounter = 0;
  // Ends snapped to the subpixel grid, as triangle corners are, so that a
  // line meant to run along a pixel edge stays exactly on it.
  WindowVertex a = a0, b = b0;
  a.x = static_cast<float>(snap(a.x)) / subpixel;
  a.y = static_cast<float>(snap(a.y)) / subpixel;
  b.x = static_cast<float>(snap(b.x)) / subpixel;
  b.y = static_cast<float>(snap(b.y)) / subpixel;
  const float dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0)
    return;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const float width = std::max(1.0f, c.lineWidth);

  if (c.lineSmooth) {
    const float length = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / length, uy = dy / length;
    const float half = width * 0.5f;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1));
    for (int y = std::max(y0, 0); y <= std::min(y1, c.height - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, c.width - 1); ++x) {
        // Coverage on a 4 x 4 grid of the rectangle around the segment.
        int inside = 0;
        float along = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            const float qx = x + (2 * sx + 1) / 8.0f - a.x, qy = y + (2 * sy + 1) / 8.0f - a.y;
            const float t = qx * ux + qy * uy, n = -qx * uy + qy * ux;
            if (t >= 0 && t <= length && std::fabs(n) <= half)
              ++inside;
          }
        if (inside == 0)
          continue;
        along = ((x + 0.5f - a.x) * ux + (y + 0.5f - a.y) * uy) / length;
        lineFragment(c, x, y, a, b, std::min(1.0f, std::max(0.0f, along)), flat, flatColour,
                     inside / 16.0f);
      }
    return;
  }

  const int thickness = std::max(1, static_cast<int>(std::lround(width)));
  const float major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
  const float minor0 = xMajor ? a.y : a.x, minor1 = xMajor ? b.y : b.x;
  const float slope = (minor1 - minor0) / (major1 - major0);
  // Centres m + 0.5 in [start, end) going up, in (end, start] going down.
  const bool up = major1 > major0;
  int first, last, step;
  if (up) {
    first = static_cast<int>(std::ceil(major0 - 0.5f));
    last = static_cast<int>(std::ceil(major1 - 0.5f)) - 1;
    step = 1;
  } else {
    first = static_cast<int>(std::floor(major0 - 0.5f));
    last = static_cast<int>(std::floor(major1 - 0.5f)) + 1;
    step = -1;
  }
  const float length = major1 - major0;
  for (int m = first; up ? m <= last : m >= last; m += step) {
    const float centre = m + 0.5f;
    const float minor = minor0 + slope * (centre - major0);
    const float t = (centre - major0) / length;
    if (!stippleBit(c))
      continue;
    // The pixels across whose centres lie within half the width of the line.
    const int start = static_cast<int>(std::ceil(minor - thickness * 0.5f - 0.5f));
    for (int k = 0; k < thickness; ++k) {
      const int n = start + k;
      if (xMajor)
        lineFragment(c, m, n, a, b, std::min(1.0f, std::max(0.0f, t)), flat, flatColour, 1.0f);
      else
        lineFragment(c, n, m, a, b, std::min(1.0f, std::max(0.0f, t)), flat, flatColour, 1.0f);
    }
  }
}

// An aliased point is a square of `size` pixels around it: the pixels whose
// centres lie within half the size of the point in both directions.
void rasterPoint(Context& c, const WindowVertex& v) {
  const int size = std::max(1, static_cast<int>(std::lround(c.pointSize)));
  int x0, y0;
  if (size % 2 == 1) {
    x0 = static_cast<int>(std::floor(v.x)) - (size - 1) / 2;
    y0 = static_cast<int>(std::floor(v.y)) - (size - 1) / 2;
  } else {
    x0 = static_cast<int>(std::floor(v.x + 0.5f)) - size / 2;
    y0 = static_cast<int>(std::floor(v.y + 0.5f)) - size / 2;
  }
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x)
      lineFragment(c, x, y, v, v, 0.0f, false, v.colour, 1.0f);
}

} // namespace softgl
