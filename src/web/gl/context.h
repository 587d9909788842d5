// The state of the software OpenGL 1.1 renderer the browser tour draws with.
//
// OpenGL is a state machine: every gl call either changes a piece of the
// state below or sends vertices, bitmaps or pixel rectangles through the
// pipeline, which reads that state at the moment they pass. The pipeline, as
// the files of this folder implement it, in the order a vertex meets them:
//
//   vertex.cpp    current attributes, glBegin/glEnd and vertex arrays; each
//                 vertex transformed to eye and clip coordinates, lit,
//                 given its texture coordinates (generated where asked)
//   primitive.cpp vertices grouped into points, lines and polygons, clipped
//                 against the view volume and the user planes, divided by w
//                 and mapped to the viewport; faces culled
//   raster.cpp    the primitive cut into fragments, one per covered pixel,
//                 with its colour, depth and texture coordinates
//                 interpolated; stipples, widths and smoothing applied
//   fragment.cpp  texturing, fog, then the per-fragment tests (scissor,
//                 alpha, stencil, depth) and blending into the colour buffer
//   pixels.cpp    raster positions, glBitmap, glDrawPixels, glCopyPixels,
//                 glClear and the accumulation buffer
//   texture.cpp   texture objects, their images and sampling
//   eval.cpp      two-dimensional evaluators (glMap2f, glEvalMesh2)
//   state.cpp     enables, queries and the attribute stacks
//   api.cpp       the gl* entry points, and display lists, which record the
//                 calls made between glNewList and glEndList to replay them
//
// Colours are kept as floats from 0 to 1 all the way to the colour buffer,
// which stores 8 bits a channel; depth is a 24-bit integer, the stencil 8
// bits, the accumulation buffer floats. One context exists: the one the
// window of the browser tour (or a test) makes current.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace softgl {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Clip coordinates are kept in double precision: the depth of two surfaces
// in one plane (text on a face, lifted by a polygon offset of a few depth
// steps) must come out the same wherever their vertices lie.
struct DVec4 {
  double x = 0, y = 0, z = 0, w = 0;
};

// A 4 x 4 matrix in GL's column-major order: element (row r, column c) is
// m[c * 4 + r], so m[12..14] is the translation.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Vec4 operator*(const Vec4& v) const;
  DVec4 operator*(const DVec4& v) const;
  Mat4 operator*(const Mat4& b) const;
};
bool invert(const Mat4& a, Mat4& inverse); // false for a singular matrix
Mat4 transposed(const Mat4& a);

// A vertex as it leaves the vertex stage: clip coordinates for clipping, eye
// coordinates for user clip planes and fog, the lit colours of both faces
// and the texture coordinates. Clipping makes new vertices by interpolating
// all of these.
struct ClipVertex {
  DVec4 clip;
  Vec4 eye;
  Vec4 front; // colour when the primitive is front-facing (or unlit)
  Vec4 back;  // colour of a back face under two-sided lighting
  Vec4 tex;
  bool edge = true;
};

// A vertex in window coordinates: x and y in pixels from the lower left, z
// from 0 (near) to 1 (far), and 1/w for perspective-correct interpolation.
struct WindowVertex {
  float x = 0, y = 0, z = 0, invW = 1;
  Vec4 colour;
  Vec4 tex;
  float fogDistance = 0; // distance from the eye, for fog
};

struct Light {
  Vec4 ambient{0, 0, 0, 1};
  Vec4 diffuse{0, 0, 0, 1};
  Vec4 specular{0, 0, 0, 1};
  Vec4 position{0, 0, 1, 0}; // in eye coordinates
  Vec4 spotDirection{0, 0, -1, 0};
  float spotExponent = 0, spotCutoff = 180;
  float constantAttenuation = 1, linearAttenuation = 0, quadraticAttenuation = 0;
  bool enabled = false;
};

struct Material {
  Vec4 ambient{0.2f, 0.2f, 0.2f, 1};
  Vec4 diffuse{0.8f, 0.8f, 0.8f, 1};
  Vec4 specular{0, 0, 0, 1};
  Vec4 emission{0, 0, 0, 1};
  float shininess = 0;
};

