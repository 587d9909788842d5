// Text in one call: laid out, placed in window pixels, sized and coloured,
// with every piece of GL state it needs set and put back.
#include "txf/txf_layout.h"
#include "txf/txf_text.h"

#include <cmath>
#include <cstring>

float drawTxfTextAt(TxfFont* font, const char* utf8, float x, float y, float size,
                    const TxfColour& colour) {
  if (!font || !utf8 || !std::isfinite(x) || !std::isfinite(y))
    return 0;
  if (!glGetString(GL_VERSION))
    return 0; // no context
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] <= 0 || viewport[3] <= 0)
    return 0;
  if (font->textureName == 0 && setUpTxfReadyTexture(font, false) == 0)
    return 0;
  const TxfLayout layout = layOutTxfText(font, utf8, static_cast<int>(std::strlen(utf8)));

  // Texels to pixels: the size asked for over the size the font was made at
  // (for a font that does not record it, its ascent and descent together).
  const TxfFontInfo info = txfFontInfo(font);
  const float made = info.pixelSize > 0 ? static_cast<float>(info.pixelSize)
                                        : static_cast<float>(font->ascent + font->descent);
  const float scale = std::isfinite(size) && size > 0 && made > 0 ? size / made : 1;
  // At one texel a pixel, a whole-pixel pen keeps every glyph on its texels.
  if (scale == 1) {
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
  }

  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT |
               GL_TRANSFORM_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
  // Text lies over the picture, flat and unlit, whatever the program draws with.
  for (const GLenum capability :
       {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
        GL_TEXTURE_1D, GL_ALPHA_TEST, GL_COLOR_LOGIC_OP})
    glDisable(capability);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(x, y, 0);
  glScalef(scale, scale, 1);
  if (info.recorded && info.kind == TxfFontKind::distanceField) {
    TxfTextStyle style;
    style.colour = colour;
    drawTxfStyledText(layout, style);
  } else {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font->textureName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(colour.red, colour.green, colour.blue, colour.alpha);
    drawTxfLayout(layout);
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopAttrib(); // the matrix mode too
  return layout.box().width() * scale;
}
