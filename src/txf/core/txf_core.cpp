// The core-profile renderer: GLSL 330 programs, glyph quads in vertex buffers
// drawn as indexed triangles, and a text's shadow, outline and glyphs drawn as
// instances of one draw call. GL is reached through libepoxy.
#include <epoxy/gl.h>

#include "txf/txf_core.h"

#include "txf/core/txf_core_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int maxLayers = txf_detail::maxCoreLayers;

// Two variants of each shader: for text drawn as one layer (the glyphs alone),
// and for text with a shadow or an outline, drawn as instances of one draw,
// one a layer. Instances are drawn in order, so each layer covers the whole
// text before the next one starts. The one-layer variant indexes nothing by
// instance or varying: llvmpipe draws it about twice as fast.
//
// Vertex positions come from the layout in texels and are moved by the origin,
// and per layer by its offset (the shadow's), before the matrix.
constexpr const char* vertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 matrix;
uniform vec2 origin;
out vec2 atlasCoord;
#if LAYERS
uniform vec2 offsets[3];
flat out int layer;
#endif

void main() {
  atlasCoord = texCoord;
#if LAYERS
  layer = gl_InstanceID;
  vec2 offset = offsets[gl_InstanceID];
#else
  vec2 offset = vec2(0.0);
#endif
  gl_Position = matrix * vec4(origin + offset + position, 0.0, 1.0);
}
)";

// A coverage texel is the glyph's alpha. A distance-field texel holds the
// distance to the outline, 128 on it, falling by 128 / spread a texel
// outwards; the shader works in those units (the texel value less 128,
// positive inside), which stay within a few hundred whatever the spread. A
// layer's coverage ramps from its edge.x to its edge.y, widened by one pixel:
// `pixel` is how much distance one pixel spans here, the length of the
// distance's screen-space gradient, so the antialiased ramp stays one pixel
// wide at any magnification and in any direction (fwidth's |dx| + |dy| would
// blur diagonal edges by up to 1.4). Colours are straight and written
// premultiplied.
constexpr const char* fragmentShader = R"(
uniform sampler2D atlas;
uniform vec4 colours[3];
uniform vec2 edges[3];
in vec2 atlasCoord;
out vec4 fragColour;
#if LAYERS
flat in int layer;
#else
const int layer = 0;
#endif

void main() {
  float texel = texture(atlas, atlasCoord).a;
#if DISTANCE_FIELD
  float distance = texel * 255.0 - 128.0;
  float pixel = max(length(vec2(dFdx(distance), dFdy(distance))), 1e-4);
  vec2 edge = edges[layer];
  float coverage = clamp((distance - edge.x + 0.5 * pixel) / (edge.y - edge.x + pixel), 0.0, 1.0);
#else
  float coverage = texel;
#endif
  vec4 colour = colours[layer];
  fragColour = vec4(colour.rgb * colour.a, colour.a) * coverage;
}
)";

constexpr std::size_t vertexBytes = sizeof(TxfVertex);
constexpr std::size_t quadBytes = 4 * vertexBytes;
// Quads in each piece of a long text's draw (see submit).
constexpr std::size_t pieceQuads = 128;

// Whether a context is current. Every call checks before it reaches GL:
// libepoxy finds a function on its first call through the current context,
// and without one it aborts. (glGetString is GL 1.0's, which it finds in the
// library itself.)
bool contextCurrent() {
  return glGetString(GL_VERSION) != nullptr;
}

// A text's origin that can be drawn at: neither coordinate NaN or infinite.
bool finite(float x, float y) {
  return std::isfinite(x) && std::isfinite(y);
}

// A context is current and offers desktop GL 3.3 or later; else why not.
const char* contextFailure() {
  if (!contextCurrent())
    return "no OpenGL context is current.";
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33)
    return "OpenGL 3.3 or later is needed.";
  return nullptr;
}

