// A font's texture ready to draw with, and distance-field text drawn in
// colour with an outline and a shadow through alpha-test passes.
#include "txf/txf_text.h"

#include "txf/draw/txf_gl_version.h"
#include "txf/read/txf_storage.h"
#include "txf/text/txf_style_passes.h"
#include "txf/txf_layout.h"

#include <GL/glu.h>
#include <algorithm>
#include <cmath>

namespace {

// GL_CLAMP_TO_EDGE came with GL 1.2; a 1.0 or 1.1 renderer refuses it.
GLint edgeClamp(const char* version) {
  return txf_detail::GlVersion::of(version).atLeast(1, 2) ? GL_CLAMP_TO_EDGE : GL_CLAMP;
}

} // namespace

// ---------------------------------------------------------------------------
// Passes

namespace txf_detail {

namespace {

// The alpha-test reference that lets through every texel within `width`
// texels outside the outline (0: the glyph itself, cut at 0.5 as the
// examples cut it, half-way between the values 127 and 128); never below the
// value 1, where the field ends.
float cutAt(float width, float spread) {
  const float value = 127.5f - 128.0f * (width / spread);
  return std::max(value, 0.5f) / 255.0f;
}

void addPass(StylePasses& out, const StylePass& pass) {
  out.passes[static_cast<std::size_t>(out.count++)] = pass;
}

// A layer in `colour` at `alpha` (0 to 1), as one opaque pass or two.
void addLayer(StylePasses& out, float cut, const TxfColour& colour, float alpha, bool shadow) {
  if (alpha <= 0)
    return;
  auto add = [&](const StylePass& pass) { addPass(out, pass); };
  if (alpha >= 1) {
    add({cut, {colour.red, colour.green, colour.blue}, Mix::replace, shadow});
    return;
  }
  const float keep = 1 - alpha;
  add({cut, {keep, keep, keep}, Mix::multiply, shadow});
  add({cut, {colour.red * alpha, colour.green * alpha, colour.blue * alpha}, Mix::add, shadow});
}

// The shadow's passes, outermost first. A soft shadow is a ramp of bands, two
// a texel of softness (up to maxShadowBands), whose alpha falls linearly from
// the shape's edge out; the inside of the shape has the colour's own alpha.
// Bands nest (a pass lets through everything nearer the glyph too), so each
// pass mixes in just what takes the pixels below it from the alpha the outer
// passes left to the alpha of its own band.
void addShadow(StylePasses& out, const DrawnStyle& style) {
  const TxfColour& colour = style.shadowColour;
  const float alpha = colour.alpha;
  // Counted in floats: twice a softness of 2^30 or more is no int.
  const int bands =
      static_cast<int>(std::min(std::ceil(2 * style.softness), float(maxShadowBands)));
  float reached = 0; // alpha of the pixels the passes so far have covered
  for (int band = bands - 1; band >= -1; --band) {
    // Band b lies between b / bands and (b + 1) / bands of the softness out;
    // band -1 is the shape itself.
    // The fraction first: a softness near the largest float, times 8, is no
    // longer finite.
    const float outer = band < 0 ? 0 : style.softness * (static_cast<float>(band + 1) / bands);
    const float target = band < 0 ? alpha : alpha * (1 - (static_cast<float>(band) + 0.5f) / bands);
    const float mixed = 1 - (1 - target) / (1 - reached);
    addLayer(out, cutAt(style.outline + outer, style.spread), colour, mixed, true);
    reached = target;
  }
}

} // namespace

StylePasses stylePasses(const DrawnStyle& style) {
  StylePasses out;
  if (style.kind == TxfFontKind::coverage) {
    // A coverage font has no distances to cut an outline or a soft shadow
    // from: its glyphs are blended in their colour, over a shadow of the same
    // glyphs moved by the offset, as the core-profile renderer draws them.
    for (const bool shadow : {true, false}) {
      const TxfColour& c = shadow ? style.shadowColour : style.colour;
      if (c.alpha > 0 && (!shadow || style.shadowed))
        addPass(out, {0, {c.red, c.green, c.blue}, Mix::cover, shadow, c.alpha});
    }
    return out;
  }
  if (style.shadowed)
    addShadow(out, style);
  if (style.outlined)
    addLayer(out, cutAt(style.outline, style.spread), style.outlineColour,
             style.outlineColour.alpha, false);
  addLayer(out, cutAt(0, style.spread), style.colour, style.colour.alpha, false);
  return out;
}

} // namespace txf_detail

namespace {

// Draws the text once a pass with `drawText`, which draws it at the current
// matrix, then leaves the matrix translated by `advance` (0 for a layout,
// which stays where the matrix puts it).
template <typename DrawText>
const char* drawStyled(const TxfFont& font, const TxfTextStyle& style, float advance,
                       DrawText drawText) {
  using txf_detail::Mix;
  const txf_detail::DrawnStyle drawn = txf_detail::drawnStyleOf(style, &font);
  const txf_detail::StylePasses passes = txf_detail::stylePasses(drawn);
  txf_detail::refreshTexture(font);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT |
               GL_DEPTH_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, font.textureName);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_ALPHA_TEST);
  glDepthFunc(GL_LEQUAL);
  for (int i = 0; i < passes.count; ++i) {
    const txf_detail::StylePass& pass = passes.passes[static_cast<std::size_t>(i)];
    glAlphaFunc(GL_GEQUAL, pass.cut);
    if (pass.mix == Mix::replace) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (pass.mix == Mix::multiply)
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
      else if (pass.mix == Mix::add)
        glBlendFunc(GL_ONE, GL_ONE);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glColor4f(pass.colour[0], pass.colour[1], pass.colour[2], pass.alpha);
    glPushMatrix();
    if (pass.shadow)
      glTranslatef(drawn.shadowOffset[0], drawn.shadowOffset[1], 0);
    drawText();
    glPopMatrix();
  }
  glPopAttrib();
  if (advance != 0)
    glTranslatef(advance, 0, 0);
  return drawn.disagreement;
}

} // namespace

GLuint setUpTxfReadyTexture(TxfFont* font, bool withMipmaps) {
  // With no context current GL answers nothing, and GLU's mipmaps would be
  // made from sizes it never got.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!font || !font->image || !version)
    return 0;
  const bool named = font->textureName != 0;
  txf_detail::nameAndBindTexture(*font, 0);
  txf_detail::uploadImage(*font, GL_ALPHA8, GL_ALPHA, withMipmaps);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  if (width == 0) {
    if (!named) {
      glDeleteTextures(1, &font->textureName);
      font->textureName = 0;
    }
    return 0;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  withMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  const GLint clamp = edgeClamp(version);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp);
  return font->textureName;
}

void releaseTxfFontAndTexture(TxfFont* font) {
  if (font && font->textureName != 0)
    glDeleteTextures(1, &font->textureName);
  releaseTxfFont(font);
}

const char* drawTxfStyledText(const TxfFont* font, const char* text, int length,
                              const TxfTextStyle& style) {
  if (!font || !text || length <= 0)
    return nullptr;
  int width = 0;
  measureTxfUtf8Text(font, text, length, &width, nullptr, nullptr);
  return drawStyled(*font, style, static_cast<float>(width),
                    [&] { drawTxfUtf8Text(font, text, length); });
}

const char* drawTxfStyledText(const TxfLayout& layout, const TxfTextStyle& style) {
  if (!layout.font())
    return nullptr;
  return drawStyled(*layout.font(), style, 0, [&] { drawTxfLayout(layout); });
}
