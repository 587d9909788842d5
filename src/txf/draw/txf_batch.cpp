// Byte text drawn as one batch of quads per call, and the per-thread scratch
// space batches are built in.
#define GL_GLEXT_PROTOTYPES // what came after GL 1.1 is declared in glext.h
#include "txf/draw/txf_batch.h"

#include "txf/draw/txf_gl_version.h"

#include <GL/glext.h>
#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <new>

namespace txf_detail {

namespace {

// Quads a batch can always hold, without any allocation.
constexpr int inlineQuads = 16;

// The vertices of the calling thread's batches: a small fixed array, then one
// that grows to the largest batch drawn so far and lives until the thread ends.
struct Scratch {
  TxfVertex inlineVertices[4 * inlineQuads];
  std::unique_ptr<TxfVertex[]> vertices;
  int quads = 0; // what `vertices` holds

  // Room for `wanted` quads, or for as many as can be had; their number in
  // `capacity`.
  TxfVertex* take(int wanted, int* capacity) {
    if (wanted > quads && wanted > inlineQuads) {
      const int grown = quads < INT_MAX / 2 ? std::max(wanted, 2 * quads) : wanted;
      std::unique_ptr<TxfVertex[]> more(new (std::nothrow) TxfVertex[4 * std::size_t(grown)]);
      if (more) {
        vertices = std::move(more);
        quads = grown;
      }
    }
    if (quads > inlineQuads) {
      *capacity = quads;
      return vertices.get();
    }
    *capacity = inlineQuads;
    return inlineVertices;
  }
};

thread_local Scratch scratch;

// Client arrays other than the two a batch uses, which a draw would otherwise
// read for every vertex: those of GL 1.1, and those GL 1.4 added.
constexpr GLenum otherArrays[] = {GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_INDEX_ARRAY,
                                  GL_EDGE_FLAG_ARRAY};
constexpr GLenum otherArrays14[] = {GL_FOG_COORD_ARRAY, GL_SECONDARY_COLOR_ARRAY};

// Quads a draw call takes at most. On Mesa's llvmpipe a long text at one
// texel a pixel draws 1.5 to 1.8 times as fast in pieces of 8 to 32 quads as
// in one draw (16 in glMultiDrawArrays came out best), and tiny glyphs, which
// hardly fill anything, lose a few per cent at most (bench/txf_draw_bench,
// "the page's vertices in pieces"; docs/performance.md).
constexpr int pieceQuads = 16;
// Pieces a glMultiDrawArrays takes, from the tables below, made at compile time.
constexpr int piecesPerCall = 256;
constexpr int callQuads = piecesPerCall * pieceQuads;

template <typename Element, typename Value>
constexpr std::array<Element, piecesPerCall> table(Value value) {
  std::array<Element, piecesPerCall> made{};
  for (int i = 0; i < piecesPerCall; ++i)
    made[static_cast<std::size_t>(i)] = static_cast<Element>(value(i));
  return made;
}
constexpr auto pieceFirsts = table<GLint>([](int i) { return 4 * pieceQuads * i; });
constexpr auto pieceCounts = table<GLsizei>([](int) { return 4 * pieceQuads; });

// Draws `quads` quads from the arrays set, from vertex 0 on, a piece a draw:
// glMultiDrawArrays for up to piecesPerCall pieces at a time where the
// renderer has it (GL 1.4), else a glDrawArrays a piece.
void drawPieces(const TxfVertex* vertices, int quads, bool multiDraw) {
  for (int first = 0, count = 0; first < quads; first += count) {
    count = std::min(quads - first, callQuads);
    if (first > 0) {
      glTexCoordPointer(2, GL_FLOAT, sizeof(TxfVertex), &vertices[4 * std::size_t(first)].s);
      glVertexPointer(2, GL_FLOAT, sizeof(TxfVertex), &vertices[4 * std::size_t(first)].x);
    }
    const int whole = count / pieceQuads, rest = count % pieceQuads;
    if (multiDraw && whole > 0) {
      glMultiDrawArrays(GL_QUADS, pieceFirsts.data(), pieceCounts.data(), whole);
    } else {
      for (int piece = 0; piece < whole; ++piece)
        glDrawArrays(GL_QUADS, 4 * pieceQuads * piece, 4 * pieceQuads);
    }
    if (rest > 0)
      glDrawArrays(GL_QUADS, 4 * pieceQuads * whole, 4 * rest);
  }
}

} // namespace

// Client arrays and glDrawArrays(GL_QUADS): on Mesa's llvmpipe they draw tiny
// glyphs faster than one glBegin/glEnd or indexed triangles do. What GL 1.3
// to 1.5 added (texture units, more arrays, buffer objects, multiple draws)
// is used only where the renderer has it, so GL 1.1 draws the same.
void drawQuadArray(const TxfVertex* vertices, int quads) {
  if (quads <= 0)
    return;
  const GlVersion version = GlVersion::of(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  if (version.atLeast(1, 5))
    glBindBuffer(GL_ARRAY_BUFFER, 0); // client memory, not a buffer the caller bound
  for (const GLenum array : otherArrays)
    glDisableClientState(array);
  if (version.atLeast(1, 4))
    for (const GLenum array : otherArrays14)
      glDisableClientState(array);
  if (version.atLeast(1, 3)) {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    for (GLint unit = units - 1; unit > 0; --unit) {
      glClientActiveTexture(GL_TEXTURE0 + unit);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
  }
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, sizeof(TxfVertex), &vertices[0].s);
  glVertexPointer(2, GL_FLOAT, sizeof(TxfVertex), &vertices[0].x);
  if (quads <= pieceQuads)
    glDrawArrays(GL_QUADS, 0, 4 * quads);
  else
    drawPieces(vertices, quads, version.atLeast(1, 4));
  glPopClientAttrib();
}

QuadBatch::QuadBatch(int glyphs) : vertices_(scratch.take(glyphs, &capacity_)) {}

QuadBatch::~QuadBatch() {
  submit();
  if (pen_ != 0)
    glTranslatef(pen_, 0.0f, 0.0f);
}

void QuadBatch::submit() {
  drawQuadArray(vertices_, used_);
  used_ = 0;
}

} // namespace txf_detail

void drawTxfTextBatch(const TxfFont* font, const char* text, int length) {
  if (!font || !text || length <= 0)
    return;
  txf_detail::QuadBatch batch(length);
  for (int i = 0; i < length; ++i)
    batch.add(*findTxfQuad(font, static_cast<signed char>(text[i])));
}
