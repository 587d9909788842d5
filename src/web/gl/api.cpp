// The gl* entry points, and display lists.
//
// Most calls can be compiled into a display list: between glNewList and
// glEndList they are recorded, with copies of any arrays they point to,
// instead of (GL_COMPILE) or as well as (GL_COMPILE_AND_EXECUTE) being
// carried out; glCallList replays the record. Calls that query state, make
// names or change client state (pixel storage, vertex arrays) are never
// compiled: they act at once. Vertex arrays drawn into a list are read while
// it is compiled, so the list keeps the vertices, not the pointers.
#include "context.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace softgl {

namespace {
// The context that ctx() hands to the entry points. It is a borrowed pointer, null until
// makeCurrent is called, and nothing here deletes it, so whoever owns the context must keep it
// alive while it is current.
Context* active = nullptr;
} // namespace

Context* currentContext() {
  return active;
}

// Just swaps the pointer: nothing is flushed or copied from the old context. Passing null sends
// later calls back to the fallback context in ctx().
void makeCurrent(Context* context) {
  active = context;
}

} // namespace softgl

using softgl::Context;
using softgl::Mat4;
using softgl::Vec4;

namespace {

// The context, or a context that nothing ever shows: calls made before a
// window exists act on it and change nothing that matters.
Context& ctx() {
  // Built on the first call and kept for the rest of the process. State set on it is not carried
  // over to a context that becomes current later.
  static Context nowhere;
  Context* c = softgl::currentContext();
  return c ? *c : nowhere;
}

// The depth test matters because replayed commands re-enter the same gl* functions. With
// GL_COMPILE_AND_EXECUTE, glCallList(5) records one command and then runs list 5 at depth 1;
// without the test, everything inside list 5 would be recorded a second time beside that command.
bool recording(const Context& c) {
  return c.compilingList != 0 && c.listDepth == 0;
}

// Records the call when a list is being compiled; returns from the entry
// point unless the list is also executed as it is compiled.
#define LISTED(call)                                                                               \
  do {                                                                                             \
    Context& rc = ctx();                                                                           \
    if (recording(rc)) {                                                                           \
      rc.compiled.push_back([=] { call; });                                                        \
      if (rc.compileMode == GL_COMPILE)                                                            \
        return;                                                                                    \
    }                                                                                              \
  } while (false)

using Vec4Array = std::array<float, 4>;

// Takes the caller's values by copy so that a recorded command does not depend on the caller's
// memory. `n` must be at most 4; components not read stay 0, so a single spot cutoff of 45 becomes
// {45, 0, 0, 0}. A null pointer gives four zeros.
Vec4Array copy4(const GLfloat* p, int n) {
  Vec4Array a{0, 0, 0, 0};
  if (p)
    std::copy_n(p, n, a.begin());
  return a;
}

Vec4 vec(const Vec4Array& a) {
  return {a[0], a[1], a[2], a[3]};
}

// Multiplies on the right, so the matrix given last acts on a vertex first: a translate followed
// by a scale scales the vertex and then moves it.
void multiply(const Mat4& m) {
  Context& c = ctx();
  c.current() = c.current() * m;
}

// The colour is stored before applyColourMaterial is called, because that function is handed
// nothing but the context.
void setColour(float r, float g, float b, float a) {
  Context& c = ctx();
  c.colour = {r, g, b, a};
  softgl::applyColourMaterial(c);
}

// Maps 0..255 onto 0..1: 0 gives 0, 255 gives exactly 1 and 51 gives 0.2.
float ub(GLubyte v) {
  return v / 255.0f;
}

// Tells the callers of copy4 how many floats they may read through the caller's pointer. One table
// serves lights, materials, fog and texturing. A name not listed counts as one value, which keeps
// the scalar entry points, which pass the address of a single float, from reading past it for
// scalar parameters.
int paramCount(GLenum pname) {
  switch (pname) {
  case GL_AMBIENT:
  case GL_DIFFUSE:
  case GL_SPECULAR:
  case GL_EMISSION:
  case GL_POSITION:
  case GL_AMBIENT_AND_DIFFUSE:
  case GL_LIGHT_MODEL_AMBIENT:
  case GL_FOG_COLOR:
  case GL_TEXTURE_ENV_COLOR:
  case GL_OBJECT_PLANE:
  case GL_EYE_PLANE: return 4;
  case GL_SPOT_DIRECTION: return 3;
  default: return 1;
  }
}

void material(GLenum face, GLenum pname, const Vec4Array& p) {
  Context& c = ctx();
  // Index 0 is the front material and 1 the back. GL_FRONT skips the second pass and GL_BACK the
  // first, while GL_FRONT_AND_BACK skips neither and sets both.
  for (int f = 0; f < 2; ++f) {
    if ((face == GL_FRONT && f == 1) || (face == GL_BACK && f == 0))
      continue;
    softgl::Material& m = c.materials[f];
    switch (pname) {
    case GL_AMBIENT: m.ambient = vec(p); break;
    case GL_DIFFUSE: m.diffuse = vec(p); break;
    case GL_SPECULAR: m.specular = vec(p); break;
    case GL_EMISSION: m.emission = vec(p); break;
    // Clamped to 0..128, so 200 is stored as 128 and -5 as 0.
    case GL_SHININESS: m.shininess = std::min(128.0f, std::max(0.0f, p[0])); break;
    case GL_AMBIENT_AND_DIFFUSE: m.ambient = m.diffuse = vec(p); break;
    default: c.setError(GL_INVALID_ENUM); break;
    }
  }
}

// Reached both directly and from a recorded command. Since the matrix is read in here and not at
// recording time, a light position kept in a list is transformed by the modelview matrix in force
// when the list is replayed.
void light(GLenum which, GLenum pname, const Vec4Array& p) {
  Context& c = ctx();
  // The range check must come before the subtraction below, which then gives an index from 0 to 7.
  if (which < GL_LIGHT0 || which >= GL_LIGHT0 + 8) {
    c.setError(GL_INVALID_ENUM);
    return;
  }
  softgl::Light& l = c.lights[which - GL_LIGHT0];
  switch (pname) {
  case GL_AMBIENT: l.ambient = vec(p); break;
  case GL_DIFFUSE: l.diffuse = vec(p); break;
  case GL_SPECULAR: l.specular = vec(p); break;
  // Positions and directions are stored in eye coordinates, transformed by
  // the modelview matrix of this moment.
  case GL_POSITION: l.position = c.modelview.back() * vec(p); break;
  case GL_SPOT_DIRECTION: {
    // With w = 0 the translation part of the matrix drops out, so moving the eye turns no
    // spotlight; rotation and scale still apply.
    const Vec4 d = c.modelview.back() * Vec4{p[0], p[1], p[2], 0};
    l.spotDirection = d;
    break;
  }
  case GL_SPOT_EXPONENT: l.spotExponent = p[0]; break;
  case GL_SPOT_CUTOFF: l.spotCutoff = p[0]; break;
  case GL_CONSTANT_ATTENUATION: l.constantAttenuation = p[0]; break;
  case GL_LINEAR_ATTENUATION: l.linearAttenuation = p[0]; break;
  case GL_QUADRATIC_ATTENUATION: l.quadraticAttenuation = p[0]; break;
  default: c.setError(GL_INVALID_ENUM); break;
  }
}

// The switches arrive as floats like the other parameters, and any value other than 0 turns them
// on.
void lightModel(GLenum pname, const Vec4Array& p) {
  Context& c = ctx();
  switch (pname) {
  case GL_LIGHT_MODEL_AMBIENT: c.lightModelAmbient = vec(p); break;
  case GL_LIGHT_MODEL_LOCAL_VIEWER: c.localViewer = p[0] != 0; break;
  case GL_LIGHT_MODEL_TWO_SIDE: c.twoSide = p[0] != 0; break;
  default: c.setError(GL_INVALID_ENUM); break;
  }
}

void fog(GLenum pname, const Vec4Array& p) {
  Context& c = ctx();
  switch (pname) {
  // The mode has travelled as a float. GL enumerants of this size fit a float exactly (GL_LINEAR
  // is 9729, far below 2^24), so the cast gives back the same value.
  case GL_FOG_MODE: c.fogMode = static_cast<GLenum>(p[0]); break;
  case GL_FOG_DENSITY: c.fogDensity = p[0]; break;
  case GL_FOG_START: c.fogStart = p[0]; break;
  case GL_FOG_END: c.fogEnd = p[0]; break;
  case GL_FOG_COLOR: c.fogColour = vec(p); break;
  // Accepted without effect, so that setting it does not raise the error of the default case.
  case GL_FOG_INDEX: break;
  default: c.setError(GL_INVALID_ENUM); break;
  }
}

// Changes the texture bound to `target` at the time it runs, so a recorded call affects whichever
// texture is bound during replay. Unknown parameter names are ignored without an error.
void texParameter(GLenum target, GLenum pname, float value) {
  Context& c = ctx();
  softgl::Texture* t = c.texture(target);
  const auto e = static_cast<GLenum>(value);
  switch (pname) {
  case GL_TEXTURE_MIN_FILTER: t->minFilter = e; break;
  case GL_TEXTURE_MAG_FILTER: t->magFilter = e; break;
  case GL_TEXTURE_WRAP_S: t->wrapS = e; break;
  case GL_TEXTURE_WRAP_T: t->wrapT = e; break;
  default: break;
  }
}

void texEnv(GLenum pname, const Vec4Array& p) {
  Context& c = ctx();
  if (pname == GL_TEXTURE_ENV_MODE)
    c.texEnvMode = static_cast<GLenum>(p[0]);
  else if (pname == GL_TEXTURE_ENV_COLOR)
    c.texEnvColour = vec(p);
}

void texGen(GLenum coord, GLenum pname, const Vec4Array& p) {
  Context& c = ctx();
  // GL_S, GL_T, GL_R and GL_Q are consecutive, so a coordinate that passes this test gives an
  // index from 0 to 3.
  if (coord < GL_S || coord > GL_Q)
    return;
  softgl::TexGen& g = c.texGen[coord - GL_S];
  switch (pname) {
  case GL_TEXTURE_GEN_MODE: g.mode = static_cast<GLenum>(p[0]); break;
  case GL_OBJECT_PLANE: g.objectPlane = vec(p); break;
  case GL_EYE_PLANE: {
    // Stored as p M^-1, so that a point in eye space gives the value its
    // object-space point gave when the plane was set.
    Mat4 inverse;
    softgl::invert(c.modelview.back(), inverse);
    const auto& m = inverse.m;
    // The matrix is stored by columns, so each sum is the plane's dot product with one column.
    // With a modelview that moves x by 5, the inverse has m[12] = -5 and the plane (1, 0, 0, 0)
    // becomes (1, 0, 0, -5): an object point at x = 2 lies at eye x = 7, and 7 - 5 gives 2 again.
    g.eyePlane = {p[0] * m[0] + p[1] * m[1] + p[2] * m[2] + p[3] * m[3],
                  p[0] * m[4] + p[1] * m[5] + p[2] * m[6] + p[3] * m[7],
                  p[0] * m[8] + p[1] * m[9] + p[2] * m[10] + p[3] * m[11],
                  p[0] * m[12] + p[1] * m[13] + p[2] * m[14] + p[3] * m[15]};
    break;
  }
  default: break;
  }
}

// Unpacks a bitmap into rows of whole bytes, most significant bit first, so
// that a list can keep it whatever the pixel storage is when it is replayed.
std::vector<GLubyte> packedBitmap(const Context& c, GLsizei w, GLsizei h, const GLubyte* bits) {
  // Rounds up to whole bytes: a bitmap 10 pixels wide takes 2 bytes a row, with the last 6 bits
  // unused and left 0.
  const int rowBytes = (w + 7) / 8;
  // A negative height counts as no rows, which keeps the size from turning into a huge unsigned
  // number.
  std::vector<GLubyte> packed(static_cast<std::size_t>(rowBytes) * std::max(h, 0), 0);
  // Without source bits the result keeps its full size with every bit clear.
  if (!bits)
    return packed;
  // A row length set by glPixelStorei is counted in pixels and replaces the width when finding
  // where the next source row starts.
  const int sourceBytes = c.unpackRowLength > 0 ? (c.unpackRowLength + 7) / 8 : rowBytes;
  // At least 1, because the alignment is a divisor in the next step.
  const int alignment = std::max(1, c.unpackAlignment);
  // Rounds the source row up to a multiple of the alignment: 2 bytes with an alignment of 4 give a
  // stride of 4, so row 3 starts at byte 12.
  const int stride = (sourceBytes + alignment - 1) / alignment * alignment;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const GLubyte byte = bits[static_cast<std::size_t>(j) * stride + i / 8];
      // Finds pixel i within its source byte, counting from the low bit or the high bit. Whichever
      // it was, the write below puts it high bit first: pixel 10 lands in byte 1 under the mask
      // 0x20.
      const int bit = c.unpackLsbFirst ? (i % 8) : 7 - (i % 8);
      if ((byte >> bit) & 1)
        packed[static_cast<std::size_t>(j) * rowBytes + i / 8] |=
            static_cast<GLubyte>(0x80 >> (i % 8));
    }
  return packed;
}

