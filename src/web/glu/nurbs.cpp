// GLU NURBS surfaces, tessellated on a regular grid of the parameter domain.
//
// A NURBS surface is a tensor product of B-spline bases over two knot
// vectors, its control points weighted (homogeneous), so that it can hold
// exact conics. The renderer evaluates the surface and its derivatives with
// de Boor's recursion at a grid of parameters, GLU_U_STEP and GLU_V_STEP
// samples per unit of parameter (GLU_DOMAIN_DISTANCE sampling), and sends the
// grid as quad strips with normals (GLU_FILL) or as the outlines of its
// cells (GLU_OUTLINE_POLYGON, GLU_OUTLINE_PATCH).
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Turns a NURBS surface into immediate-mode GL calls, in two passes: every grid point is computed
// first, then the grid is drawn. The renderer object only carries settings between calls, so
// properties have to be set before gluNurbsSurface, which reads the steps and the display mode as
// they stand at that moment. For each grid point it calls the basis routine once per direction,
// blends the control points with the results and derives position and normal together. Nothing
// computed for one surface is kept for the next.
struct GLUnurbs {
  float uStep = 100, vStep = 100;
  GLenum displayMode = GLU_FILL;
  GLenum samplingMethod = GLU_DOMAIN_DISTANCE;
  bool inSurface = false;
};

namespace {

// The B-spline basis functions of `order` at t and their first derivatives
// (the recursion of Cox and de Boor); returns the span, the first of the
// order-many functions that are not zero.
int basis(const std::vector<float>& knots, int order, double t, std::vector<double>& n,
          std::vector<double>& dn) {
  // Order 4 with 8 knots gives 4 control points. The search for the span stops at count - 1, so a
  // t at the very end of the domain still falls in the last span: with order 3 and knots 0 0 0 1 2
  // 2 2, both t = 1 and t = 2 give span 3.
  const int count = static_cast<int>(knots.size()) - order; // control points
  int span = order - 1;
  while (span < count - 1 && t >= knots[static_cast<std::size_t>(span + 1)])
    ++span;
  std::vector<double> left(static_cast<std::size_t>(order)), right(left);
  // Column j holds the functions of degree j, row r the r-th that is not zero. All columns are
  // kept because the derivatives need the one of degree p - 1 as well as the last.
  std::vector<std::vector<double>> table(static_cast<std::size_t>(order),
                                         std::vector<double>(static_cast<std::size_t>(order)));
  table[0][0] = 1;
  for (int j = 1; j < order; ++j) {
    left[static_cast<std::size_t>(j)] = t - knots[static_cast<std::size_t>(span + 1 - j)];
    right[static_cast<std::size_t>(j)] = knots[static_cast<std::size_t>(span + j)] - t;
    double saved = 0;
    for (int r = 0; r < j; ++r) {
      // The denominator is a difference of two knots. Repeated knots can make it zero, and the
      // term then counts as 0 instead of dividing by zero.
      const double denominator =
          right[static_cast<std::size_t>(r + 1)] + left[static_cast<std::size_t>(j - r)];
      const double temp =
          denominator != 0
              ? table[static_cast<std::size_t>(r)][static_cast<std::size_t>(j - 1)] / denominator
              : 0;
      table[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)] =
          saved + right[static_cast<std::size_t>(r + 1)] * temp;
      saved = left[static_cast<std::size_t>(j - r)] * temp;
    }
    table[static_cast<std::size_t>(j)][static_cast<std::size_t>(j)] = saved;
  }
  n.assign(static_cast<std::size_t>(order), 0);
  dn.assign(static_cast<std::size_t>(order), 0);
  for (int r = 0; r < order; ++r)
    n[static_cast<std::size_t>(r)] =
        table[static_cast<std::size_t>(r)][static_cast<std::size_t>(order - 1)];
  // Derivative: (p / (u[i+p] - u[i])) N(i, p-1) - (p / (u[i+p+1] - u[i+1])) N(i+1, p-1).
  const int p = order - 1;
  if (p > 0) {
    // For order 2, knots 0 0 1 1 and t = 0.25 the values are 0.75 and 0.25 and the derivatives -1
    // and 1. The first and last function each have only one neighbour of lower degree, so the
    // absent one is taken as 0.
    for (int r = 0; r < order; ++r) {
      const int i = span - p + r;
      double d = 0;
      const double lower =
          r > 0 ? table[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(p - 1)] : 0;
      const double upper =
          r < p ? table[static_cast<std::size_t>(r)][static_cast<std::size_t>(p - 1)] : 0;
      const double a = knots[static_cast<std::size_t>(i + p)] - knots[static_cast<std::size_t>(i)];
      const double b =
          knots[static_cast<std::size_t>(i + p + 1)] - knots[static_cast<std::size_t>(i + 1)];
      if (a != 0)
        d += p * lower / a;
      if (b != 0)
        d -= p * upper / b;
      dn[static_cast<std::size_t>(r)] = d;
    }
  }
  // This is also the index of the first control point that n[0] and dn[0] apply to.
  return span - p;
}

