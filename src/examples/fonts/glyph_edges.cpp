#include "glyph_edges.h"

#include <GL/gl.h>

static_assert(edgesAlphaTested == GL_ALPHA_TEST && edgesBlended == GL_BLEND &&
                  edgesTestedAndBlended == GL_ALPHA_TEST + GL_BLEND,
              "the menu values are the enumerants they stand for");

void cutGlyphEdges(int choice) {
  switch (choice) {
  case edgesWhole:
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    break;
  case edgesAlphaTested:
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    break;
  case edgesBlended:
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    break;
  case edgesTestedAndBlended:
    // A low threshold drops only the empty texels, so that blending has
    // fewer fragments to mix while keeping the faint edges.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.0625f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    break;
  default: break;
  }
}