// Replays what packedBitmap produced. The unpack settings are switched to that layout (no padding,
// high bit first) for the one call and then put back, since the program may have set others by the
// time the list runs.
void packedBitmapCall(GLsizei w, GLsizei h, float xo, float yo, float xm, float ym,
                      const std::vector<GLubyte>& bits) {
  Context& c = ctx();
  const GLint alignment = c.unpackAlignment, rowLength = c.unpackRowLength;
  const GLboolean lsb = c.unpackLsbFirst;
  c.unpackAlignment = 1;
  c.unpackRowLength = 0;
  c.unpackLsbFirst = GL_FALSE;
  // A bitmap of zero width or height packs to an empty vector and is passed on as null.
  softgl::bitmap(c, w, h, xo, yo, xm, ym, bits.empty() ? nullptr : bits.data());
  c.unpackAlignment = alignment;
  c.unpackRowLength = rowLength;
  c.unpackLsbFirst = lsb;
}

// The list is looked up by name when the call runs, so a list that calls another picks up the
// latest definition of it. An unknown name does nothing and raises no error.
void callList(GLuint list) {
  Context& c = ctx();
  auto found = c.lists.find(list);
  // The depth limit ends runaway recursion: a list that calls itself nests 64 deep and the next
  // call returns at once.
  if (found == c.lists.end() || c.listDepth >= 64)
    return;
  // Besides counting the nesting, a depth above 0 makes recording() false, so the commands below
  // are carried out and not recorded again.
  ++c.listDepth;
  // A copy: a list may (re)define lists while it runs.
  const auto commands = found->second;
  for (const auto& command : commands)
    command();
  --c.listDepth;
}

// One vertex of the enabled arrays, as the values glArrayElement would send.
struct ArrayVertex {
  // Tell which attributes came from an enabled array. The others are left alone when drawing, so a
  // recorded draw without a colour array takes the colour current at replay.
  bool hasColour, hasNormal, hasTex;
  Vec4 colour, normal, tex, position;
};

