// GLU quadrics: spheres, cylinders (cones when the radii differ), disks and
// partial disks, cut into slices around the z axis and stacks (or loops)
// along it, and drawn filled, as lines, as a silhouette or as points, with
// no normals, one normal a face (flat) or one a vertex (smooth).
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <new>

struct GLUquadric {
  GLenum drawStyle = GLU_FILL;
  GLenum normals = GLU_SMOOTH;
  GLenum orientation = GLU_OUTSIDE;
  bool textureCoords = false;
  void (*errorCallback)(GLenum) = nullptr;
};

namespace {

constexpr double pi = 3.14159265358979323846;

void normal(const GLUquadric* q, double x, double y, double z) {
  if (q->normals == GLU_NONE)
    return;
  const double sign = q->orientation == GLU_INSIDE ? -1.0 : 1.0;
  glNormal3d(sign * x, sign * y, sign * z);
}

void reportError(const GLUquadric* q, GLenum error) {
  if (q->errorCallback)
    q->errorCallback(error);
}

} // namespace

extern "C" {

GLUquadric* gluNewQuadric() {
  return new (std::nothrow) GLUquadric;
}

void gluDeleteQuadric(GLUquadric* q) {
  delete q;
}

void gluQuadricDrawStyle(GLUquadric* q, GLenum style) {
  if (q)
    q->drawStyle = style;
}

void gluQuadricNormals(GLUquadric* q, GLenum normals) {
  if (q)
    q->normals = normals;
}

void gluQuadricOrientation(GLUquadric* q, GLenum orientation) {
  if (q)
    q->orientation = orientation;
}

void gluQuadricTexture(GLUquadric* q, GLboolean on) {
  if (q)
    q->textureCoords = on != GL_FALSE;
}

void gluQuadricCallback(GLUquadric* q, GLenum which, _GLUfuncptr callback) {
  if (q && which == GLU_ERROR)
    q->errorCallback = reinterpret_cast<void (*)(GLenum)>(callback);
}

// The side of a cylinder: vertex (r sin a, r cos a, z), its radius running
// linearly from `base` at z = 0 to `top` at z = height. The side's normal
// leans by the slope of the radius.
void gluCylinder(GLUquadric* q, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks) {
  if (!q)
    return;
  if (slices < 2 || stacks < 1 || base < 0 || top < 0 || height < 0) {
    reportError(q, GLU_INVALID_VALUE);
    return;
  }
  const double lean = (base - top) / height;
  const double scale = 1.0 / std::sqrt(1.0 + lean * lean);
  auto angle = [slices](int i) { return 2 * pi * (i == slices ? 0 : i) / slices; };
  auto radius = [&](int j) { return base + (top - base) * j / stacks; };
  if (q->drawStyle == GLU_FILL) {
    for (int j = 0; j < stacks; ++j) {
      const double z0 = height * j / stacks, z1 = height * (j + 1) / stacks;
      glBegin(GL_QUAD_STRIP);
      for (int i = 0; i <= slices; ++i) {
        double a = angle(i);
        if (q->normals == GLU_FLAT && i > 0) {
          // One normal a face: the one of the face's middle, given with the
          // face's last vertex pair (flat shading takes the last vertex).
          const double m = 2 * pi * (i - 0.5) / slices;
          normal(q, std::sin(m) * scale, std::cos(m) * scale, lean * scale);
        } else if (q->normals == GLU_SMOOTH) {
          normal(q, std::sin(a) * scale, std::cos(a) * scale, lean * scale);
        }
        glVertex3d(radius(j) * std::sin(a), radius(j) * std::cos(a), z0);
        glVertex3d(radius(j + 1) * std::sin(a), radius(j + 1) * std::cos(a), z1);
      }
      glEnd();
    }
    return;
  }
  if (q->drawStyle == GLU_POINT) {
    glBegin(GL_POINTS);
    for (int j = 0; j <= stacks; ++j)
      for (int i = 0; i < slices; ++i) {
        const double a = angle(i);
        normal(q, std::sin(a) * scale, std::cos(a) * scale, lean * scale);
        glVertex3d(radius(j) * std::sin(a), radius(j) * std::cos(a), height * j / stacks);
      }
    glEnd();
    return;
  }
  // Lines: the circles of every stack (only the two ends for a silhouette)
  // and the lines along the side.
  for (int j = 0; j <= stacks; ++j) {
    if (q->drawStyle == GLU_SILHOUETTE && j != 0 && j != stacks)
      continue;
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < slices; ++i) {
      const double a = angle(i);
      normal(q, std::sin(a) * scale, std::cos(a) * scale, lean * scale);
      glVertex3d(radius(j) * std::sin(a), radius(j) * std::cos(a), height * j / stacks);
    }
    glEnd();
  }
  for (int i = 0; i < slices; ++i) {
    const double a = angle(i);
    glBegin(GL_LINE_STRIP);
    for (int j = 0; j <= stacks; ++j) {
      normal(q, std::sin(a) * scale, std::cos(a) * scale, lean * scale);
      glVertex3d(radius(j) * std::sin(a), radius(j) * std::cos(a), height * j / stacks);
    }
    glEnd();
  }
}