// A point already divided by its weight, with a unit normal, or a zero one where the surface has
// no usable tangents.
struct SurfacePoint {
  double p[3];
  double n[3];
};

} // namespace

extern "C" {

// Returns null when memory runs out, rather than throwing through a C interface. The caller owns
// the object and gives it back to gluDeleteNurbsRenderer.
GLUnurbs* gluNewNurbsRenderer() {
  return new (std::nothrow) GLUnurbs;
}

void gluDeleteNurbsRenderer(GLUnurbs* nurbs) {
  delete nurbs;
}

// Enumerants arrive as floats too, and survive the trip because whole numbers below 2^24 are exact
// in a float. Unknown properties are ignored.
void gluNurbsProperty(GLUnurbs* nurbs, GLenum property, GLfloat value) {
  if (!nurbs)
    return;
  switch (property) {
  case GLU_U_STEP: nurbs->uStep = value; break;
  case GLU_V_STEP: nurbs->vStep = value; break;
  case GLU_DISPLAY_MODE: nurbs->displayMode = static_cast<GLenum>(value); break;
  case GLU_SAMPLING_METHOD: nurbs->samplingMethod = static_cast<GLenum>(value); break;
  default: break;
  }
}

void gluBeginSurface(GLUnurbs* nurbs) {
  if (nurbs)
    nurbs->inSurface = true;
}

void gluEndSurface(GLUnurbs* nurbs) {
  if (nurbs)
    nurbs->inSurface = false;
}

void gluNurbsSurface(GLUnurbs* nurbs, GLint sKnotCount, GLfloat* sKnots, GLint tKnotCount,
                     GLfloat* tKnots, GLint sStride, GLint tStride, GLfloat* control, GLint sOrder,
                     GLint tOrder, GLenum type) {
  if (!nurbs || !sKnots || !tKnots || !control || sOrder < 1 || tOrder < 1)
    return;
  const int components = type == GL_MAP2_VERTEX_4 ? 4 : 3;
  const std::vector<float> su(sKnots, sKnots + sKnotCount), tv(tKnots, tKnots + tKnotCount);
  // The surface is defined only where a full set of sOrder functions overlaps, so the domain
  // leaves out the outer knots: order 4 with 8 knots runs from knot 3 to knot 4.
  const double s0 = su[static_cast<std::size_t>(sOrder - 1)],
               s1 = su[static_cast<std::size_t>(sKnotCount - sOrder)];
  const double t0 = tv[static_cast<std::size_t>(tOrder - 1)],
               t1 = tv[static_cast<std::size_t>(tKnotCount - tOrder)];
  // At 100 steps per unit a domain of length 2 gets 200 cells and 201 samples. The minimum of one
  // cell keeps the later division by sn from being by zero.
  const int sn = std::max(1, static_cast<int>(std::ceil(nurbs->uStep * (s1 - s0))));
  const int tn = std::max(1, static_cast<int>(std::ceil(nurbs->vStep * (t1 - t0))));

  auto evaluate = [&](double s, double t) {
    std::vector<double> ns, dns, nt, dnt;
    // The clamp catches a parameter that rounding has pushed just past the end of the domain.
    const int is = basis(su, sOrder, std::min(s, s1), ns, dns);
    const int it = basis(tv, tOrder, std::min(t, t1), nt, dnt);
    double p[4] = {}, ps[4] = {}, pt[4] = {};
    for (int b = 0; b < tOrder; ++b)
      for (int a = 0; a < sOrder; ++a) {
        // Strides count floats, not bytes.
        const float* q = control + (it + b) * tStride + (is + a) * sStride;
        const double w = ns[static_cast<std::size_t>(a)] * nt[static_cast<std::size_t>(b)];
        const double ws = dns[static_cast<std::size_t>(a)] * nt[static_cast<std::size_t>(b)];
        const double wt = ns[static_cast<std::size_t>(a)] * dnt[static_cast<std::size_t>(b)];
        for (int k = 0; k < 4; ++k) {
          // Control points without a weight get weight 1. Weighted ones must come already
          // multiplied by it, as (wx, wy, wz, w), since nothing here multiplies them.
          const double v = k < components ? q[k] : 1.0;
          p[k] += w * v;
          ps[k] += ws * v;
          pt[k] += wt * v;
        }
      }
    SurfacePoint out{};
    double du[3], dv[3];
    for (int k = 0; k < 3; ++k) {
      out.p[k] = p[k] / p[3];
      // The quotient rule: the weight varies over the surface too, so dividing ps by the weight
      // alone would give a wrong tangent.
      du[k] = (ps[k] * p[3] - p[k] * ps[3]) / (p[3] * p[3]);
      dv[k] = (pt[k] * p[3] - p[k] * pt[3]) / (p[3] * p[3]);
    }
    out.n[0] = du[1] * dv[2] - du[2] * dv[1];
    out.n[1] = du[2] * dv[0] - du[0] * dv[2];
    out.n[2] = du[0] * dv[1] - du[1] * dv[0];
    const double l = std::sqrt(out.n[0] * out.n[0] + out.n[1] * out.n[1] + out.n[2] * out.n[2]);
    // Where the tangents are parallel or vanish, as on an edge collapsed to a point, the normal
    // stays zero.
    if (l > 0)
      for (double& c : out.n)
        c /= l;
    return out;
  };

  std::vector<SurfacePoint> grid(static_cast<std::size_t>((sn + 1) * (tn + 1)));
  for (int j = 0; j <= tn; ++j)
    for (int i = 0; i <= sn; ++i)
      grid[static_cast<std::size_t>(j * (sn + 1) + i)] =
          evaluate(s0 + (s1 - s0) * i / sn, t0 + (t1 - t0) * j / tn);
  auto vertex = [&](int i, int j) {
    const SurfacePoint& q = grid[static_cast<std::size_t>(j * (sn + 1) + i)];
    glNormal3d(q.n[0], q.n[1], q.n[2]);
    glVertex3d(q.p[0], q.p[1], q.p[2]);
  };
  if (nurbs->displayMode == GLU_FILL) {
    for (int j = 0; j < tn; ++j) {
      glBegin(GL_QUAD_STRIP);
      for (int i = 0; i <= sn; ++i) {
        // The row j + 1 goes first so that each quad runs counterclockwise in (s, t), which agrees
        // with the normal, the s tangent crossed with the t tangent.
        vertex(i, j + 1);
        vertex(i, j);
      }
      glEnd();
    }
    return;
  }
  // Every mode other than GLU_FILL ends here: lines along s, then along t, so a border shared by
  // two cells is drawn once.
  for (int j = 0; j <= tn; ++j) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= sn; ++i)
      vertex(i, j);
    glEnd();
  }
  for (int i = 0; i <= sn; ++i) {
    glBegin(GL_LINE_STRIP);
    for (int j = 0; j <= tn; ++j)
      vertex(i, j);
    glEnd();
  }
}

} // extern "C"
