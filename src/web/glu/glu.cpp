// The OpenGL utility library, as the browser tour needs it: viewing matrices,
// unprojection, error strings, mipmap chains, quadrics and NURBS surfaces.
// Everything here is built from plain gl* calls, which is what GLU is: it
// holds no rendering state of its own beyond its quadric and NURBS objects.
#include "gl/matrix_inverse.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

// Column-major 4 x 4 products and inverse in double precision.
void multiply(const double a[16], const double b[16], double r[16]) {
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = sum;
    }
}

} // namespace

extern "C" {

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
  glOrtho(left, right, bottom, top, -1.0, 1.0);
}

// A symmetric frustum: the near plane's half height is zNear tan(fovy / 2).
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  const double radians = fovy / 2 * pi / 180;
  const double deltaZ = zFar - zNear;
  const double sine = std::sin(radians);
  if (deltaZ == 0 || sine == 0 || aspect == 0)
    return;
  const double cotangent = std::cos(radians) / sine;
  double m[16] = {};
  m[0] = cotangent / aspect;
  m[5] = cotangent;
  m[10] = -(zFar + zNear) / deltaZ;
  m[11] = -1;
  m[14] = -2 * zNear * zFar / deltaZ;
  glMultMatrixd(m);
}

// The eye at `eye` looking at `centre`, `up` tilted to be perpendicular to
// the line of sight: the rows of the rotation are side, up and -forward.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
  float f[3] = {static_cast<float>(centreX - eyeX), static_cast<float>(centreY - eyeY),
                static_cast<float>(centreZ - eyeZ)};
  const float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
  auto normalise = [](float v[3]) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l != 0) {
      v[0] /= l;
      v[1] /= l;
      v[2] /= l;
    }
  };
  auto cross = [](const float a[3], const float b[3], float r[3]) {
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
  };
  normalise(f);
  float s[3], u[3];
  cross(f, up, s);
  normalise(s);
  cross(s, f, u);
  GLfloat m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
  glMultMatrixf(m);
  glTranslated(-eyeX, -eyeY, -eyeZ);
}

// The window point mapped back through the viewport, the projection and the
// modelview matrix: the inverse of their product applied to normalised
// device coordinates.
GLint gluUnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble model[16],
                   const GLdouble proj[16], const GLint view[4], GLdouble* objX, GLdouble* objY,
                   GLdouble* objZ) {
  double product[16], inverse[16];
  multiply(proj, model, product);
  if (!softgl::invertColumnMajor(product, inverse))
    return GL_FALSE;
  const double in[4] = {(winX - view[0]) / view[2] * 2 - 1, (winY - view[1]) / view[3] * 2 - 1,
                        winZ * 2 - 1, 1};
  double out[4];
  for (int r = 0; r < 4; ++r)
    out[r] = inverse[r] * in[0] + inverse[4 + r] * in[1] + inverse[8 + r] * in[2] +
             inverse[12 + r] * in[3];
  if (out[3] == 0)
    return GL_FALSE;
  *objX = out[0] / out[3];
  *objY = out[1] / out[3];
  *objZ = out[2] / out[3];
  return GL_TRUE;
}

GLint gluProject(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble model[16],
                 const GLdouble proj[16], const GLint view[4], GLdouble* winX, GLdouble* winY,
                 GLdouble* winZ) {
  double eye[4], clip[4];
  const double in[4] = {objX, objY, objZ, 1};
  for (int r = 0; r < 4; ++r)
    eye[r] = model[r] * in[0] + model[4 + r] * in[1] + model[8 + r] * in[2] + model[12 + r];
  for (int r = 0; r < 4; ++r)
    clip[r] =
        proj[r] * eye[0] + proj[4 + r] * eye[1] + proj[8 + r] * eye[2] + proj[12 + r] * eye[3];
  if (clip[3] == 0)
    return GL_FALSE;
  *winX = view[0] + (clip[0] / clip[3] + 1) * view[2] / 2;
  *winY = view[1] + (clip[1] / clip[3] + 1) * view[3] / 2;
  *winZ = (clip[2] / clip[3] + 1) / 2;
  return GL_TRUE;
}

const GLubyte* gluErrorString(GLenum error) {
  const char* text = nullptr;
  switch (error) {
  case GL_NO_ERROR: text = "no error"; break;
  case GL_INVALID_ENUM: text = "invalid enumerant"; break;
  case GL_INVALID_VALUE: text = "invalid value"; break;
  case GL_INVALID_OPERATION: text = "invalid operation"; break;
  case GL_STACK_OVERFLOW: text = "stack overflow"; break;
  case GL_STACK_UNDERFLOW: text = "stack underflow"; break;
  case GL_OUT_OF_MEMORY: text = "out of memory"; break;
  case GLU_INVALID_ENUM: text = "invalid enumerant"; break;
  case GLU_INVALID_VALUE: text = "invalid value"; break;
  case GLU_OUT_OF_MEMORY: text = "out of memory"; break;
  case GLU_INVALID_OPERATION: text = "invalid operation"; break;
  default: break;
  }
  return reinterpret_cast<const GLubyte*>(text);
}

const GLubyte* gluGetString(GLenum name) {
  return reinterpret_cast<const GLubyte*>(name == GLU_VERSION ? "1.3" : "");
}

// A mipmap chain from one image: each level is the one before halved, every
// texel the average of the 2 x 2 block it replaces (a 1-wide or 1-high level
// averages pairs). An image whose sides are not powers of two is first
// scaled down to the nearest powers below them.
GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* data) {
  if (width < 1 || height < 1 || type != GL_UNSIGNED_BYTE || !data)
    return GLU_INVALID_VALUE;
  int channels = 1;
  switch (format) {
  case GL_RGB: channels = 3; break;
  case GL_RGBA: channels = 4; break;
  case GL_LUMINANCE_ALPHA: channels = 2; break;
  default: channels = 1; break;
  }
  GLint alignment = 4, rowLength = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  const int rowPixels = rowLength > 0 ? rowLength : width;
  const int stride = (rowPixels * channels + alignment - 1) / alignment * alignment;
  int w = 1, h = 1;
  while (w * 2 <= width)
    w *= 2;
  while (h * 2 <= height)
    h *= 2;
  std::vector<std::uint8_t> level(static_cast<std::size_t>(w) * h * channels);
  const auto* source = static_cast<const std::uint8_t*>(data);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = x * width / w, sy = y * height / h;
      for (int k = 0; k < channels; ++k)
        level[(static_cast<std::size_t>(y) * w + x) * channels + k] =
            source[static_cast<std::size_t>(sy) * stride + sx * channels + k];
    }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (GLint n = 0;; ++n) {
    glTexImage2D(target, n, internalFormat, w, h, 0, format, type, level.data());
    if (w == 1 && h == 1)
      break;
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<std::uint8_t> next(static_cast<std::size_t>(nw) * nh * channels);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int k = 0; k < channels; ++k) {
          const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
          const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
          auto at = [&](int px, int py) {
            return level[(static_cast<std::size_t>(py) * w + px) * channels + k];
          };
          const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          next[(static_cast<std::size_t>(y) * nw + x) * channels + k] =
              static_cast<std::uint8_t>((sum + 2) / 4);
        }
    level.swap(next);
    w = nw;
    h = nh;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  return 0;
}

} // extern "C"
