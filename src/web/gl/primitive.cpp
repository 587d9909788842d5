// Primitive assembly: the vertices between glBegin and glEnd grouped into
// points, lines and triangles; clipping in clip coordinates; the perspective
// division and the viewport transformation; face culling.
#include "context.h"

#include <cmath>

namespace softgl {

namespace {

Vec4 mix(const Vec4& a, const Vec4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t};
}

DVec4 mix(const DVec4& a, const DVec4& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t};
}

ClipVertex mixVertex(const ClipVertex& a, const ClipVertex& b, double t) {
  ClipVertex v;
  v.clip = mix(a.clip, b.clip, t);
  const auto f = static_cast<float>(t);
  v.eye = mix(a.eye, b.eye, f);
  v.front = mix(a.front, b.front, f);
  v.back = mix(a.back, b.back, f);
  v.tex = mix(a.tex, b.tex, f);
  v.edge = a.edge;
  return v;
}

// Signed distance of a vertex from clip plane `plane`: the six sides of the
// view volume (-w <= x, y, z <= w) first, then the user planes in eye space.
double distance(const Context& c, const ClipVertex& v, int plane) {
  const DVec4& p = v.clip;
  switch (plane) {
  case 0: return p.w + p.x;
  case 1: return p.w - p.x;
  case 2: return p.w + p.y;
  case 3: return p.w - p.y;
  case 4: return p.w + p.z;
  case 5: return p.w - p.z;
  default: {
    const Vec4& q = c.clipPlanes[plane - 6];
    return q.x * v.eye.x + q.y * v.eye.y + q.z * v.eye.z + q.w * v.eye.w;
  }
  }
}

bool planeActive(const Context& c, int plane) {
  return plane < 6 || c.clipPlaneEnabled[plane - 6];
}

// Sutherland-Hodgman: the polygon is cut by each plane in turn, keeping the
// part on the positive side, with a new vertex where an edge crosses.
std::vector<ClipVertex> clipPolygon(const Context& c, std::vector<ClipVertex> polygon) {
  for (int plane = 0; plane < 12 && !polygon.empty(); ++plane) {
    if (!planeActive(c, plane))
      continue;
    std::vector<ClipVertex> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const ClipVertex& a = polygon[i];
      const ClipVertex& b = polygon[(i + 1) % polygon.size()];
      const double da = distance(c, a, plane), db = distance(c, b, plane);
      if (da >= 0)
        out.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        ClipVertex cut = mixVertex(a, b, da / (da - db));
        // Leaving the kept side, the new vertex starts an edge along the clip
        // plane, which is no edge of the polygon; entering it, the new vertex
        // starts what is left of the edge a-b.
        cut.edge = da >= 0 ? false : a.edge;
        out.push_back(cut);
      }
    }
    polygon.swap(out);
  }
  return polygon;
}

} // namespace

bool toWindow(Context& c, const ClipVertex& v, WindowVertex& w, bool backFacing) {
  if (v.clip.w == 0.0)
    return false;
  const double invW = 1.0 / v.clip.w;
  const double nx = v.clip.x * invW, ny = v.clip.y * invW, nz = v.clip.z * invW;
  // The viewport as a scale and an offset from its centre.
  const double halfWidth = c.viewport[2] * 0.5, halfHeight = c.viewport[3] * 0.5;
  w.x = static_cast<float>(nx * halfWidth + (c.viewport[0] + halfWidth));
  w.y = static_cast<float>(ny * halfHeight + (c.viewport[1] + halfHeight));
  w.z =
      static_cast<float>(nz * (c.depthFar - c.depthNear) * 0.5 + (c.depthFar + c.depthNear) * 0.5);
  w.invW = static_cast<float>(invW);
  w.colour = backFacing ? v.back : v.front;
  w.tex = v.tex;
  w.fogDistance = std::fabs(v.eye.z);
  return true;
}

void drawPoint(Context& c, const ClipVertex& v) {
  if (!clipPointInside(c, v))
    return;
  WindowVertex w;
  if (toWindow(c, v, w, false))
    rasterPoint(c, w);
}