// Integer state that a call changes only to put it back.
class SavedInteger {
public:
  SavedInteger(GLenum query, void (*restore)(GLenum, GLint), GLenum target)
      : restore_(restore), target_(target) {
    glGetIntegerv(query, &value_);
  }
  ~SavedInteger() { restore_(target_, value_); }
  SavedInteger(const SavedInteger&) = delete;
  SavedInteger& operator=(const SavedInteger&) = delete;

private:
  void (*restore_)(GLenum, GLint);
  GLenum target_;
  GLint value_ = 0;
};

void setPixelStore(GLenum name, GLint value) {
  glPixelStorei(name, value);
}
void bindBuffer(GLenum target, GLint name) {
  glBindBuffer(target, static_cast<GLuint>(name));
}
void bindTexture(GLenum target, GLint name) {
  glBindTexture(target, static_cast<GLuint>(name));
}

// The unpack state an upload of packed one-byte rows needs (alignment 1, no
// row length or skips, no pixel unpack buffer) and the 2D texture binding,
// put back as they were when it goes.
class TexelUpload {
public:
  TexelUpload() {
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  }

private:
  const SavedInteger binding_{GL_TEXTURE_BINDING_2D, bindTexture, GL_TEXTURE_2D};
  const SavedInteger unpackBuffer_{GL_PIXEL_UNPACK_BUFFER_BINDING, bindBuffer,
                                   GL_PIXEL_UNPACK_BUFFER};
  const SavedInteger alignment_{GL_UNPACK_ALIGNMENT, setPixelStore, GL_UNPACK_ALIGNMENT};
  const SavedInteger rowLength_{GL_UNPACK_ROW_LENGTH, setPixelStore, GL_UNPACK_ROW_LENGTH};
  const SavedInteger skipRows_{GL_UNPACK_SKIP_ROWS, setPixelStore, GL_UNPACK_SKIP_ROWS};
  const SavedInteger skipPixels_{GL_UNPACK_SKIP_PIXELS, setPixelStore, GL_UNPACK_SKIP_PIXELS};
};

// Rows [begin, end) of the font's image, one byte a texel: the image's own
// bytes, or the luminance bytes of a font read with luminance-alpha pairs,
// copied into `scratch`.
const GLubyte* imageRows(const TxfFont& font, int begin, int end, std::vector<GLubyte>& scratch) {
  const std::size_t width = std::size_t(font.imageWidth);
  if (font.imageTexelBytes != 2)
    return font.image + std::size_t(begin) * width;
  const std::size_t texels = width * std::size_t(end - begin);
  scratch.resize(texels);
  const GLubyte* pairs = font.image + 2 * std::size_t(begin) * width;
  for (std::size_t i = 0; i < texels; ++i)
    scratch[i] = pairs[2 * i];
  return scratch.data();
}

// The kind and the spread a font records, if any.
const txf_detail::FontRecord* recordOf(const TxfFont& font) {
  const TxfFontStorage* store = font.storage.get();
  return store && store->record.kindRecorded ? &store->record : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The font's texture

TxfCoreFont::TxfCoreFont(const TxfFont& font, bool mipmaps)
    : TxfCoreFont(font, recordOf(font) ? recordOf(font)->kind : TxfFontKind::coverage, mipmaps) {}

TxfCoreFont::TxfCoreFont(const TxfFont& font, TxfFontKind kind, bool mipmaps)
    : font_(&font), kind_(kind), mipmaps_(mipmaps) {
  const char* disagreement = nullptr;
  if (const txf_detail::FontRecord* record = recordOf(font)) {
    if (record->kind != kind)
      disagreement = record->kind == TxfFontKind::distanceField
                         ? "the font records that it is a distance field: drawn as one."
                         : "the font records that it is coverage: drawn as coverage.";
    kind_ = record->kind;
  }
  failure_ = contextFailure();
  if (failure_)
    return;
  if (!font.image || font.imageTexelBytes < 1) {
    failure_ = "the font has no image.";
    return;
  }
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  if (font.imageWidth > maxSide || font.imageHeight > maxSide) {
    failure_ = "the image is too large for this GL.";
    return;
  }

  // A font read with luminance-alpha pairs keeps both bytes of a texel alike.
  std::vector<GLubyte> bytes;
  const GLubyte* image = imageRows(font, 0, font.imageHeight, bytes);
  if (font.storage)
    bands_ = font.storage->imageChanges.size(); // the image as it is now
  const TexelUpload upload;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.imageWidth, font.imageHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, image);
  // Sampled as white with the texel as alpha, like the fixed-function
  // library's alpha textures, so that a program's own shader can use it too.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps && kind_ == TxfFontKind::coverage) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  failure_ = disagreement;
}