// Fetches the vertices through arrayElement, which leaves the attributes in the context's current
// values, and copies them from there. The caller must have checked that the vertex array is
// enabled and has a pointer.
std::vector<ArrayVertex> readArrays(Context& c, const std::vector<GLint>& indices) {
  std::vector<ArrayVertex> out;
  // Saved here and restored at the end, so that reading the arrays does not disturb the current
  // colour, normal and texture coordinate.
  const Vec4 colour = c.colour, normal = c.normal, tex = c.texCoord;
  const bool inside = c.insideBegin;
  c.insideBegin = false; // read only: emitVertex sends nothing while false
  for (GLint i : indices) {
    ArrayVertex v{};
    softgl::arrayElement(c, i);
    v.hasColour = c.colourArray.enabled;
    v.hasNormal = c.normalArray.enabled;
    v.hasTex = c.texCoordArray.enabled;
    v.colour = c.colour;
    v.normal = c.normal;
    v.tex = c.texCoord;
    // The position, read the same way as the other arrays.
    softgl::ClientArray a = c.vertexArray;
    // Bytes per component: 8 for doubles, 2 for shorts and 4 for the remaining types, which are
    // ints and floats.
    const int size = a.type == GL_DOUBLE ? 8 : a.type == GL_SHORT ? 2 : 4;
    // A stride of 0 means tightly packed vertices, so three floats give 12 bytes and vertex 5
    // starts at byte 60.
    const int stride = a.stride != 0 ? a.stride : a.size * size;
    const auto* base = static_cast<const std::uint8_t*>(a.pointer) + static_cast<long>(stride) * i;
    // Components the array does not supply keep these values, so a two-component vertex (3, 4)
    // becomes (3, 4, 0, 1).
    float p[4] = {0, 0, 0, 1};
    for (int k = 0; k < a.size && k < 4; ++k) {
      if (a.type == GL_DOUBLE)
        p[k] = static_cast<float>(reinterpret_cast<const double*>(base)[k]);
      else if (a.type == GL_SHORT)
        p[k] = reinterpret_cast<const GLshort*>(base)[k];
      else if (a.type == GL_INT)
        p[k] = static_cast<float>(reinterpret_cast<const GLint*>(base)[k]);
      else
        p[k] = reinterpret_cast<const float*>(base)[k];
    }
    v.position = {p[0], p[1], p[2], p[3]};
    out.push_back(v);
  }
  // Must follow the loop, and the begin flag must go back too, or a later glVertex would be
  // treated as outside a primitive.
  c.colour = colour;
  c.normal = normal;
  c.texCoord = tex;
  c.insideBegin = inside;
  return out;
}

// Shared by immediate drawing and replay. Attributes are set before emitVertex because that call
// is given the position alone. The last vertex's attributes stay current afterwards.
void drawArrayVertices(GLenum mode, const std::vector<ArrayVertex>& vertices) {
  Context& c = ctx();
  softgl::beginPrimitive(c, mode);
  for (const ArrayVertex& v : vertices) {
    if (v.hasColour) {
      c.colour = v.colour;
      softgl::applyColourMaterial(c);
    }
    if (v.hasNormal)
      c.normal = v.normal;
    if (v.hasTex)
      c.texCoord = v.tex;
    softgl::emitVertex(c, v.position);
  }
  softgl::endPrimitive(c);
}

// The common path of the array drawing calls. It does the recording itself and not through LISTED,
// because the command has to capture the vertices already read and not the client pointers.
void drawIndexed(GLenum mode, const std::vector<GLint>& indices) {
  Context& c = ctx();
  if (!c.vertexArray.enabled || !c.vertexArray.pointer)
    return;
  // Read once, before the choice between recording and drawing, so both use identical values. The
  // recorded command holds its own copy, and the program may then change or free its arrays.
  std::vector<ArrayVertex> vertices = readArrays(c, indices);
  if (recording(c)) {
    c.compiled.push_back([mode, vertices] { drawArrayVertices(mode, vertices); });
    if (c.compileMode == GL_COMPILE)
      return;
  }
  drawArrayVertices(mode, vertices);
}

// A user clip plane is kept in eye coordinates: the plane times the inverse
// of the modelview matrix it was given under.
void clipPlane(GLenum plane, const Vec4& p) {
  Context& c = ctx();
  // Accepts planes 0 to 5; others are ignored without an error.
  if (plane < GL_CLIP_PLANE0 || plane >= GL_CLIP_PLANE0 + 6)
    return;
  Mat4 inverse;
  softgl::invert(c.modelview.back(), inverse);
  const auto& m = inverse.m;
  // The plane as a row vector times the inverse, column by column. Under a modelview that moves y
  // by 3, m[13] of the inverse is -3 and the plane (0, 1, 0, 0) becomes (0, 1, 0, -3), which keeps
  // eye points with y of at least 3.
  c.clipPlanes[plane - GL_CLIP_PLANE0] = {p.x * m[0] + p.y * m[1] + p.z * m[2] + p.w * m[3],
                                          p.x * m[4] + p.y * m[5] + p.z * m[6] + p.w * m[7],
                                          p.x * m[8] + p.y * m[9] + p.z * m[10] + p.w * m[11],
                                          p.x * m[12] + p.y * m[13] + p.z * m[14] + p.w * m[15]};
}

// Shows the front buffer when there is a callback to show it with. A double-buffered context is
// skipped, so flushing does not put a half-drawn frame on the screen.
void present() {
  Context& c = ctx();
  if (c.present && !c.doubleBuffered)
    c.present(c.front.data(), c.width, c.height);
}

} // namespace