// One mipmap level of a texture: RGBA floats, whatever the internal format
// (a luminance or intensity texel is spread over the channels it stands for).
struct TextureLevel {
  int width = 0, height = 0;
  std::vector<Vec4> texels;
};

struct Texture {
  GLenum target = 0; // GL_TEXTURE_1D or GL_TEXTURE_2D, fixed at the first bind
  std::vector<TextureLevel> levels;
  GLenum internalFormat = GL_RGBA;
  GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR, magFilter = GL_LINEAR;
  GLenum wrapS = GL_REPEAT, wrapT = GL_REPEAT;
};

// Texture-coordinate generation of one coordinate (s, t, r or q).
struct TexGen {
  bool enabled = false;
  GLenum mode = GL_EYE_LINEAR;
  Vec4 objectPlane, eyePlane;
};

struct Map2 {
  bool defined = false;
  int components = 0;
  float u1 = 0, u2 = 1, v1 = 0, v2 = 1;
  int uorder = 0, vorder = 0;
  std::vector<float> points; // vorder * uorder points of `components` floats, u fastest
};

struct ClientArray {
  bool enabled = false;
  GLint size = 4;
  GLenum type = GL_FLOAT;
  GLsizei stride = 0;
  const void* pointer = nullptr;
};

// The small state: everything glPushAttrib can save, kept apart from the
// buffers, objects and stacks so that a push copies only this.
struct State {
  // Light 0 alone starts with white diffuse and specular light.
  State() { lights[0].diffuse = lights[0].specular = {1, 1, 1, 1}; }

  GLenum drawBuffer = GL_BACK, readBuffer = GL_BACK;

  // --- Transformation ---
  GLenum matrixMode = GL_MODELVIEW;
  GLint viewport[4] = {0, 0, 0, 0};
  double depthNear = 0, depthFar = 1;
  bool normalize = false;
  std::array<Vec4, 6> clipPlanes{}; // eye coordinates
  std::array<bool, 6> clipPlaneEnabled{};

  // --- Current vertex attributes ---
  Vec4 colour{1, 1, 1, 1};
  Vec4 normal{0, 0, 1, 0};
  Vec4 texCoord{0, 0, 0, 1};
  float index = 1;
  bool edgeFlag = true;

  // --- Lighting ---
  bool lighting = false;
  std::array<Light, 8> lights;
  Material materials[2]; // front, back
  Vec4 lightModelAmbient{0.2f, 0.2f, 0.2f, 1};
  bool localViewer = false, twoSide = false;
  bool colourMaterial = false;
  GLenum colourMaterialFace = GL_FRONT_AND_BACK, colourMaterialMode = GL_AMBIENT_AND_DIFFUSE;
  GLenum shadeModel = GL_SMOOTH;

  // --- Primitives ---
  float pointSize = 1, lineWidth = 1;
  bool pointSmooth = false, lineSmooth = false, polygonSmooth = false;
  bool lineStipple = false, polygonStipple = false;
  GLint lineStippleFactor = 1;
  GLushort lineStipplePattern = 0xFFFF;
  int lineStippleCounter = 0; // runs on across a strip's segments
  std::array<std::uint32_t, 32> polygonStippleRows{};
  bool cullFace = false;
  GLenum cullFaceMode = GL_BACK, frontFace = GL_CCW;
  GLenum polygonMode[2] = {GL_FILL, GL_FILL};
  bool polygonOffsetFill = false, polygonOffsetLine = false, polygonOffsetPoint = false;
  float offsetFactor = 0, offsetUnits = 0;

  // --- Texturing ---
  bool texture1D = false, texture2D = false;
  GLuint bound1D = 0, bound2D = 0;
  GLenum texEnvMode = GL_MODULATE;
  Vec4 texEnvColour{0, 0, 0, 0};
  std::array<TexGen, 4> texGen{};