TxfCoreFont::~TxfCoreFont() {
  if (texture_ && contextCurrent())
    glDeleteTextures(1, &texture_);
}

void TxfCoreFont::refresh() const {
  const TxfFontStorage* store = font_->storage.get();
  if (!store || bands_ >= store->imageChanges.size())
    return;
  int begin = font_->imageHeight, end = 0;
  for (std::size_t i = bands_; i < store->imageChanges.size(); ++i) {
    begin = std::min(begin, store->imageChanges[i].begin);
    end = std::max(end, store->imageChanges[i].end);
  }
  bands_ = store->imageChanges.size();
  if (!texture_ || begin >= end)
    return;
  std::vector<GLubyte> bytes;
  const GLubyte* rows = imageRows(*font_, begin, end, bytes);
  const TexelUpload upload;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, font_->imageWidth, end - begin, GL_RED,
                  GL_UNSIGNED_BYTE, rows);
  if (mipmaps_ && kind_ == TxfFontKind::coverage)
    glGenerateMipmap(GL_TEXTURE_2D);
}

// ---------------------------------------------------------------------------
// Prepared texts

TxfCoreText::~TxfCoreText() {
  release();
}

TxfCoreText::TxfCoreText(TxfCoreText&& other) noexcept {
  *this = std::move(other);
}