extern "C" {

// --- Begin, end and the current attributes ---

void glBegin(GLenum mode) {
  // LISTED stands before any other effect, because under GL_COMPILE it returns from the function
  // and whatever preceded it would already have happened. The recorded command calls glBegin
  // again; at replay the list depth is above 0, so that call goes straight through to the drawing.
  LISTED(glBegin(mode));
  softgl::beginPrimitive(ctx(), mode);
}

void glEnd() {
  LISTED(glEnd());
  softgl::endPrimitive(ctx());
}

void glVertex2f(GLfloat x, GLfloat y) {
  LISTED(glVertex2f(x, y));
  softgl::emitVertex(ctx(), {x, y, 0, 1});
}
// Converting forms like this one leave recording to the function they call. A LISTED of their own
// would put the same vertex into the list twice under GL_COMPILE_AND_EXECUTE.
void glVertex2i(GLint x, GLint y) {
  glVertex2f(static_cast<float>(x), static_cast<float>(y));
}
void glVertex2d(GLdouble x, GLdouble y) {
  glVertex2f(static_cast<float>(x), static_cast<float>(y));
}
void glVertex2s(GLshort x, GLshort y) {
  glVertex2f(x, y);
}
void glVertex2sv(const GLshort* v) {
  glVertex2f(v[0], v[1]);
}
// The pointer forms read their values at once and pass them on as numbers, so a list does not hold
// the pointer.
void glVertex2fv(const GLfloat* v) {
  glVertex2f(v[0], v[1]);
}
void glVertex2iv(const GLint* v) {
  glVertex2i(v[0], v[1]);
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  LISTED(glVertex3f(x, y, z));
  softgl::emitVertex(ctx(), {x, y, z, 1});
}
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
  glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glVertex3i(GLint x, GLint y, GLint z) {
  glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glVertex3fv(const GLfloat* v) {
  glVertex3f(v[0], v[1], v[2]);
}
void glVertex3dv(const GLdouble* v) {
  glVertex3d(v[0], v[1], v[2]);
}
void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
  LISTED(glVertex4f(x, y, z, w));
  softgl::emitVertex(ctx(), {x, y, z, w});
}
void glVertex4fv(const GLfloat* v) {
  glVertex4f(v[0], v[1], v[2], v[3]);
}

// The other glColor forms end here, which makes this the one place where a colour is recorded.
// Values are passed on without clamping; forms without an alpha supply 1.
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  LISTED(glColor4f(r, g, b, a));
  setColour(r, g, b, a);
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
  glColor4f(r, g, b, 1.0f);
}
void glColor3d(GLdouble r, GLdouble g, GLdouble b) {
  glColor4f(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f);
}
void glColor3fv(const GLfloat* v) {
  glColor4f(v[0], v[1], v[2], 1.0f);
}
void glColor4fv(const GLfloat* v) {
  glColor4f(v[0], v[1], v[2], v[3]);
}
void glColor3ub(GLubyte r, GLubyte g, GLubyte b) {
  glColor4f(ub(r), ub(g), ub(b), 1.0f);
}
void glColor3ubv(const GLubyte* v) {
  glColor4f(ub(v[0]), ub(v[1]), ub(v[2]), 1.0f);
}
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  glColor4f(ub(r), ub(g), ub(b), ub(a));
}
void glColor4ubv(const GLubyte* v) {
  glColor4f(ub(v[0]), ub(v[1]), ub(v[2]), ub(v[3]));
}
void glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a) {
  glColor4f(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
            static_cast<float>(a));
}
void glIndexi(GLint c) {
  LISTED(glIndexi(c));
  ctx().index = static_cast<float>(c);
}
// The fraction is dropped, so 3.7 selects index 3.
void glIndexf(GLfloat c) {
  glIndexi(static_cast<GLint>(c));
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  LISTED(glNormal3f(x, y, z));
  // Stored with w = 0, as a direction and not a point.
  ctx().normal = {x, y, z, 0};
}
void glNormal3d(GLdouble x, GLdouble y, GLdouble z) {
  glNormal3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glNormal3fv(const GLfloat* v) {
  glNormal3f(v[0], v[1], v[2]);
}
void glNormal3dv(const GLdouble* v) {
  glNormal3d(v[0], v[1], v[2]);
}

// The shorter forms fill in t = 0, r = 0 and q = 1 where they lack them, so that dividing by q
// leaves s and t unchanged.
void glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q) {
  LISTED(glTexCoord4f(s, t, r, q));
  ctx().texCoord = {s, t, r, q};
}
void glTexCoord1f(GLfloat s) {
  glTexCoord4f(s, 0, 0, 1);
}
void glTexCoord2f(GLfloat s, GLfloat t) {
  glTexCoord4f(s, t, 0, 1);
}
void glTexCoord2d(GLdouble s, GLdouble t) {
  glTexCoord4f(static_cast<float>(s), static_cast<float>(t), 0, 1);
}
void glTexCoord2fv(const GLfloat* v) {
  glTexCoord4f(v[0], v[1], 0, 1);
}
void glTexCoord3f(GLfloat s, GLfloat t, GLfloat r) {
  glTexCoord4f(s, t, r, 1);
}

void glEdgeFlag(GLboolean flag) {
  LISTED(glEdgeFlag(flag));
  ctx().edgeFlag = flag != GL_FALSE;
}

// Has no LISTED because the calls it makes record themselves: one rectangle adds six commands to a
// list. The corners run anticlockwise when x1 < x2 and y1 < y2, so swapping one pair of limits
// reverses the facing.
void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
  glBegin(GL_POLYGON);
  glVertex2f(x1, y1);
  glVertex2f(x2, y1);
  glVertex2f(x2, y2);
  glVertex2f(x1, y2);
  glEnd();
}
void glRecti(GLint x1, GLint y1, GLint x2, GLint y2) {
  glRectf(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
          static_cast<float>(y2));
}
void glRectd(GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2) {
  glRectf(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
          static_cast<float>(y2));
}

// --- Vertex arrays ---

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  // Replaces the array's description but keeps its enabled flag, which glEnableClientState sets
  // separately. The pointer is stored and not read until a draw, so the memory must remain valid
  // until then.
  ctx().vertexArray = {ctx().vertexArray.enabled, size, type, stride, pointer};
}
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
  // Normals have no size argument; the component count is fixed at 3.
  ctx().normalArray = {ctx().normalArray.enabled, 3, type, stride, pointer};
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  ctx().colourArray = {ctx().colourArray.enabled, size, type, stride, pointer};
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  ctx().texCoordArray = {ctx().texCoordArray.enabled, size, type, stride, pointer};
}
void glEnableClientState(GLenum array) {
  // Goes through the same switch as glEnable but without LISTED, so it takes effect at once even
  // while a list is being compiled.
  softgl::setEnabled(ctx(), array, true);
}
void glDisableClientState(GLenum array) {
  softgl::setEnabled(ctx(), array, false);
}
void glClientActiveTexture(GLenum) {}
// Has no effect, so array pointers are treated as addresses in the program's memory whatever
// buffer was named.
void glBindBuffer(GLenum, GLuint) {}

void glArrayElement(GLint i) {
  drawIndexed(ctx().primitive, {i});
}

// Turns the range into explicit indices so that both draw calls share drawIndexed: first = 4 and
// count = 3 give 4, 5, 6. A count of 0 or less gives an empty list.
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  std::vector<GLint> indices;
  for (GLint i = 0; i < count; ++i)
    indices.push_back(first + i);
  drawIndexed(mode, indices);
}

// Indices are widened to GLint while the caller's array is at hand. Types other than unsigned byte
// and unsigned short are read as 32-bit values.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  std::vector<GLint> list;
  for (GLsizei i = 0; i < count; ++i) {
    if (type == GL_UNSIGNED_BYTE)
      list.push_back(static_cast<const GLubyte*>(indices)[i]);
    else if (type == GL_UNSIGNED_SHORT)
      list.push_back(static_cast<const GLushort*>(indices)[i]);
    else
      list.push_back(static_cast<GLint>(static_cast<const GLuint*>(indices)[i]));
  }
  drawIndexed(mode, list);
}

void glPushClientAttrib(GLbitfield mask) {
  Context& c = ctx();
  // Both stacks are pushed whatever the mask says, so they stay the same height. The mask is saved
  // with the arrays, and glPopClientAttrib uses it to decide what to restore.
  c.clientAttribStack.push_back(
      {mask, {c.vertexArray, c.normalArray, c.colourArray, c.texCoordArray}});
  c.clientPixelStack.push_back({c.unpackAlignment, c.unpackRowLength, c.unpackSkipRows,
                                c.unpackSkipPixels, c.unpackLsbFirst, c.packAlignment});
}

void glPopClientAttrib() {
  Context& c = ctx();
  // Testing one stack is enough because the two grow and shrink together. Popping an empty stack
  // is ignored without an error.
  if (c.clientAttribStack.empty())
    return;
  // Copied out, since the pops below destroy the stacked entries.
  const auto [mask, arrays] = c.clientAttribStack.back();
  const auto pixels = c.clientPixelStack.back();
  c.clientAttribStack.pop_back();
  c.clientPixelStack.pop_back();
  if (mask & GL_CLIENT_VERTEX_ARRAY_BIT) {
    // The indices here and for the pixel settings below follow the order in which
    // glPushClientAttrib stored the values; a change to one must be made in the other.
    c.vertexArray = arrays[0];
    c.normalArray = arrays[1];
    c.colourArray = arrays[2];
    c.texCoordArray = arrays[3];
  }
  if (mask & GL_CLIENT_PIXEL_STORE_BIT) {
    c.unpackAlignment = pixels[0];
    c.unpackRowLength = pixels[1];
    c.unpackSkipRows = pixels[2];
    c.unpackSkipPixels = pixels[3];
    c.unpackLsbFirst = static_cast<GLboolean>(pixels[4]);
    c.packAlignment = pixels[5];
  }
}