  // --- Fragments ---
  bool fog = false;
  GLenum fogMode = GL_EXP;
  Vec4 fogColour{0, 0, 0, 0};
  float fogDensity = 1, fogStart = 0, fogEnd = 1;
  bool scissorTest = false;
  GLint scissor[4] = {0, 0, 0, 0};
  bool alphaTest = false;
  GLenum alphaFunc = GL_ALWAYS;
  float alphaRef = 0;
  bool stencilTest = false;
  GLenum stencilFunc = GL_ALWAYS;
  GLint stencilRef = 0;
  GLuint stencilValueMask = 0xFF, stencilWriteMask = 0xFF;
  GLenum stencilFail = GL_KEEP, stencilDepthFail = GL_KEEP, stencilPass = GL_KEEP;
  bool depthTest = false;
  GLenum depthFunc = GL_LESS;
  bool depthWrite = true;
  bool blend = false;
  GLenum blendSrc = GL_ONE, blendDst = GL_ZERO;
  bool dither = true;
  bool colourWrite[4] = {true, true, true, true};

  // --- Clearing ---
  Vec4 clearColour{0, 0, 0, 0};
  Vec4 clearAccum{0, 0, 0, 0};
  double clearDepth = 1;
  GLint clearStencil = 0;

  // --- Pixels ---
  Vec4 rasterPos{0, 0, 0, 1}; // window coordinates
  bool rasterPosValid = true;
  Vec4 rasterColour{1, 1, 1, 1};
  Vec4 rasterTexCoord{0, 0, 0, 1};
  float rasterDistance = 0;
  float zoomX = 1, zoomY = 1;
  GLint unpackAlignment = 4, unpackRowLength = 0, unpackSkipRows = 0, unpackSkipPixels = 0;
  GLboolean unpackLsbFirst = GL_FALSE, unpackSwapBytes = GL_FALSE;
  GLint packAlignment = 4;

  // --- Evaluators ---
  bool map2Vertex3Enabled = false, map2Vertex4Enabled = false, autoNormal = false;
  int gridUn = 1, gridVn = 1;
  float gridU1 = 0, gridU2 = 1, gridV1 = 0, gridV2 = 1;

  GLuint listBase = 0;
  GLenum hints[4] = {GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE};
};

struct Context : State {
  Context() = default;

  // --- The frame buffer ---
  int width = 0, height = 0;
  bool doubleBuffered = false, hasAlpha = false, hasDepth = false, hasStencil = false,
       hasAccum = false;
  std::vector<std::uint8_t> front, back; // RGBA, row 0 at the bottom
  std::vector<std::uint32_t> depth;      // 24 bits used
  std::vector<std::uint8_t> stencil;
  std::vector<float> accum; // RGBA
  std::uint8_t* drawPixels();
  const std::uint8_t* readPixels() const;
  void resize(int w, int h);

  // --- Matrix stacks ---
  std::vector<Mat4> modelview{Mat4{}}, projection{Mat4{}}, textureMatrix{Mat4{}};
  std::vector<Mat4>& stack();
  Mat4& current() { return stack().back(); }

  // --- The primitive between glBegin and glEnd ---
  GLenum primitive = 0;
  bool insideBegin = false;
  std::vector<ClipVertex> vertices;

  // --- Objects ---
  std::map<GLuint, Texture> textures; // name 0 is the default texture of each target
  Texture default1D, default2D;
  Texture* texture(GLenum target);
  GLuint nextTextureName = 1;
  Map2 map2Vertex3, map2Vertex4;

  // --- Vertex arrays (client state) ---
  ClientArray vertexArray, normalArray, colourArray, texCoordArray;

  // --- Display lists ---
  std::map<GLuint, std::vector<std::function<void()>>> lists;
  GLuint compilingList = 0; // 0 when not compiling
  GLenum compileMode = GL_COMPILE;
  std::vector<std::function<void()>> compiled;
  int listDepth = 0;

  // --- Attribute stacks ---
  std::vector<std::pair<GLbitfield, State>> attribStack;
  std::vector<std::pair<GLbitfield, std::array<ClientArray, 4>>> clientAttribStack;
  std::vector<std::array<GLint, 6>> clientPixelStack;

  GLenum error = GL_NO_ERROR;
  void setError(GLenum e) {
    if (error == GL_NO_ERROR)
      error = e;
  }

  // The window system's hook: called at glFlush, glFinish and by the GLUT
  // buffer swap with the buffer to show.
  std::function<void(const std::uint8_t* rgba, int width, int height)> present;
};