TxfCoreText& TxfCoreText::operator=(TxfCoreText&& other) noexcept {
  if (this != &other) {
    release();
    font_ = std::exchange(other.font_, nullptr);
    vertexArray_ = std::exchange(other.vertexArray_, 0);
    buffer_ = std::exchange(other.buffer_, 0);
    quads_ = std::exchange(other.quads_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void TxfCoreText::release() {
  if ((vertexArray_ || buffer_) && contextCurrent()) {
    if (vertexArray_)
      glDeleteVertexArrays(1, &vertexArray_);
    if (buffer_)
      glDeleteBuffers(1, &buffer_);
  }
  vertexArray_ = buffer_ = 0;
  font_ = nullptr;
  quads_ = capacity_ = 0;
}

// ---------------------------------------------------------------------------
// The renderer

namespace {

// The values a program's uniforms were last given, so that a draw sets only
// those that differ. The program is the renderer's own: nothing else sets them.
struct Uniforms {
  float matrix[16];
  float origin[2];
  float offsets[2 * maxLayers];
  float colours[4 * maxLayers];
  float edges[2 * maxLayers];
};

struct Program {
  GLuint name = 0;
  GLint matrix = -1, origin = -1, offsets = -1, colours = -1, edges = -1;
  Uniforms last{};
  bool set = false; // whether `last` holds what the program has
};

template <std::size_t N>
bool changed(float (&last)[N], const float* now) {
  if (std::memcmp(last, now, sizeof last) == 0)
    return false;
  std::memcpy(last, now, sizeof last);
  return true;
}

} // namespace

struct TxfCoreRenderer::State {
  const char* failure = nullptr;
  char log[1024] = {};
  Program programs[2][2]; // [distance field][layered]
  GLuint indices = 0;
  std::size_t indexQuads = 0; // quads the index buffer covers
  TxfCoreText stream;         // where texts drawn straight from a layout go
  std::size_t streamUsed = 0; // its quads written since its storage was last replaced
  // The pieces of a long text's one draw call, kept to be reused.
  std::vector<GLsizei> pieceCounts;
  std::vector<const void*> pieceIndices;
  std::vector<GLint> pieceBases;

  Program& program(TxfFontKind kind, bool layered) {
    return programs[kind == TxfFontKind::distanceField][layered];
  }
  bool compile(Program& program, bool distanceField, bool layered);
  bool ensureIndices(std::size_t quads);
  void makeArrays(TxfCoreText& text);
  const char* submit(const TxfCoreText& text, GLint firstVertex, float x, float y,
                     const float matrix[16], const TxfTextStyle& style);
};

bool TxfCoreRenderer::State::compile(Program& target, bool field, bool layered) {
  const char* version = "#version 330 core\n";
  const char* kind = field ? "#define DISTANCE_FIELD 1\n" : "#define DISTANCE_FIELD 0\n";
  const char* layers = layered ? "#define LAYERS 1\n" : "#define LAYERS 0\n";
  GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
  const char* sources[2][4] = {{version, kind, layers, vertexShader},
                               {version, kind, layers, fragmentShader}};
  target.name = glCreateProgram();
  bool ok = true;
  for (int i = 0; i < 2 && ok; ++i) {
    glShaderSource(shaders[i], 4, sources[i], nullptr);
    glCompileShader(shaders[i]);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
      const int prefix = std::snprintf(log, sizeof log, "a shader did not compile: ");
      glGetShaderInfoLog(shaders[i], GLsizei(sizeof log) - prefix, nullptr, log + prefix);
      ok = false;
    }
    glAttachShader(target.name, shaders[i]);
  }
  if (ok) {
    glLinkProgram(target.name);
    GLint linked = GL_FALSE;
    glGetProgramiv(target.name, GL_LINK_STATUS, &linked);
    if (!linked) {
      const int prefix = std::snprintf(log, sizeof log, "a program did not link: ");
      glGetProgramInfoLog(target.name, GLsizei(sizeof log) - prefix, nullptr, log + prefix);
      ok = false;
    }
  }
  for (GLuint shader : shaders)
    glDeleteShader(shader); // freed with the program
  if (!ok)
    return false;
  target.matrix = glGetUniformLocation(target.name, "matrix");
  target.origin = glGetUniformLocation(target.name, "origin");
  target.offsets = glGetUniformLocation(target.name, "offsets");
  target.colours = glGetUniformLocation(target.name, "colours");
  target.edges = glGetUniformLocation(target.name, "edges");
  // The sampler reads unit 0, which is every sampler's default.
  return true;
}

// Two triangles a quad, for at least `quads` quads. The buffer is filled
// through GL_ARRAY_BUFFER: GL_ELEMENT_ARRAY_BUFFER belongs to whichever
// vertex array is bound.
bool TxfCoreRenderer::State::ensureIndices(std::size_t quads) {
  if (quads <= indexQuads)
    return true;
  const std::size_t grown = std::max({quads, 2 * indexQuads, std::size_t{256}});
  if (grown > 0xFFFFFFFFu / 4)
    return false; // beyond 32-bit indices
  std::vector<GLuint> made(6 * grown);
  for (std::size_t q = 0; q < grown; ++q) {
    const GLuint first = GLuint(4 * q);
    const GLuint quad[] = {first, first + 1, first + 2, first, first + 2, first + 3};
    std::copy(quad, quad + 6, made.begin() + std::ptrdiff_t(6 * q));
  }
  glBindBuffer(GL_ARRAY_BUFFER, indices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(made.size() * sizeof(GLuint)), made.data(),
               GL_STATIC_DRAW);
  indexQuads = grown;
  return true;
}

// A text's buffer and vertex array: TxfVertex as attribute 0 (x, y) and 1 (s, t).
void TxfCoreRenderer::State::makeArrays(TxfCoreText& text) {
  glGenVertexArrays(1, &text.vertexArray_);
  glGenBuffers(1, &text.buffer_);
  glBindVertexArray(text.vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, text.buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadBytes), nullptr, GL_STATIC_DRAW);
  text.capacity_ = 1;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, GLsizei(vertexBytes), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, GLsizei(vertexBytes),
                        reinterpret_cast<const void*>(offsetof(TxfVertex, s)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
}

TxfCoreRenderer::TxfCoreRenderer() : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.failure = contextFailure();
  if (s.failure)
    return;
  for (const bool field : {false, true})
    for (const bool layered : {false, true})
      if (!s.compile(s.program(field ? TxfFontKind::distanceField : TxfFontKind::coverage, layered),
                     field, layered)) {
        s.failure = s.log;
        return;
      }
  // Leaves the GL_ARRAY_BUFFER and vertex array bindings as they were.
  const SavedInteger arrayBuffer(GL_ARRAY_BUFFER_BINDING, bindBuffer, GL_ARRAY_BUFFER);
  GLint vertexArray = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
  glGenBuffers(1, &s.indices);
  s.ensureIndices(1);
  s.makeArrays(s.stream);
  glBindVertexArray(GLuint(vertexArray));
}

TxfCoreRenderer::~TxfCoreRenderer() {
  State& s = *state_;
  if (!contextCurrent())
    return;
  for (const auto& byKind : s.programs)
    for (const Program& program : byKind)
      if (program.name)
        glDeleteProgram(program.name);
  if (s.indices)
    glDeleteBuffers(1, &s.indices);
}

const char* TxfCoreRenderer::failure() const {
  return state_->failure;
}

void TxfCoreRenderer::prepare(TxfCoreText& text, const TxfCoreFont& font, const TxfLayout& layout) {
  State& s = *state_;
  text.quads_ = 0;
  text.font_ = &font;
  const std::size_t quads = layout.font() == &font.font() ? txfLayoutQuadCount(layout) : 0;
  if (s.failure || quads == 0 || !contextCurrent() || !s.ensureIndices(quads))
    return;
  if (!text.vertexArray_)
    s.makeArrays(text);
  glBindVertexArray(text.vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, text.buffer_);
  // New storage each time (drivers hand out fresh memory while a draw still
  // reads the old), as large as the largest text it has held.
  text.capacity_ = std::max(text.capacity_, quads);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(text.capacity_ * quadBytes), nullptr, GL_STATIC_DRAW);
  auto* out = static_cast<TxfVertex*>(
      glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads * quadBytes),
                       GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT));
  if (!out)
    return;
  const std::size_t written = writeTxfLayoutVertices(layout, out, quads);
  if (glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE)
    text.quads_ = written;
}