// --- Matrices ---

void glMatrixMode(GLenum mode) {
  LISTED(glMatrixMode(mode));
  ctx().matrixMode = mode;
}

void glLoadIdentity() {
  LISTED(glLoadIdentity());
  ctx().current() = Mat4{};
}

void glLoadMatrixf(const GLfloat* m) {
  Mat4 a;
  // Copied before LISTED, so the command keeps the sixteen numbers and not the caller's pointer.
  // They are taken in the order given, column by column.
  std::copy_n(m, 16, a.m.begin());
  LISTED(ctx().current() = a);
  ctx().current() = a;
}

void glLoadMatrixd(const GLdouble* m) {
  GLfloat f[16];
  // Narrowed to float here; recording happens in glLoadMatrixf, so the list gets a single command.
  for (int i = 0; i < 16; ++i)
    f[i] = static_cast<float>(m[i]);
  glLoadMatrixf(f);
}

void glMultMatrixf(const GLfloat* m) {
  Mat4 a;
  std::copy_n(m, 16, a.m.begin());
  LISTED(multiply(a));
  multiply(a);
}

void glMultMatrixd(const GLdouble* m) {
  GLfloat f[16];
  for (int i = 0; i < 16; ++i)
    f[i] = static_cast<float>(m[i]);
  glMultMatrixf(f);
}

void glPushMatrix() {
  LISTED(glPushMatrix());
  auto& s = ctx().stack();
  // At 32 matrices the push is refused with an error and the stack is left as it was.
  if (s.size() >= 32) {
    ctx().setError(GL_STACK_OVERFLOW);
    return;
  }
  // Duplicates the top, so the current transformation is unchanged by the push and the matching
  // pop brings it back.
  s.push_back(s.back());
}

void glPopMatrix() {
  LISTED(glPopMatrix());
  auto& s = ctx().stack();
  // The last matrix cannot be popped, so there is one for current() to return.
  if (s.size() <= 1) {
    ctx().setError(GL_STACK_UNDERFLOW);
    return;
  }
  s.pop_back();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  LISTED(glTranslatef(x, y, z));
  Mat4 t;
  // Storage is by columns, so elements 12 to 14 are the fourth column, the translation. The rest
  // of the matrix is the identity it starts as.
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  multiply(t);
}
void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  LISTED(glScalef(x, y, z));
  Mat4 s;
  s.m[0] = x;
  s.m[5] = y;
  s.m[10] = z;
  multiply(s);
}
void glScaled(GLdouble x, GLdouble y, GLdouble z) {
  glScalef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// A rotation by `angle` degrees about the axis (x, y, z), which is first made
// a unit vector (the rotation matrix glRotate is defined by).
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  LISTED(glRotatef(angle, x, y, z));
  const float length = std::sqrt(x * x + y * y + z * z);
  // An axis of zero length has no direction and would divide by zero below; the matrix is left
  // unchanged.
  if (length == 0.0f)
    return;
  x /= length;
  y /= length;
  z /= length;
  const float radians = angle * 3.14159265358979323846f / 180.0f;
  // For 90 degrees about z, s is 1 and c and k are about 0 and 1, so the first column below comes
  // to (0, 1, 0): the x axis turns onto the y axis.
  const float s = std::sin(radians), c = std::cos(radians), k = 1.0f - c;
  Mat4 r;
  r.m = {x * x * k + c,
         y * x * k + z * s,
         x * z * k - y * s,
         0,
         x * y * k - z * s,
         y * y * k + c,
         y * z * k + x * s,
         0,
         x * z * k + y * s,
         y * z * k - x * s,
         z * z * k + c,
         0,
         0,
         0,
         0,
         1};
  multiply(r);
}
void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  glRotatef(static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y),
            static_cast<float>(z));
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  LISTED(glOrtho(l, r, b, t, n, f));
  // Equal limits would divide by zero. The error leaves the matrix alone, and for a compiled call
  // it is raised when the list runs.
  if (l == r || b == t || n == f) {
    ctx().setError(GL_INVALID_VALUE);
    return;
  }
  Mat4 o;
  // Maps each pair of limits onto -1..1. With l = 0 and r = 640, m[0] is 0.003125 and m[12] is -1,
  // so x = 0 goes to -1 and x = 640 to 1. The sign of m[10] is reversed because the eye looks down
  // negative z.
  o.m[0] = static_cast<float>(2.0 / (r - l));
  o.m[5] = static_cast<float>(2.0 / (t - b));
  o.m[10] = static_cast<float>(-2.0 / (f - n));
  o.m[12] = static_cast<float>(-(r + l) / (r - l));
  o.m[13] = static_cast<float>(-(t + b) / (t - b));
  o.m[14] = static_cast<float>(-(f + n) / (f - n));
  multiply(o);
}

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  LISTED(glFrustum(l, r, b, t, n, f));
  // Both distances must be positive as well as different, since the perspective divides by the
  // distance from the eye.
  if (n <= 0 || f <= 0 || l == r || b == t || n == f) {
    ctx().setError(GL_INVALID_VALUE);
    return;
  }
  Mat4 p;
  // The -1 puts -z into w, which the later division uses. With n = 1 and f = 10 the depth terms
  // are -11/9 and -20/9: z = -1 gives -1 over w = 1, and z = -10 gives 10 over w = 10, so near and
  // far land on -1 and 1.
  p.m = {static_cast<float>(2 * n / (r - l)),
         0,
         0,
         0,
         0,
         static_cast<float>(2 * n / (t - b)),
         0,
         0,
         static_cast<float>((r + l) / (r - l)),
         static_cast<float>((t + b) / (t - b)),
         static_cast<float>(-(f + n) / (f - n)),
         -1,
         0,
         0,
         static_cast<float>(-2 * f * n / (f - n)),
         0};
  multiply(p);
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  LISTED(glViewport(x, y, w, h));
  Context& c = ctx();
  c.viewport[0] = x;
  c.viewport[1] = y;
  // Negative sizes become 0 and raise no error.
  c.viewport[2] = std::max(w, 0);
  c.viewport[3] = std::max(h, 0);
}

void glDepthRange(GLclampd n, GLclampd f) {
  LISTED(glDepthRange(n, f));
  // Both ends are clamped to 0..1 but not ordered, so near may be greater than far, which reverses
  // depth.
  ctx().depthNear = std::min(1.0, std::max(0.0, n));
  ctx().depthFar = std::min(1.0, std::max(0.0, f));
}

void glClipPlane(GLenum plane, const GLdouble* equation) {
  // Read from the caller's array before LISTED. The modelview matrix is applied inside clipPlane,
  // so a recorded plane uses the matrix in force at replay.
  const Vec4 p{static_cast<float>(equation[0]), static_cast<float>(equation[1]),
               static_cast<float>(equation[2]), static_cast<float>(equation[3])};
  LISTED(clipPlane(plane, p));
  clipPlane(plane, p);
}

// --- Enables and simple state ---

void glEnable(GLenum cap) {
  LISTED(glEnable(cap));
  softgl::setEnabled(ctx(), cap, true);
}
void glDisable(GLenum cap) {
  LISTED(glDisable(cap));
  softgl::setEnabled(ctx(), cap, false);
}
GLboolean glIsEnabled(GLenum cap) {
  return softgl::isEnabled(ctx(), cap) ? GL_TRUE : GL_FALSE;
}

