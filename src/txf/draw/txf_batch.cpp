// Byte text drawn as one batch of quads per call, and the per-thread scratch
// space batches are built in.
#define GL_GLEXT_PROTOTYPES // glBindBuffer, declared with GL 1.5 in glext.h
#include "txf/draw/txf_batch.h"

#include <GL/glext.h>
#include <algorithm>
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
// read for every vertex.
constexpr GLenum otherArrays[] = {GL_COLOR_ARRAY,     GL_NORMAL_ARRAY,    GL_INDEX_ARRAY,
                                  GL_EDGE_FLAG_ARRAY, GL_FOG_COORD_ARRAY, GL_SECONDARY_COLOR_ARRAY};

} // namespace

QuadBatch::QuadBatch(int glyphs) : vertices_(scratch.take(glyphs, &capacity_)) {}

QuadBatch::~QuadBatch() {
  submit();
  if (pen_ != 0)
    glTranslatef(pen_, 0.0f, 0.0f);
}

// One glDrawArrays(GL_QUADS) from client arrays: on Mesa's llvmpipe it draws
// tiny glyphs faster than one glBegin/glEnd or indexed triangles do.
void drawQuadArray(const TxfVertex* vertices, int quads) {
  if (quads <= 0)
    return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glBindBuffer(GL_ARRAY_BUFFER, 0); // client memory, not a buffer the caller bound
  for (const GLenum array : otherArrays)
    glDisableClientState(array);
  GLint units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  for (GLint unit = units - 1; unit > 0; --unit) {
    glClientActiveTexture(GL_TEXTURE0 + unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  // A vertex count is a GLsizei: more than INT_MAX / 4 quads take more draws.
  for (int drawn = 0; drawn < quads;) {
    const int part = std::min(quads - drawn, INT_MAX / 4);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TxfVertex), &vertices[4 * std::size_t(drawn)].s);
    glVertexPointer(2, GL_FLOAT, sizeof(TxfVertex), &vertices[4 * std::size_t(drawn)].x);
    glDrawArrays(GL_QUADS, 0, 4 * part);
    drawn += part;
  }
  glPopClientAttrib();
}

void QuadBatch::submit() {
  drawQuadArray(vertices_, used_);
  used_ = 0;
}

} // namespace txf_detail

void drawTxfTextBatch(const TxfFont* font, const char* text, int length) {
  if (length <= 0)
    return;
  txf_detail::QuadBatch batch(length);
  for (int i = 0; i < length; ++i)
    batch.add(*findTxfQuad(font, static_cast<signed char>(text[i])));
}