void TxfCoreRenderer::prepare(TxfCoreText& text, const TxfCoreFont& font, const char* utf8,
                              int length) {
  prepare(text, font, layOutTxfText(&font.font(), utf8, length));
}

const char* TxfCoreRenderer::draw(const TxfCoreText& text, float x, float y, const float matrix[16],
                                  const TxfTextStyle& style) {
  if (state_->failure || !matrix || !finite(x, y) || text.quads_ == 0 || !text.font_ ||
      !text.font_->texture() || !contextCurrent())
    return nullptr;
  text.font_->refresh();
  glBindVertexArray(text.vertexArray_);
  return state_->submit(text, 0, x, y, matrix, style);
}

const char* TxfCoreRenderer::draw(const TxfCoreFont& font, const TxfLayout& layout, float x,
                                  float y, const float matrix[16], const TxfTextStyle& style) {
  State& s = *state_;
  const std::size_t quads = layout.font() == &font.font() ? txfLayoutQuadCount(layout) : 0;
  if (s.failure || !matrix || !finite(x, y) || quads == 0 || !font.texture() || !contextCurrent() ||
      !s.ensureIndices(quads))
    return nullptr;
  font.refresh();
  // The stream is written on from where the last text ended, with no wait for
  // the draws still reading what lies before; when it is full it gets new
  // storage (twice as large while texts outgrow it) and starts again at 0.
  TxfCoreText& stream = s.stream;
  glBindVertexArray(stream.vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, stream.buffer_);
  if (s.streamUsed + quads > stream.capacity_) {
    stream.capacity_ = std::max(stream.capacity_, std::max(quads, std::size_t{4096}));
    if (quads > stream.capacity_ / 2)
      stream.capacity_ = 2 * quads;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stream.capacity_ * quadBytes), nullptr,
                 GL_STREAM_DRAW);
    s.streamUsed = 0;
  }
  auto* out = static_cast<TxfVertex*>(glMapBufferRange(
      GL_ARRAY_BUFFER, GLintptr(s.streamUsed * quadBytes), GLsizeiptr(quads * quadBytes),
      GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT));
  if (!out)
    return nullptr;
  const std::size_t written = writeTxfLayoutVertices(layout, out, quads);
  if (glUnmapBuffer(GL_ARRAY_BUFFER) != GL_TRUE)
    return nullptr;
  stream.font_ = &font;
  stream.quads_ = written;
  const char* disagreement = s.submit(stream, GLint(4 * s.streamUsed), x, y, matrix, style);
  s.streamUsed += quads;
  return disagreement;
}