// The context the gl* calls work on; null before the window exists.
Context* currentContext();
void makeCurrent(Context* context);

// --- Pipeline stages (see the files named at the top) ---

// vertex.cpp
ClipVertex transformVertex(Context& c, const Vec4& object);
Vec4 lightVertex(Context& c, const Vec4& eye, const Vec4& eyeNormal, int face, const Vec4& colour);
Vec4 eyeNormalOf(Context& c, const Vec4& normal);
void emitVertex(Context& c, const Vec4& object);
void applyColourMaterial(Context& c);
void arrayElement(Context& c, GLint i);

// primitive.cpp
void beginPrimitive(Context& c, GLenum mode);
void endPrimitive(Context& c);
void drawPoint(Context& c, const ClipVertex& v);
void drawLine(Context& c, const ClipVertex& a, const ClipVertex& b, bool lastOfStrip);
void drawPolygon(Context& c, std::vector<ClipVertex> polygon, int provoking);
bool toWindow(Context& c, const ClipVertex& v, WindowVertex& w, bool backFacing);
bool clipPointInside(const Context& c, const ClipVertex& v);

// raster.cpp
void rasterTriangle(Context& c, const WindowVertex& a, const WindowVertex& b, const WindowVertex& d,
                    bool flat, const Vec4& flatColour, float depthOffset);
void rasterLine(Context& c, const WindowVertex& a, const WindowVertex& b, bool flat,
                const Vec4& flatColour, bool resetStipple);
void rasterPoint(Context& c, const WindowVertex& v);

// fragment.cpp: one fragment at pixel (x, y); `coverage` scales its alpha
// (antialiasing); the texture derivatives choose the mipmap level.
struct Fragment {
  int x = 0, y = 0;
  float z = 0;
  Vec4 colour;
  Vec4 tex;
  float fogDistance = 0;
  float lambda = 0; // level of detail of the texture lookup
  float coverage = 1;
};
void shadeFragment(Context& c, Fragment& f);
void writeFragment(Context& c, const Fragment& f);
bool texturing(const Context& c);
float fogFactor(const Context& c, float distance);

// texture.cpp
Vec4 sampleTexture(const Context& c, float s, float t, float lambda);
const Texture* activeTexture(const Context& c);
void storeTexImage(Context& c, GLenum target, GLint level, GLint internalFormat, GLsizei w,
                   GLsizei h, GLenum format, GLenum type, const void* pixels);
void storeTexSubImage(Context& c, GLenum target, GLint level, GLint x, GLint y, GLsizei w,
                      GLsizei h, GLenum format, GLenum type, const void* pixels);

// pixels.cpp
void setRasterPos(Context& c, const Vec4& object);
void bitmap(Context& c, GLsizei w, GLsizei h, float xo, float yo, float xm, float ym,
            const GLubyte* bits);
void drawPixelRect(Context& c, GLsizei w, GLsizei h, GLenum format, GLenum type,
                   const void* pixels);
void copyPixelRect(Context& c, GLint x, GLint y, GLsizei w, GLsizei h, GLenum type);
void clearBuffers(Context& c, GLbitfield mask);
void accumulate(Context& c, GLenum op, float value);
void readPixelRect(Context& c, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                   void* pixels);
// Unpacks a client image of `format` and `type` into RGBA floats, honouring
// the unpack alignment and row length.
std::vector<Vec4> unpackImage(const Context& c, GLsizei w, GLsizei h, GLenum format, GLenum type,
                              const void* pixels);

// eval.cpp
void map2(Context& c, GLenum target, float u1, float u2, GLint ustride, GLint uorder, float v1,
          float v2, GLint vstride, GLint vorder, const float* points);
void evalMesh2(Context& c, GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2);
void evalCoord2(Context& c, float u, float v);

// state.cpp
void setEnabled(Context& c, GLenum cap, bool on);
bool isEnabled(const Context& c, GLenum cap);
void pushAttrib(Context& c, GLbitfield mask);
void popAttrib(Context& c);
void getFloats(Context& c, GLenum pname, float* out);
int valueCount(GLenum pname);

} // namespace softgl
