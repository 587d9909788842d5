// The vertex stage: matrices, the transformation of a vertex to eye and clip
// coordinates, lighting, and generated texture coordinates.
#include "context.h"
#include "matrix_inverse.h"

#include <algorithm>
#include <cmath>

namespace softgl {

Vec4 Mat4::operator*(const Vec4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

DVec4 Mat4::operator*(const DVec4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Mat4 Mat4::operator*(const Mat4& b) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  return r;
}

Mat4 transposed(const Mat4& a) {
  Mat4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      t.m[c * 4 + r] = a.m[r * 4 + c];
  return t;
}

bool invert(const Mat4& a, Mat4& inverse) {
  return invertColumnMajor(a.m.data(), inverse.m.data());
}

std::vector<Mat4>& Context::stack() {
  switch (matrixMode) {
  case GL_PROJECTION: return projection;
  case GL_TEXTURE: return textureMatrix;
  default: return modelview;
  }
}

namespace {

float dot3(const Vec4& a, const Vec4& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec4 normalised(const Vec4& v) {
  const float length = std::sqrt(dot3(v, v));
  if (length == 0.0f)
    return v;
  return {v.x / length, v.y / length, v.z / length, 0};
}

float planeValue(const Vec4& plane, const Vec4& p) {
  return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w * p.w;
}

float clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

// Normals are transformed by the inverse transpose of the modelview matrix,
// which keeps them perpendicular to the surface under any non-singular
// transformation; GL rescales them to unit length only with GL_NORMALIZE.
Vec4 eyeNormalOf(Context& c, const Vec4& normal) {
  Mat4 inverse;
  if (!invert(c.modelview.back(), inverse))
    return normal;
  // n' = n M^-1, a row vector times the inverse.
  const auto& m = inverse.m;
  Vec4 n{normal.x * m[0] + normal.y * m[1] + normal.z * m[2],
         normal.x * m[4] + normal.y * m[5] + normal.z * m[6],
         normal.x * m[8] + normal.y * m[9] + normal.z * m[10], 0};
  if (c.normalize)
    n = normalised(n);
  return n;
}

// GL's lighting equation, evaluated at one vertex for one face:
//   emission + ambient(model) * ambient(material)
//   + for each light: attenuation * spot * (ambient + diffuse * max(N.L, 0)
//                                           + specular * max(N.H, 0)^shininess)
// with L the direction to the light and H the half-way vector between L and
// the direction to the eye (the z axis, unless the viewer is local).
Vec4 lightVertex(Context& c, const Vec4& eye, const Vec4& eyeNormal, int face, const Vec4&) {
  const Material& m = c.materials[face];
  const Vec4 n = face == 0 ? eyeNormal : Vec4{-eyeNormal.x, -eyeNormal.y, -eyeNormal.z, 0};
  float r = m.emission.x + c.lightModelAmbient.x * m.ambient.x;
  float g = m.emission.y + c.lightModelAmbient.y * m.ambient.y;
  float b = m.emission.z + c.lightModelAmbient.z * m.ambient.z;
  const Vec4 e = eye.w != 0 ? Vec4{eye.x / eye.w, eye.y / eye.w, eye.z / eye.w, 1} : eye;
  for (const Light& light : c.lights) {
    if (!light.enabled)
      continue;
    Vec4 toLight;
    float attenuation = 1.0f;
    if (light.position.w != 0.0f) {
      const Vec4 p{light.position.x / light.position.w, light.position.y / light.position.w,
                   light.position.z / light.position.w, 1};
      toLight = {p.x - e.x, p.y - e.y, p.z - e.z, 0};
      const float d = std::sqrt(dot3(toLight, toLight));
      attenuation = 1.0f / (light.constantAttenuation + light.linearAttenuation * d +
                            light.quadraticAttenuation * d * d);
      toLight = normalised(toLight);
    } else {
      toLight = normalised(light.position);
    }
    float spot = 1.0f;
    if (light.spotCutoff != 180.0f) {
      const float cosine =
          -dot3(toLight, normalised(light.spotDirection)); // angle from the spot's axis
      const float cutoff = std::cos(light.spotCutoff * 3.14159265358979f / 180.0f);
      spot = cosine < cutoff ? 0.0f : std::pow(std::max(cosine, 0.0f), light.spotExponent);
    }
    const float factor = attenuation * spot;
    if (factor == 0.0f)
      continue;
    r += factor * m.ambient.x * light.ambient.x;
    g += factor * m.ambient.y * light.ambient.y;
    b += factor * m.ambient.z * light.ambient.z;
    const float diffuse = dot3(n, toLight);
    if (diffuse <= 0.0f)
      continue;
    r += factor * diffuse * m.diffuse.x * light.diffuse.x;
    g += factor * diffuse * m.diffuse.y * light.diffuse.y;
    b += factor * diffuse * m.diffuse.z * light.diffuse.z;
    Vec4 toEye = c.localViewer ? normalised(Vec4{-e.x, -e.y, -e.z, 0}) : Vec4{0, 0, 1, 0};
    const Vec4 half =
        normalised(Vec4{toLight.x + toEye.x, toLight.y + toEye.y, toLight.z + toEye.z, 0});
    const float nh = dot3(n, half);
    if (nh > 0.0f) {
      const float s = factor * (m.shininess == 0.0f ? 1.0f : std::pow(nh, m.shininess));
      r += s * m.specular.x * light.specular.x;
      g += s * m.specular.y * light.specular.y;
      b += s * m.specular.z * light.specular.z;
    }
  }
  return {clamp01(r), clamp01(g), clamp01(b), clamp01(m.diffuse.w)};
}

// With GL_COLOR_MATERIAL the current colour stands in for one or two
// material properties; each glColor call copies it there.
void applyColourMaterial(Context& c) {
  if (!c.colourMaterial)
    return;
  for (int face = 0; face < 2; ++face) {
    if (c.colourMaterialFace == GL_FRONT && face == 1)
      continue;
    if (c.colourMaterialFace == GL_BACK && face == 0)
      continue;
    Material& m = c.materials[face];
    switch (c.colourMaterialMode) {
    case GL_AMBIENT: m.ambient = c.colour; break;
    case GL_DIFFUSE: m.diffuse = c.colour; break;
    case GL_SPECULAR: m.specular = c.colour; break;
    case GL_EMISSION: m.emission = c.colour; break;
    default:
      m.ambient = c.colour;
      m.diffuse = c.colour;
      break;
    }
  }
}

namespace {

// Object-linear coordinates come from the plane in object space and stay on
// the object; eye-linear ones from a plane fixed in eye space (stored
// through the inverse modelview matrix of the moment it was given).
Vec4 generatedTexCoord(const Context& c, const Vec4& object, const Vec4& eye) {
  Vec4 t = c.texCoord;
  float* coordinate[4] = {&t.x, &t.y, &t.z, &t.w};
  for (int i = 0; i < 4; ++i) {
    const TexGen& g = c.texGen[i];
    if (!g.enabled)
      continue;
    if (g.mode == GL_OBJECT_LINEAR)
      *coordinate[i] = planeValue(g.objectPlane, object);
    else if (g.mode == GL_EYE_LINEAR)
      *coordinate[i] = planeValue(g.eyePlane, eye);
  }
  return c.textureMatrix.back() * t;
}

} // namespace

ClipVertex transformVertex(Context& c, const Vec4& object) {
  ClipVertex v;
  const DVec4 eye = c.modelview.back() * DVec4{object.x, object.y, object.z, object.w};
  v.eye = {static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z),
           static_cast<float>(eye.w)};
  v.clip = c.projection.back() * eye;
  v.edge = c.edgeFlag;
  if (c.lighting) {
    const Vec4 n = eyeNormalOf(c, c.normal);
    v.front = lightVertex(c, v.eye, n, 0, c.colour);
    v.back = c.twoSide ? lightVertex(c, v.eye, n, 1, c.colour) : v.front;
  } else {
    v.front = v.back = c.colour;
  }
  v.tex = generatedTexCoord(c, object, v.eye);
  return v;
}

void emitVertex(Context& c, const Vec4& object) {
  if (!c.insideBegin)
    return;
  c.vertices.push_back(transformVertex(c, object));
}

namespace {

float component(const ClientArray& a, const std::uint8_t* base, int i) {
  switch (a.type) {
  case GL_FLOAT: return reinterpret_cast<const float*>(base)[i];
  case GL_DOUBLE: return static_cast<float>(reinterpret_cast<const double*>(base)[i]);
  case GL_INT: return static_cast<float>(reinterpret_cast<const GLint*>(base)[i]);
  case GL_SHORT: return static_cast<float>(reinterpret_cast<const GLshort*>(base)[i]);
  case GL_UNSIGNED_BYTE: return reinterpret_cast<const GLubyte*>(base)[i] / 255.0f;
  default: return 0.0f;
  }
}

int typeSize(GLenum type) {
  switch (type) {
  case GL_DOUBLE: return 8;
  case GL_SHORT: return 2;
  case GL_UNSIGNED_BYTE: return 1;
  default: return 4;
  }
}

Vec4 fetch(const ClientArray& a, GLint i, Vec4 fallback) {
  const int stride = a.stride != 0 ? a.stride : a.size * typeSize(a.type);
  const auto* base = static_cast<const std::uint8_t*>(a.pointer) + static_cast<long>(stride) * i;
  float* out[4] = {&fallback.x, &fallback.y, &fallback.z, &fallback.w};
  for (int k = 0; k < a.size && k < 4; ++k)
    *out[k] = component(a, base, k);
  return fallback;
}

} // namespace

// glArrayElement: the enabled arrays' entries become the current attributes,
// then the vertex array's entry is sent as glVertex would send it.
void arrayElement(Context& c, GLint i) {
  if (c.colourArray.enabled && c.colourArray.pointer) {
    c.colour = fetch(c.colourArray, i, Vec4{0, 0, 0, 1});
    applyColourMaterial(c);
  }
  if (c.normalArray.enabled && c.normalArray.pointer) {
    ClientArray normals = c.normalArray;
    normals.size = 3;
    c.normal = fetch(normals, i, Vec4{0, 0, 0, 0});
  }
  if (c.texCoordArray.enabled && c.texCoordArray.pointer)
    c.texCoord = fetch(c.texCoordArray, i, Vec4{0, 0, 0, 1});
  if (c.vertexArray.enabled && c.vertexArray.pointer)
    emitVertex(c, fetch(c.vertexArray, i, Vec4{0, 0, 0, 1}));
}

bool clipPointInside(const Context& c, const ClipVertex& v) {
  const DVec4& p = v.clip;
  if (p.x < -p.w || p.x > p.w || p.y < -p.w || p.y > p.w || p.z < -p.w || p.z > p.w)
    return false;
  for (int i = 0; i < 6; ++i)
    if (c.clipPlaneEnabled[i] && planeValue(c.clipPlanes[i], v.eye) < 0.0f)
      return false;
  return true;
}

} // namespace softgl