const char* TxfCoreRenderer::draw(const TxfCoreFont& font, const char* utf8, int length, float x,
                                  float y, const float matrix[16], const TxfTextStyle& style) {
  return matrix && finite(x, y)
             ? draw(font, layOutTxfText(&font.font(), utf8, length), x, y, matrix, style)
             : nullptr;
}

// The draw itself, with the text's vertex array bound: program, texture,
// blending, the uniforms that changed, and one indexed draw of every layer.
const char* TxfCoreRenderer::State::submit(const TxfCoreText& text, GLint firstVertex, float x,
                                           float y, const float matrix[16],
                                           const TxfTextStyle& style) {
  const TxfFontKind kind = text.font_->kind();
  const txf_detail::DrawnStyle drawn = txf_detail::drawnStyleOf(style, &text.font_->font());
  const txf_detail::CoreLayers layers =
      txf_detail::coreLayersOf(drawn, kind == TxfFontKind::distanceField);
  Program& program = this->program(kind, layers.count > 1);
  const float origin[2] = {x, y};

  glUseProgram(program.name);
  Uniforms& last = program.last;
  const bool all = !program.set;
  program.set = true;
  if (changed(last.matrix, matrix) || all)
    glUniformMatrix4fv(program.matrix, 1, GL_FALSE, matrix);
  if (changed(last.origin, origin) || all)
    glUniform2fv(program.origin, 1, origin);
  if (changed(last.offsets, layers.offsets) || all)
    glUniform2fv(program.offsets, maxLayers, layers.offsets);
  if (changed(last.colours, layers.colours) || all)
    glUniform4fv(program.colours, maxLayers, layers.colours);
  if (kind == TxfFontKind::distanceField && (changed(last.edges, layers.edges) || all))
    glUniform2fv(program.edges, maxLayers, layers.edges);

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, text.font_->texture());
  glBindSampler(0, 0);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  const GLsizei indexCount = GLsizei(6 * text.quads_);
  if (layers.count == 1 && text.quads_ > pieceQuads) {
    // Still one call, in pieces that each index the first pieceQuads quads
    // from a base vertex of their own: Mesa's llvmpipe draws an indexed draw
    // of many hundred quads at half the speed of the same quads in pieces of
    // a hundred or so (bench/txf_draw_bench, "core: prepared page"). Layered
    // text stays one instanced draw, since each layer must cover the whole
    // text before the next.
    pieceCounts.clear();
    pieceIndices.clear();
    pieceBases.clear();
    for (std::size_t q = 0; q < text.quads_; q += pieceQuads) {
      pieceCounts.push_back(GLsizei(6 * std::min(pieceQuads, text.quads_ - q)));
      pieceIndices.push_back(nullptr);
      pieceBases.push_back(firstVertex + GLint(4 * q));
    }
    glMultiDrawElementsBaseVertex(GL_TRIANGLES, pieceCounts.data(), GL_UNSIGNED_INT,
                                  pieceIndices.data(), GLsizei(pieceCounts.size()),
                                  pieceBases.data());
  } else if (layers.count == 1)
    glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, GLuint(4 * text.quads_ - 1), indexCount,
                                  GL_UNSIGNED_INT, nullptr, firstVertex);
  else
    glDrawElementsInstancedBaseVertex(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                      layers.count, firstVertex);
  return kind == TxfFontKind::distanceField ? drawn.disagreement : nullptr;
}