// A sphere as stacks from the north pole (+z) to the south pole, each a
// band of slices; the smooth normal of a vertex is its own direction.
void gluSphere(GLUquadric* q, GLdouble radius, GLint slices, GLint stacks) {
  if (!q)
    return;
  if (slices < 2 || stacks < 1 || radius < 0) {
    reportError(q, GLU_INVALID_VALUE);
    return;
  }
  auto point = [&](int i, int j, double& x, double& y, double& z) {
    const double theta = 2 * pi * (i == slices ? 0 : i) / slices;
    const double phi = pi * j / stacks;
    x = std::sin(theta) * std::sin(phi);
    y = std::cos(theta) * std::sin(phi);
    z = std::cos(phi);
  };
  if (q->drawStyle == GLU_FILL) {
    for (int j = 0; j < stacks; ++j) {
      glBegin(GL_QUAD_STRIP);
      for (int i = 0; i <= slices; ++i) {
        double x, y, z;
        if (q->normals == GLU_FLAT && i > 0) {
          const double theta = 2 * pi * (i - 0.5) / slices, phi = pi * (j + 0.5) / stacks;
          normal(q, std::sin(theta) * std::sin(phi), std::cos(theta) * std::sin(phi),
                 std::cos(phi));
        }
        point(i, j, x, y, z);
        if (q->normals == GLU_SMOOTH)
          normal(q, x, y, z);
        glVertex3d(x * radius, y * radius, z * radius);
        point(i, j + 1, x, y, z);
        if (q->normals == GLU_SMOOTH)
          normal(q, x, y, z);
        glVertex3d(x * radius, y * radius, z * radius);
      }
      glEnd();
    }
    return;
  }
  if (q->drawStyle == GLU_POINT) {
    glBegin(GL_POINTS);
    for (int j = 0; j <= stacks; ++j)
      for (int i = 0; i < slices; ++i) {
        double x, y, z;
        point(i, j, x, y, z);
        normal(q, x, y, z);
        glVertex3d(x * radius, y * radius, z * radius);
      }
    glEnd();
    return;
  }
  // Lines: the circles of latitude, then the meridians.
  for (int j = 1; j < stacks; ++j) {
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < slices; ++i) {
      double x, y, z;
      point(i, j, x, y, z);
      normal(q, x, y, z);
      glVertex3d(x * radius, y * radius, z * radius);
    }
    glEnd();
  }
  for (int i = 0; i < slices; ++i) {
    glBegin(GL_LINE_STRIP);
    for (int j = 0; j <= stacks; ++j) {
      double x, y, z;
      point(i, j, x, y, z);
      normal(q, x, y, z);
      glVertex3d(x * radius, y * radius, z * radius);
    }
    glEnd();
  }
}

// A flat ring in the z = 0 plane from `inner` to `outer`, `sweep` degrees
// from `start` (measured clockwise from +y, as GLU measures it), cut into
// slices and loops.
void gluPartialDisk(GLUquadric* q, GLdouble inner, GLdouble outer, GLint slices, GLint loops,
                    GLdouble start, GLdouble sweep) {
  if (!q)
    return;
  if (slices < 2 || loops < 1 || outer <= 0 || inner < 0 || inner > outer) {
    reportError(q, GLU_INVALID_VALUE);
    return;
  }
  if (sweep < -360)
    sweep = -360;
  if (sweep > 360)
    sweep = 360;
  const bool full = std::fabs(sweep) >= 360;
  auto angle = [&](int i) {
    if (full && i == slices)
      i = 0;
    return (start + sweep * i / slices) * pi / 180;
  };
  auto radius = [&](int j) { return inner + (outer - inner) * j / loops; };
  normal(q, 0, 0, 1);
  if (q->drawStyle == GLU_FILL) {
    for (int j = 0; j < loops; ++j) {
      glBegin(GL_QUAD_STRIP);
      for (int i = 0; i <= slices; ++i) {
        const double a = angle(i);
        glVertex2d(radius(j + 1) * std::sin(a), radius(j + 1) * std::cos(a));
        glVertex2d(radius(j) * std::sin(a), radius(j) * std::cos(a));
      }
      glEnd();
    }
    return;
  }
  if (q->drawStyle == GLU_POINT) {
    glBegin(GL_POINTS);
    for (int j = 0; j <= loops; ++j)
      for (int i = 0; i <= slices; ++i) {
        const double a = angle(i);
        glVertex2d(radius(j) * std::sin(a), radius(j) * std::cos(a));
      }
    glEnd();
    return;
  }
  const bool silhouette = q->drawStyle == GLU_SILHOUETTE;
  // The arcs: every loop for lines, only the inner and outer edge for a
  // silhouette (an inner edge of radius 0 is a point, and is left out).
  for (int j = 0; j <= loops; ++j) {
    if (silhouette && j != 0 && j != loops)
      continue;
    if (radius(j) == 0)
      continue;
    glBegin(full ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (int i = 0; i < (full ? slices : slices + 1); ++i) {
      const double a = angle(i);
      glVertex2d(radius(j) * std::sin(a), radius(j) * std::cos(a));
    }
    glEnd();
  }
  // The spokes: every one for lines, the two straight edges of a partial
  // disk for a silhouette.
  for (int i = 0; i <= (full ? slices - 1 : slices); ++i) {
    if (silhouette && (full || (i != 0 && i != slices)))
      continue;
    const double a = angle(i);
    glBegin(GL_LINE_STRIP);
    for (int j = 0; j <= loops; ++j)
      glVertex2d(radius(j) * std::sin(a), radius(j) * std::cos(a));
    glEnd();
  }
}

void gluDisk(GLUquadric* q, GLdouble inner, GLdouble outer, GLint slices, GLint loops) {
  gluPartialDisk(q, inner, outer, slices, loops, 0.0, 360.0);
}

} // extern "C"
