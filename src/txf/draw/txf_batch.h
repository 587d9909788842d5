// Text drawn as one batch of glyph quads per call: the quads of a call are
// written, moved along by the running pen offset, into scratch space the
// library keeps per thread, and submitted to GL together. Private to the
// library.
#pragma once

#include "txf/txf.h"
#include "txf/txf_layout.h"

namespace txf_detail {

// Draws `quads` quads of four vertices each with glDrawArrays(GL_QUADS) from
// client memory, in pieces (see txf.h), the caller's client array state saved
// and restored around it. Every batched call and drawTxfLayout end here.
void drawQuadArray(const TxfVertex* vertices, int quads);

// Collects quads for one batch. Room for `glyphs` quads is taken from the
// calling thread's scratch space when the batch is made; should that space be
// unobtainable, the batch is submitted in parts as it fills. The destructor
// submits what was added and translates the current matrix by the pen offset.
class QuadBatch {
public:
  explicit QuadBatch(int glyphs);
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void add(const TxfGlyphQuad& quad) {
    if (used_ == capacity_)
      submit();
    TxfVertex* out = vertices_ + 4 * used_;
    for (int corner = 0; corner < 4; ++corner) {
      const TxfGlyphCorner& in = quad.corners[corner];
      out[corner] = {pen_ + in.position[0], static_cast<GLfloat>(in.position[1]), in.texCoord[0],
                     in.texCoord[1]};
    }
    pen_ += quad.advance;
    ++used_;
  }

private:
  void submit();

  TxfVertex* vertices_;
  int capacity_; // quads that fit in vertices_
  int used_ = 0;
  GLfloat pen_ = 0;
};

} // namespace txf_detail