void glShadeModel(GLenum mode) {
  LISTED(glShadeModel(mode));
  ctx().shadeModel = mode;
}
void glFrontFace(GLenum mode) {
  LISTED(glFrontFace(mode));
  ctx().frontFace = mode;
}
void glCullFace(GLenum mode) {
  LISTED(glCullFace(mode));
  ctx().cullFaceMode = mode;
}
void glPolygonMode(GLenum face, GLenum mode) {
  LISTED(glPolygonMode(face, mode));
  // Index 0 is the front and 1 the back. Testing for the opposite face lets GL_FRONT_AND_BACK pass
  // both tests and set both.
  if (face != GL_BACK)
    ctx().polygonMode[0] = mode;
  if (face != GL_FRONT)
    ctx().polygonMode[1] = mode;
}
void glPolygonOffset(GLfloat factor, GLfloat units) {
  LISTED(glPolygonOffset(factor, units));
  ctx().offsetFactor = factor;
  ctx().offsetUnits = units;
}
void glPointSize(GLfloat size) {
  LISTED(glPointSize(size));
  // A size of 0 or less is ignored and the earlier size stays in force; glLineWidth does the same.
  if (size > 0)
    ctx().pointSize = size;
}
void glLineWidth(GLfloat width) {
  LISTED(glLineWidth(width));
  if (width > 0)
    ctx().lineWidth = width;
}
void glLineStipple(GLint factor, GLushort pattern) {
  LISTED(glLineStipple(factor, pattern));
  // Kept within 1..256, so a factor of 0 acts as 1.
  ctx().lineStippleFactor = std::max(1, std::min(256, factor));
  ctx().lineStipplePattern = pattern;
}
void glPolygonStipple(const GLubyte* mask) {
  std::array<std::uint32_t, 32> rows{};
  // Packs 4 bytes into each of 32 rows with the first byte highest, so the leftmost pixel is the
  // top bit: 0x80, 0, 0, 0x01 becomes 0x80000001. The rows are copied before LISTED so that the
  // list owns them.
  for (int r = 0; r < 32; ++r)
    rows[r] = static_cast<std::uint32_t>(mask[r * 4]) << 24 |
              static_cast<std::uint32_t>(mask[r * 4 + 1]) << 16 |
              static_cast<std::uint32_t>(mask[r * 4 + 2]) << 8 | mask[r * 4 + 3];
  LISTED(ctx().polygonStippleRows = rows);
  ctx().polygonStippleRows = rows;
}
void glHint(GLenum target, GLenum mode) {
  // Hints change nothing when carried out, but they are still recorded.
  LISTED(glHint(target, mode));
  (void)target;
  (void)mode;
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
  LISTED(glClearColor(r, g, b, a));
  ctx().clearColour = {r, g, b, a};
}
void glClearDepth(GLclampd depth) {
  LISTED(glClearDepth(depth));
  ctx().clearDepth = depth;
}
void glClearStencil(GLint s) {
  LISTED(glClearStencil(s));
  ctx().clearStencil = s;
}
void glClearAccum(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  LISTED(glClearAccum(r, g, b, a));
  ctx().clearAccum = {r, g, b, a};
}
void glClearIndex(GLfloat) {}
void glClear(GLbitfield mask) {
  LISTED(glClear(mask));
  softgl::clearBuffers(ctx(), mask);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  LISTED(glColorMask(r, g, b, a));
  Context& c = ctx();
  c.colourWrite[0] = r;
  c.colourWrite[1] = g;
  c.colourWrite[2] = b;
  c.colourWrite[3] = a;
}
void glDepthMask(GLboolean flag) {
  LISTED(glDepthMask(flag));
  ctx().depthWrite = flag != GL_FALSE;
}
void glDepthFunc(GLenum func) {
  LISTED(glDepthFunc(func));
  ctx().depthFunc = func;
}
void glAlphaFunc(GLenum func, GLclampf ref) {
  LISTED(glAlphaFunc(func, ref));
  ctx().alphaFunc = func;
  // Clamped to 0..1, the range of the alpha values it is compared with.
  ctx().alphaRef = std::min(1.0f, std::max(0.0f, ref));
}
void glBlendFunc(GLenum src, GLenum dst) {
  LISTED(glBlendFunc(src, dst));
  ctx().blendSrc = src;
  ctx().blendDst = dst;
}
void glStencilFunc(GLenum func, GLint ref, GLuint mask) {
  LISTED(glStencilFunc(func, ref, mask));
  ctx().stencilFunc = func;
  // Stencil values here are 8 bits wide: a reference of 300 becomes 255 and -1 becomes 0, and the
  // mask below keeps its low 8 bits.
  ctx().stencilRef = std::min(255, std::max(0, ref));
  ctx().stencilValueMask = mask & 0xFF;
}
void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
  LISTED(glStencilOp(fail, zfail, zpass));
  ctx().stencilFail = fail;
  ctx().stencilDepthFail = zfail;
  ctx().stencilPass = zpass;
}
void glStencilMask(GLuint mask) {
  LISTED(glStencilMask(mask));
  ctx().stencilWriteMask = mask & 0xFF;
}
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  LISTED(glScissor(x, y, w, h));
  Context& c = ctx();
  c.scissor[0] = x;
  c.scissor[1] = y;
  c.scissor[2] = w;
  c.scissor[3] = h;
}
void glDrawBuffer(GLenum mode) {
  LISTED(glDrawBuffer(mode));
  ctx().drawBuffer = mode;
}
void glReadBuffer(GLenum mode) {
  LISTED(glReadBuffer(mode));
  ctx().readBuffer = mode;
}

// --- Lighting, fog and materials ---

void glLightfv(GLenum l, GLenum pname, const GLfloat* params) {
  // The values are copied before LISTED captures them. The same three steps, copy, record and
  // apply, serve the material, fog, texture environment and texture generation calls.
  const Vec4Array p = copy4(params, paramCount(pname));
  LISTED(light(l, pname, p));
  light(l, pname, p);
}
void glLightf(GLenum l, GLenum pname, GLfloat param) {
  // Passing the address of a parameter works because the values are copied before glLightfv
  // returns.
  glLightfv(l, pname, &param);
}
void glLightModelfv(GLenum pname, const GLfloat* params) {
  const Vec4Array p = copy4(params, paramCount(pname));
  LISTED(lightModel(pname, p));
  lightModel(pname, p);
}
void glLightModelf(GLenum pname, GLfloat param) {
  glLightModelfv(pname, &param);
}
void glLightModeli(GLenum pname, GLint param) {
  // Integer parameters join the float path; enumerants and small numbers convert to float without
  // loss.
  const GLfloat f = static_cast<GLfloat>(param);
  glLightModelfv(pname, &f);
}
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
  const Vec4Array p = copy4(params, paramCount(pname));
  LISTED(material(face, pname, p));
  material(face, pname, p);
}
void glMaterialf(GLenum face, GLenum pname, GLfloat param) {
  glMaterialfv(face, pname, &param);
}
void glColorMaterial(GLenum face, GLenum mode) {
  LISTED(glColorMaterial(face, mode));
  ctx().colourMaterialFace = face;
  ctx().colourMaterialMode = mode;
}
void glFogfv(GLenum pname, const GLfloat* params) {
  const Vec4Array p = copy4(params, paramCount(pname));
  LISTED(fog(pname, p));
  fog(pname, p);
}
void glFogf(GLenum pname, GLfloat param) {
  glFogfv(pname, &param);
}
void glFogi(GLenum pname, GLint param) {
  const GLfloat f = static_cast<GLfloat>(param);
  glFogfv(pname, &f);
}

