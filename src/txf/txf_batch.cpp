// Byte text drawn as one batch of quads per call, and the per-thread scratch
// space batches are built in.
#define GL_GLEXT_PROTOTYPES // glBindBuffer, declared with GL 1.5 in glext.h
#include "txf_batch.h"

#include <GL/glext.h>
#include <algorithm>
#include <memory>
#include <new>

namespace txf_detail {

int batchPath = 0; // experiment: 0 immediate, 1 arrays quads, 2 indexed triangles

namespace {

// Quads a batch can always hold, without any allocation.
constexpr int inlineQuads = 64;

// The vertices of the calling thread's batches. It grows to the largest batch
// drawn so far and lives until the thread ends.
struct Scratch {
  BatchVertex inlineVertices[4 * inlineQuads];
  std::unique_ptr<BatchVertex[]> vertices;
  int quads = 0; // what `vertices` holds
  std::unique_ptr<GLuint[]> indices;
  int indexedQuads = 0;

  // Room for `wanted` quads, or for as many as can be had.
  BatchVertex* take(int wanted, int* capacity) {
    if (wanted > quads && wanted > inlineQuads) {
      const int grown = std::max(wanted, 2 * quads);
      if (auto more = std::unique_ptr<BatchVertex[]>(new (std::nothrow)
                                                         BatchVertex[4 * std::size_t(grown)])) {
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

  const GLuint* triangleIndices(int count) {
    if (count > indexedQuads) {
      indices.reset(new GLuint[6 * std::size_t(count)]);
      for (int q = 0; q < count; ++q) {
        const GLuint base = 4 * q;
        const GLuint six[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(six, six + 6, indices.get() + 6 * q);
      }
      indexedQuads = count;
    }
    return indices.get();
  }
};

thread_local Scratch scratch;

} // namespace

QuadBatch::QuadBatch(int glyphs) : vertices_(scratch.take(glyphs, &capacity_)) {}

QuadBatch::~QuadBatch() {
  submit();
  if (pen_ != 0)
    glTranslatef(pen_, 0.0f, 0.0f);
}

void QuadBatch::submit() {
  if (used_ == 0)
    return;
  if (batchPath == 0) {
    glBegin(GL_QUADS);
    for (int i = 0; i < 4 * used_; ++i) {
      glTexCoord2fv(&vertices_[i].s);
      glVertex2fv(&vertices_[i].x);
    }
    glEnd();
  } else {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &vertices_[0].s);
    glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &vertices_[0].x);
    if (batchPath == 1) {
      glDrawArrays(GL_QUADS, 0, 4 * used_);
    } else {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
      glDrawElements(GL_TRIANGLES, 6 * used_, GL_UNSIGNED_INT, scratch.triangleIndices(used_));
    }
    glPopClientAttrib();
  }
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