void drawLine(Context& c, const ClipVertex& a0, const ClipVertex& b0, bool resetStipple) {
  // Parametric clipping of the segment against every active plane.
  double t0 = 0.0, t1 = 1.0;
  for (int plane = 0; plane < 12; ++plane) {
    if (!planeActive(c, plane))
      continue;
    const double da = distance(c, a0, plane), db = distance(c, b0, plane);
    if (da < 0 && db < 0)
      return;
    if (da < 0)
      t0 = std::max(t0, da / (da - db));
    else if (db < 0)
      t1 = std::min(t1, da / (da - db));
  }
  if (t0 > t1)
    return;
  const ClipVertex a = t0 > 0 ? mixVertex(a0, b0, t0) : a0;
  const ClipVertex b = t1 < 1 ? mixVertex(a0, b0, t1) : b0;
  WindowVertex wa, wb;
  if (!toWindow(c, a, wa, false) || !toWindow(c, b, wb, false))
    return;
  // Flat lines take the colour of their second vertex.
  rasterLine(c, wa, wb, c.shadeModel == GL_FLAT, b0.front, resetStipple);
}

namespace {

float signedArea(const WindowVertex& a, const WindowVertex& b, const WindowVertex& d) {
  return (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
}

bool culled(const Context& c, bool backFacing) {
  if (!c.cullFace)
    return false;
  if (c.cullFaceMode == GL_FRONT_AND_BACK)
    return true;
  return (c.cullFaceMode == GL_BACK) == backFacing;
}

// The depth offset of a polygon: factor times its largest depth slope plus
// units times the smallest step a 24-bit depth buffer resolves.
float depthOffset(const Context& c, const WindowVertex& a, const WindowVertex& b,
                  const WindowVertex& d, GLenum mode) {
  const bool on = (mode == GL_FILL && c.polygonOffsetFill) ||
                  (mode == GL_LINE && c.polygonOffsetLine) ||
                  (mode == GL_POINT && c.polygonOffsetPoint);
  if (!on)
    return 0.0f;
  const float area = signedArea(a, b, d);
  float slope = 0.0f;
  if (area != 0.0f) {
    const float dzdx = ((b.z - a.z) * (d.y - a.y) - (d.z - a.z) * (b.y - a.y)) / area;
    const float dzdy = ((d.z - a.z) * (b.x - a.x) - (b.z - a.z) * (d.x - a.x)) / area;
    slope = std::max(std::fabs(dzdx), std::fabs(dzdy));
  }
  return c.offsetFactor * slope + c.offsetUnits / 16777216.0f;
}

// One triangle of a polygon after clipping; the front or back face decides
// culling, the colour set of two-sided lighting and the polygon mode.
void drawClippedTriangle(Context& c, const ClipVertex& a, const ClipVertex& b, const ClipVertex& d,
                         const ClipVertex& provoking) {
  WindowVertex wa, wb, wd;
  if (!toWindow(c, a, wa, false) || !toWindow(c, b, wb, false) || !toWindow(c, d, wd, false))
    return;
  const float area = signedArea(wa, wb, wd);
  const bool counterClockwise = area > 0;
  const bool backFacing = c.frontFace == GL_CCW ? !counterClockwise : counterClockwise;
  if (culled(c, backFacing))
    return;
  if (backFacing && c.twoSide && c.lighting) {
    wa.colour = a.back;
    wb.colour = b.back;
    wd.colour = d.back;
  }
  const Vec4 flatColour = backFacing && c.twoSide && c.lighting ? provoking.back : provoking.front;
  const bool flat = c.shadeModel == GL_FLAT;
  const GLenum mode = c.polygonMode[backFacing ? 1 : 0];
  const float offset = depthOffset(c, wa, wb, wd, mode);
  if (mode == GL_FILL) {
    rasterTriangle(c, wa, wb, wd, flat, flatColour, offset);
    return;
  }
  const WindowVertex* corners[3] = {&wa, &wb, &wd};
  const ClipVertex* clips[3] = {&a, &b, &d};
  for (int i = 0; i < 3; ++i) {
    WindowVertex p = *corners[i];
    p.z += offset;
    if (mode == GL_POINT) {
      rasterPoint(c, p);
    } else if (clips[i]->edge) {
      WindowVertex q = *corners[(i + 1) % 3];
      q.z += offset;
      rasterLine(c, p, q, flat, flatColour, true);
    }
  }
}

} // namespace

// A polygon's triangles, clipped one by one: fans from the first vertex, as
// GL implementations commonly split them. Edge flags mark the polygon's own
// edges, so that an outline shows no inner diagonals.
void drawPolygon(Context& c, std::vector<ClipVertex> polygon, int provoking) {
  if (polygon.size() < 3)
    return;
  const ClipVertex provokingVertex = polygon[static_cast<std::size_t>(provoking)];
  auto drawTriangle = [&](ClipVertex a, ClipVertex b, ClipVertex d, bool ab, bool bd, bool da) {
    a.edge = a.edge && ab;
    b.edge = b.edge && bd;
    d.edge = d.edge && da;
    std::vector<ClipVertex> triangle{a, b, d};
    // Points inside every plane need no clipping.
    bool inside = true;
    for (const ClipVertex& v : triangle)
      inside = inside && clipPointInside(c, v);
    if (!inside)
      triangle = clipPolygon(c, std::move(triangle));
    // Each vertex's flag tells whether the edge to the next one is drawn in
    // outline modes; the fan's inner diagonals are not.
    const std::size_t m = triangle.size();
    for (std::size_t i = 1; i + 1 < m; ++i) {
      ClipVertex p = triangle[0], q = triangle[i], r = triangle[i + 1];
      p.edge = i == 1 && triangle[0].edge;
      r.edge = i + 2 == m && triangle[m - 1].edge;
      drawClippedTriangle(c, p, q, r, provokingVertex);
    }
  };
  const std::size_t n = polygon.size();
  if (n == 4) {
    // A quad as (0, 1, 3) and (1, 2, 3): the diagonal runs from 1 to 3.
    drawTriangle(polygon[0], polygon[1], polygon[3], true, false, true);
    drawTriangle(polygon[1], polygon[2], polygon[3], true, true, false);
    return;
  }
  for (std::size_t i = 1; i + 1 < n; ++i)
    drawTriangle(polygon[0], polygon[i], polygon[i + 1], i == 1, true, i + 2 == n);
}

void beginPrimitive(Context& c, GLenum mode) {
  c.primitive = mode;
  c.insideBegin = true;
  c.vertices.clear();
  c.lineStippleCounter = 0;
}

// The vertices of the finished primitive in groups: the provoking vertex of
// each group gives a flat-shaded primitive its colour (the last vertex,
// except for a polygon, which takes its first).
void endPrimitive(Context& c) {
  c.insideBegin = false;
  std::vector<ClipVertex> v;
  v.swap(c.vertices);
  const std::size_t n = v.size();
  switch (c.primitive) {
  case GL_POINTS:
    for (const ClipVertex& p : v)
      drawPoint(c, p);
    break;
  case GL_LINES:
    for (std::size_t i = 0; i + 1 < n; i += 2)
      drawLine(c, v[i], v[i + 1], true);
    break;
  case GL_LINE_STRIP:
  case GL_LINE_LOOP:
    for (std::size_t i = 0; i + 1 < n; ++i)
      drawLine(c, v[i], v[i + 1], i == 0);
    if (c.primitive == GL_LINE_LOOP && n > 1)
      drawLine(c, v[n - 1], v[0], false);
    break;
  case GL_TRIANGLES:
    for (std::size_t i = 0; i + 2 < n; i += 3)
      drawPolygon(c, {v[i], v[i + 1], v[i + 2]}, 2);
    break;
  case GL_TRIANGLE_STRIP:
    // Every other triangle is taken in the opposite order, so that all of
    // them keep the winding of the first.
    for (std::size_t i = 0; i + 2 < n; ++i) {
      if (i % 2 == 0)
        drawPolygon(c, {v[i], v[i + 1], v[i + 2]}, 2);
      else
        drawPolygon(c, {v[i + 1], v[i], v[i + 2]}, 2);
    }
    break;
  case GL_TRIANGLE_FAN:
    for (std::size_t i = 1; i + 1 < n; ++i)
      drawPolygon(c, {v[0], v[i], v[i + 1]}, 2);
    break;
  case GL_QUADS:
    for (std::size_t i = 0; i + 3 < n; i += 4)
      drawPolygon(c, {v[i], v[i + 1], v[i + 2], v[i + 3]}, 3);
    break;
  case GL_QUAD_STRIP:
    for (std::size_t i = 0; i + 3 < n; i += 2) {
      // The strip's quads are edged by (i, i+1) and (i+2, i+3).
      ClipVertex a = v[i], b = v[i + 1], d = v[i + 3], e = v[i + 2];
      drawPolygon(c, {a, b, d, e}, 2);
    }
    break;
  case GL_POLYGON: drawPolygon(c, v, 0); break;
  default: break;
  }
}

} // namespace softgl