// --- Texturing ---

void glGenTextures(GLsizei n, GLuint* names) {
  Context& c = ctx();
  for (GLsizei i = 0; i < n; ++i) {
    // Steps over names already in the table: with 3 and 4 taken and the counter at 3, the result
    // is 5 and the counter moves on to 6.
    while (c.textures.count(c.nextTextureName))
      ++c.nextTextureName;
    names[i] = c.nextTextureName++;
    // Indexing the map creates an empty texture, which reserves the name and makes glIsTexture
    // true for it straight away.
    c.textures[names[i]];
  }
}
void glDeleteTextures(GLsizei n, const GLuint* names) {
  Context& c = ctx();
  for (GLsizei i = 0; i < n; ++i) {
    // Name 0 stands for the default texture and is not deleted.
    if (names[i] == 0)
      continue;
    c.textures.erase(names[i]);
    // A deleted texture that was bound falls back to name 0, so the binding does not refer to a
    // name that is gone.
    if (c.bound1D == names[i])
      c.bound1D = 0;
    if (c.bound2D == names[i])
      c.bound2D = 0;
  }
}
GLboolean glIsTexture(GLuint name) {
  return name != 0 && ctx().textures.count(name) ? GL_TRUE : GL_FALSE;
}
void glBindTexture(GLenum target, GLuint name) {
  LISTED(glBindTexture(target, name));
  Context& c = ctx();
  // GL_TEXTURE_1D has its own binding; any other target uses the 2D one.
  if (target == GL_TEXTURE_1D)
    c.bound1D = name;
  else
    c.bound2D = name;
  c.texture(target);
}
void glTexParameteri(GLenum target, GLenum pname, GLint param) {
  LISTED(glTexParameteri(target, pname, param));
  texParameter(target, pname, static_cast<float>(param));
}
void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  LISTED(glTexParameterf(target, pname, param));
  texParameter(target, pname, param);
}
void glTexEnvfv(GLenum, GLenum pname, const GLfloat* params) {
  const Vec4Array p = copy4(params, paramCount(pname));
  LISTED(texEnv(pname, p));
  texEnv(pname, p);
}
void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
  glTexEnvfv(target, pname, &param);
}
void glTexEnvi(GLenum target, GLenum pname, GLint param) {
  const GLfloat f = static_cast<GLfloat>(param);
  glTexEnvfv(target, pname, &f);
}
void glTexGenfv(GLenum coord, GLenum pname, const GLfloat* params) {
  const Vec4Array p = copy4(params, paramCount(pname));
  LISTED(texGen(coord, pname, p));
  texGen(coord, pname, p);
}
void glTexGeni(GLenum coord, GLenum pname, GLint param) {
  const GLfloat f = static_cast<GLfloat>(param);
  glTexGenfv(coord, pname, &f);
}
void glTexGenf(GLenum coord, GLenum pname, GLfloat param) {
  glTexGenfv(coord, pname, &param);
}
void glTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLint, GLenum format,
                  GLenum type, const GLvoid* pixels) {
  // A 1D image is stored as a 2D image of height 1.
  softgl::storeTexImage(ctx(), target, level, internalFormat, w, 1, format, type, pixels);
}
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint,
                  GLenum format, GLenum type, const GLvoid* pixels) {
  softgl::storeTexImage(ctx(), target, level, internalFormat, w, h, format, type, pixels);
}
void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                     GLenum format, GLenum type, const GLvoid* pixels) {
  softgl::storeTexSubImage(ctx(), target, level, x, y, w, h, format, type, pixels);
}
void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params) {
  const softgl::Texture* t = ctx().texture(target);
  // The sign is tested before the cast, which would turn -1 into a very large number. A level that
  // does not exist reports a width and height of 0, while the internal format belongs to the
  // texture and is reported regardless.
  const bool present = level >= 0 && static_cast<std::size_t>(level) < t->levels.size();
  switch (pname) {
  case GL_TEXTURE_WIDTH: *params = present ? t->levels[level].width : 0; break;
  case GL_TEXTURE_HEIGHT: *params = present ? t->levels[level].height : 0; break;
  case GL_TEXTURE_INTERNAL_FORMAT: *params = static_cast<GLint>(t->internalFormat); break;
  default: *params = 0; break;
  }
}

// --- Pixels ---

void glPixelStorei(GLenum pname, GLint param) {
  // Takes effect at once, without LISTED. That is why packedBitmap has to apply these settings
  // while a list is compiled and not when it is replayed.
  Context& c = ctx();
  switch (pname) {
  case GL_UNPACK_ALIGNMENT: c.unpackAlignment = param; break;
  case GL_UNPACK_ROW_LENGTH: c.unpackRowLength = param; break;
  case GL_UNPACK_SKIP_ROWS: c.unpackSkipRows = param; break;
  case GL_UNPACK_SKIP_PIXELS: c.unpackSkipPixels = param; break;
  case GL_UNPACK_LSB_FIRST: c.unpackLsbFirst = static_cast<GLboolean>(param); break;
  case GL_UNPACK_SWAP_BYTES: c.unpackSwapBytes = static_cast<GLboolean>(param); break;
  case GL_PACK_ALIGNMENT: c.packAlignment = param; break;
  default: break;
  }
}
void glPixelStoref(GLenum pname, GLfloat param) {
  glPixelStorei(pname, static_cast<GLint>(param));
}
void glPixelZoom(GLfloat x, GLfloat y) {
  LISTED(glPixelZoom(x, y));
  ctx().zoomX = x;
  ctx().zoomY = y;
}

// The other glRasterPos forms end here, filling in z = 0 and w = 1 where they have none, so a
// position is recorded once.
void glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
  LISTED(glRasterPos4f(x, y, z, w));
  softgl::setRasterPos(ctx(), {x, y, z, w});
}
void glRasterPos2i(GLint x, GLint y) {
  glRasterPos4f(static_cast<float>(x), static_cast<float>(y), 0, 1);
}
void glRasterPos2f(GLfloat x, GLfloat y) {
  glRasterPos4f(x, y, 0, 1);
}
void glRasterPos2d(GLdouble x, GLdouble y) {
  glRasterPos4f(static_cast<float>(x), static_cast<float>(y), 0, 1);
}
void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z) {
  glRasterPos4f(x, y, z, 1);
}
void glRasterPos3i(GLint x, GLint y, GLint z) {
  glRasterPos4f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1);
}

void glBitmap(GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym,
              const GLubyte* bits) {
  Context& c = ctx();
  // LISTED would capture the bare pointer, so the recording is written out: the bits are first
  // repacked under the present pixel storage, and the command keeps that copy.
  if (recording(c)) {
    const std::vector<GLubyte> packed = packedBitmap(c, w, h, bits);
    c.compiled.push_back([=] { packedBitmapCall(w, h, xo, yo, xm, ym, packed); });
    if (c.compileMode == GL_COMPILE)
      return;
  }
  // Carried out directly, the bitmap is read from the caller's memory under the current pixel
  // storage, with no repacking.
  softgl::bitmap(c, w, h, xo, yo, xm, ym, bits);
}

void glDrawPixels(GLsizei w, GLsizei h, GLenum format, GLenum type, const GLvoid* pixels) {
  softgl::drawPixelRect(ctx(), w, h, format, type, pixels);
}
void glCopyPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum type) {
  LISTED(glCopyPixels(x, y, w, h, type));
  softgl::copyPixelRect(ctx(), x, y, w, h, type);
}
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                  GLvoid* pixels) {
  softgl::readPixelRect(ctx(), x, y, w, h, format, type, pixels);
}
void glAccum(GLenum op, GLfloat value) {
  LISTED(glAccum(op, value));
  softgl::accumulate(ctx(), op, value);
}

