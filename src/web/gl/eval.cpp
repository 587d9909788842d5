// Two-dimensional evaluators: a Bezier patch given by its control points
// (glMap2f) evaluated at chosen parameters (glEvalCoord2f) or over a grid
// (glMapGrid2f, glEvalMesh2), each evaluation sent on as a vertex.
//
// A point of a patch of order n (degree n - 1) is the sum of its control
// points weighted by the Bernstein polynomials B(i, n-1)(u) B(j, m-1)(v). With
// GL_MAP2_VERTEX_4 the points are homogeneous, which makes rational patches
// (exact circles and tori); with GL_AUTO_NORMAL the normal is the cross
// product of the surface's derivatives along u and v.
#include "context.h"

#include <cmath>

namespace softgl {

namespace {

// Bernstein polynomials of degree order-1 at t, and their derivatives.
void bernstein(int order, float t, std::vector<float>& b, std::vector<float>& db) {
  const int n = order - 1;
  b.assign(static_cast<std::size_t>(order), 0.0f);
  db.assign(static_cast<std::size_t>(order), 0.0f);
  std::vector<double> binomial(static_cast<std::size_t>(order), 1.0);
  for (int i = 1; i < order; ++i)
    binomial[static_cast<std::size_t>(i)] =
        binomial[static_cast<std::size_t>(i - 1)] * (n - i + 1) / i;
  for (int i = 0; i <= n; ++i) {
    const double value =
        binomial[static_cast<std::size_t>(i)] * std::pow(t, i) * std::pow(1.0 - t, n - i);
    b[static_cast<std::size_t>(i)] = static_cast<float>(value);
    double derivative = 0.0;
    if (i > 0)
      derivative += i * std::pow(t, i - 1) * std::pow(1.0 - t, n - i);
    if (i < n)
      derivative -= (n - i) * std::pow(t, i) * std::pow(1.0 - t, n - i - 1);
    db[static_cast<std::size_t>(i)] =
        static_cast<float>(binomial[static_cast<std::size_t>(i)] * derivative);
  }
}

} // namespace

void map2(Context& c, GLenum target, float u1, float u2, GLint ustride, GLint uorder, float v1,
          float v2, GLint vstride, GLint vorder, const float* points) {
  Map2* m = target == GL_MAP2_VERTEX_4   ? &c.map2Vertex4
            : target == GL_MAP2_VERTEX_3 ? &c.map2Vertex3
                                         : nullptr;
  if (!m || !points || uorder < 1 || vorder < 1 || u1 == u2 || v1 == v2) {
    c.setError(GL_INVALID_VALUE);
    return;
  }
  m->components = target == GL_MAP2_VERTEX_4 ? 4 : 3;
  m->u1 = u1;
  m->u2 = u2;
  m->v1 = v1;
  m->v2 = v2;
  m->uorder = uorder;
  m->vorder = vorder;
  m->points.clear();
  for (int j = 0; j < vorder; ++j)
    for (int i = 0; i < uorder; ++i)
      for (int k = 0; k < m->components; ++k)
        m->points.push_back(points[j * vstride + i * ustride + k]);
  m->defined = true;
}

void evalCoord2(Context& c, float u, float v) {
  const Map2* m = c.map2Vertex4Enabled && c.map2Vertex4.defined   ? &c.map2Vertex4
                  : c.map2Vertex3Enabled && c.map2Vertex3.defined ? &c.map2Vertex3
                                                                  : nullptr;
  if (!m)
    return;
  const float s = (u - m->u1) / (m->u2 - m->u1), t = (v - m->v1) / (m->v2 - m->v1);
  std::vector<float> bu, dbu, bv, dbv;
  bernstein(m->uorder, s, bu, dbu);
  bernstein(m->vorder, t, bv, dbv);
  double p[4] = {0, 0, 0, 1}, pu[4] = {0, 0, 0, 0}, pv[4] = {0, 0, 0, 0};
  if (m->components == 4)
    p[3] = 0;
  for (int j = 0; j < m->vorder; ++j)
    for (int i = 0; i < m->uorder; ++i) {
      const float* q = &m->points[static_cast<std::size_t>((j * m->uorder + i) * m->components)];
      const double w = bu[static_cast<std::size_t>(i)] * bv[static_cast<std::size_t>(j)];
      const double wu = dbu[static_cast<std::size_t>(i)] * bv[static_cast<std::size_t>(j)];
      const double wv = bu[static_cast<std::size_t>(i)] * dbv[static_cast<std::size_t>(j)];
      for (int k = 0; k < m->components; ++k) {
        p[k] += w * q[k];
        pu[k] += wu * q[k];
        pv[k] += wv * q[k];
      }
    }
  const Vec4 saved = c.normal;
  if (c.autoNormal) {
    // Derivatives of the projected point (x/w, y/w, z/w) by the quotient rule.
    double du[3], dv[3];
    for (int k = 0; k < 3; ++k) {
      if (m->components == 4 && p[3] != 0.0) {
        du[k] = (pu[k] * p[3] - p[k] * pu[3]) / (p[3] * p[3]);
        dv[k] = (pv[k] * p[3] - p[k] * pv[3]) / (p[3] * p[3]);
      } else {
        du[k] = pu[k];
        dv[k] = pv[k];
      }
    }
    double n[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2],
                   du[0] * dv[1] - du[1] * dv[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0)
      c.normal = {static_cast<float>(n[0] / length), static_cast<float>(n[1] / length),
                  static_cast<float>(n[2] / length), 0};
  }
  emitVertex(c, {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                 static_cast<float>(p[3])});
  // Evaluated values reach the vertex but leave the current ones as they were.
  c.normal = saved;
}

void evalMesh2(Context& c, GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) {
  const float du = (c.gridU2 - c.gridU1) / static_cast<float>(c.gridUn);
  const float dv = (c.gridV2 - c.gridV1) / static_cast<float>(c.gridVn);
  auto u = [&](int i) { return i == c.gridUn ? c.gridU2 : c.gridU1 + i * du; };
  auto v = [&](int j) { return j == c.gridVn ? c.gridV2 : c.gridV1 + j * dv; };
  if (mode == GL_FILL) {
    for (int j = j1; j < j2; ++j) {
      beginPrimitive(c, GL_QUAD_STRIP);
      for (int i = i1; i <= i2; ++i) {
        evalCoord2(c, u(i), v(j));
        evalCoord2(c, u(i), v(j + 1));
      }
      endPrimitive(c);
    }
    return;
  }
  const GLenum strip = mode == GL_POINT ? GL_POINTS : GL_LINE_STRIP;
  for (int j = j1; j <= j2; ++j) {
    beginPrimitive(c, strip);
    for (int i = i1; i <= i2; ++i)
      evalCoord2(c, u(i), v(j));
    endPrimitive(c);
  }
  if (mode == GL_POINT)
    return;
  for (int i = i1; i <= i2; ++i) {
    beginPrimitive(c, GL_LINE_STRIP);
    for (int j = j1; j <= j2; ++j)
      evalCoord2(c, u(i), v(j));
    endPrimitive(c);
  }
}

} // namespace softgl