// --- Evaluators ---

void glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1,
             GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points) {
  softgl::map2(ctx(), target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}
void glMapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2) {
  LISTED(glMapGrid2f(un, u1, u2, vn, v1, v2));
  Context& c = ctx();
  // At least one step each way, so that dividing a range by its step count cannot divide by zero.
  c.gridUn = std::max(1, un);
  c.gridVn = std::max(1, vn);
  c.gridU1 = u1;
  c.gridU2 = u2;
  c.gridV1 = v1;
  c.gridV2 = v2;
}
void glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) {
  LISTED(glEvalMesh2(mode, i1, i2, j1, j2));
  softgl::evalMesh2(ctx(), mode, i1, i2, j1, j2);
}
void glEvalCoord2f(GLfloat u, GLfloat v) {
  LISTED(glEvalCoord2f(u, v));
  softgl::evalCoord2(ctx(), u, v);
}

// --- Display lists ---

GLuint glGenLists(GLsizei range) {
  Context& c = ctx();
  if (range <= 0)
    return 0;
  // The first of `range` consecutive names not in use.
  GLuint first = 1;
  // Tries each start from 1 upwards until the whole run is free. With 1, 2 and 4 in use and a
  // range of 2, start 3 fails because 4 is taken, as does 4 itself, and the answer is 5.
  for (;;) {
    bool free = true;
    for (GLsizei i = 0; i < range && free; ++i)
      free = c.lists.count(first + static_cast<GLuint>(i)) == 0;
    if (free)
      break;
    ++first;
  }
  // Creates empty lists, so a second glGenLists does not hand out the same names before they are
  // compiled. Calling one of them does nothing.
  for (GLsizei i = 0; i < range; ++i)
    c.lists[first + static_cast<GLuint>(i)];
  return first;
}

GLboolean glIsList(GLuint list) {
  return ctx().lists.count(list) ? GL_TRUE : GL_FALSE;
}

void glDeleteLists(GLuint list, GLsizei range) {
  // Names that have no list are passed over, so a range with gaps can be deleted in one call. It
  // acts at once, even while a list is compiled.
  for (GLsizei i = 0; i < range; ++i)
    ctx().lists.erase(list + static_cast<GLuint>(i));
}

void glNewList(GLuint list, GLenum mode) {
  Context& c = ctx();
  // Lists do not nest: a second glNewList before glEndList is refused and the list being compiled
  // goes on undisturbed.
  if (list == 0 || c.compilingList != 0) {
    c.setError(list == 0 ? GL_INVALID_VALUE : GL_INVALID_OPERATION);
    return;
  }
  // A name other than 0 here is what recording() tests. Any existing list of this name stays in
  // place and callable until glEndList replaces it.
  c.compilingList = list;
  c.compileMode = mode;
  c.compiled.clear();
}

void glEndList() {
  Context& c = ctx();
  if (c.compilingList == 0) {
    c.setError(GL_INVALID_OPERATION);
    return;
  }
  // The finished commands replace the old list in one step. The vector is cleared afterwards
  // because a moved-from vector has no guaranteed contents, and the name is reset last because it
  // is the key used here.
  c.lists[c.compilingList] = std::move(c.compiled);
  c.compiled.clear();
  c.compilingList = 0;
}

void glCallList(GLuint list) {
  // Records the name and not the contents, so redefining the inner list later changes what the
  // outer one draws.
  LISTED(callList(list));
  callList(list);
}

void glListBase(GLuint base) {
  LISTED(glListBase(base));
  ctx().listBase = base;
}

// Each name of the array, offset by the list base, is called in turn.
void glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
  std::vector<GLuint> names;
  for (GLsizei i = 0; i < n; ++i) {
    switch (type) {
    // Signed names wrap when made unsigned, and adding the base wraps them back: -1 with a list
    // base of 10 calls list 9.
    case GL_BYTE: names.push_back(static_cast<GLuint>(static_cast<const GLbyte*>(lists)[i])); break;
    case GL_UNSIGNED_BYTE: names.push_back(static_cast<const GLubyte*>(lists)[i]); break;
    case GL_SHORT:
      names.push_back(static_cast<GLuint>(static_cast<const GLshort*>(lists)[i]));
      break;
    case GL_UNSIGNED_SHORT: names.push_back(static_cast<const GLushort*>(lists)[i]); break;
    case GL_INT: names.push_back(static_cast<GLuint>(static_cast<const GLint*>(lists)[i])); break;
    default: names.push_back(static_cast<const GLuint*>(lists)[i]); break;
    }
  }
  // Owns the names, so the caller's array is not needed at replay. The base is read afresh for
  // each name: with a base of 1000, the bytes of "AB" call lists 1065 and 1066, and a list that
  // changes the base affects the names after it.
  auto run = [names] {
    for (GLuint name : names)
      callList(ctx().listBase + name);
  };
  LISTED(run());
  run();
}

// --- Attribute stacks ---

void glPushAttrib(GLbitfield mask) {
  LISTED(glPushAttrib(mask));
  softgl::pushAttrib(ctx(), mask);
}
void glPopAttrib() {
  LISTED(glPopAttrib());
  softgl::popAttrib(ctx());
}

// --- Queries ---

void glGetFloatv(GLenum pname, GLfloat* params) {
  softgl::getFloats(ctx(), pname, params);
}
void glGetDoublev(GLenum pname, GLdouble* params) {
  // Room for sixteen floats, the size of a matrix. valueCount then says how many of them to hand
  // back, so the caller's array need hold no more than that.
  float f[16];
  softgl::getFloats(ctx(), pname, f);
  for (int i = 0; i < softgl::valueCount(pname); ++i)
    params[i] = f[i];
}
void glGetIntegerv(GLenum pname, GLint* params) {
  float f[16];
  softgl::getFloats(ctx(), pname, f);
  // Rounds to the nearest integer, halves away from zero: 2.5 gives 3, and 2.9999 gives 3 where a
  // plain cast would give 2.
  for (int i = 0; i < softgl::valueCount(pname); ++i)
    params[i] = static_cast<GLint>(std::lround(f[i]));
}
void glGetBooleanv(GLenum pname, GLboolean* params) {
  float f[16];
  softgl::getFloats(ctx(), pname, f);
  for (int i = 0; i < softgl::valueCount(pname); ++i)
    params[i] = f[i] != 0.0f ? GL_TRUE : GL_FALSE;
}
GLenum glGetError() {
  Context& c = ctx();
  // Reading the error also clears it, so a second call straight after returns GL_NO_ERROR.
  const GLenum e = c.error;
  c.error = GL_NO_ERROR;
  return e;
}
const GLubyte* glGetString(GLenum name) {
  const char* text = "";
  switch (name) {
  case GL_VENDOR: text = "gltour"; break;
  case GL_RENDERER: text = "gltour software renderer"; break;
  case GL_VERSION: text = "1.1 gltour"; break;
  default: break;
  }
  // Points to a string literal, which lasts as long as the program; the caller must not free it.
  return reinterpret_cast<const GLubyte*>(text);
}

void glFlush() {
  // Records present() itself, so replaying the list shows the front buffer at that point in the
  // drawing.
  LISTED(present());
  present();
}
void glFinish() {
  // Not recorded, unlike glFlush: it shows the front buffer at once even while a list is being
  // compiled.
  present();
}

} // extern "C"
