// libFuzzer target: a style (TxfTextStyle) of any floats, NaN, infinities,
// huge, tiny and negative values included, as the styled calls and the
// core-profile renderer take it: the style made sound, the fixed-function
// passes worked out from it and the core renderer's layers, all without GL.
//
// The input's bytes are the style's floats in the order of its fields
// (colour, outline width, outline colour, shadow offset, softness, shadow
// colour, spread); a short input changes only the first fields of the default
// style, so the empty input is the default. Checked: every number either path
// hands GL is finite and in its range (colours 0 to 1, alpha-test cuts within
// the field, ramp edges within the reach), the passes are at most 22 and come
// in order (shadow bands outermost first, a translucent layer as a multiply
// pass and then an add pass at one cut), and both paths draw the same layers
// with the outline and the shadow cut at the same distances.
#include "fuzz_font.h"
#include "txf/core/txf_core_layers.h"
#include "txf/text/txf_style_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

static_assert(std::is_trivially_copyable_v<TxfTextStyle> &&
                  sizeof(TxfTextStyle) == 17 * sizeof(float),
              "the input is the style's floats, field by field");

// An alpha both paths surely draw with: the fixed path's soft shadow mixes
// in what takes each band to its share of the alpha, which in floats rounds
// to nothing for alphas near the smallest.
constexpr float visibleAlpha = 0x1p-20f;

bool unit(float value) {
  return value >= 0 && value <= 1; // false for NaN
}

bool unit(const TxfColour& c) {
  return unit(c.red) && unit(c.green) && unit(c.blue) && unit(c.alpha);
}

// The alpha-test cut the fixed-function passes make for an edge in the
// field's units, as the core renderer's ramps take it (the texel value less
// 128), within float rounding.
bool sameCut(float cut, float edge) {
  const float expected = std::max(127.5f + edge, 0.5f) / 255;
  return std::abs(cut - expected) <= 1e-4f;
}

void checkDrawnStyle(const txf_detail::DrawnStyle& d) {
  check(unit(d.colour) && unit(d.outlineColour) && unit(d.shadowColour));
  check(std::isfinite(d.spread) && d.spread > 0);
  const float reach = std::max(d.spread - 2, 0.0f);
  check(std::isfinite(d.outline) && d.outline >= 0 && d.outline <= reach);
  check(!d.outlined || d.outlineColour.alpha > 0);
  check(d.outlined || d.outline == 0);
  check(std::isfinite(d.softness) && d.softness >= 0 && d.softness <= reach - d.outline);
  check(!d.shadowed || (d.shadowColour.alpha > 0 && std::isfinite(d.shadowOffset[0]) &&
                        std::isfinite(d.shadowOffset[1])));
}

// Checks the passes; returns the index of the first one that is not the
// shadow's.
int checkPasses(const txf_detail::StylePasses& p, const txf_detail::DrawnStyle& d) {
  using txf_detail::Mix;
  check(p.count >= 0 && p.count <= static_cast<int>(p.passes.size()));
  check(p.passes.size() == 22);
  int shadowPasses = 0;
  for (int i = 0; i < p.count; ++i) {
    const txf_detail::StylePass& pass = p.passes[static_cast<std::size_t>(i)];
    check(std::isfinite(pass.cut) && pass.cut >= 0.5f / 255 && pass.cut <= 127.5f / 255);
    for (const float c : pass.colour)
      check(unit(c));
    // A multiply pass is followed by its add pass, at the same cut.
    if (pass.mix == Mix::multiply) {
      check(i + 1 < p.count);
      const txf_detail::StylePass& next = p.passes[static_cast<std::size_t>(i + 1)];
      check(next.mix == Mix::add && next.cut == pass.cut && next.shadow == pass.shadow);
    }
    if (pass.mix == Mix::add)
      check(i > 0 && p.passes[static_cast<std::size_t>(i - 1)].mix == Mix::multiply);
    // The shadow's passes come first; within each part cuts never fall, so
    // every layer lies inside the one before it.
    if (pass.shadow) {
      check(shadowPasses == i);
      ++shadowPasses;
    }
    if (i > 0 && p.passes[static_cast<std::size_t>(i - 1)].shadow == pass.shadow)
      check(p.passes[static_cast<std::size_t>(i - 1)].cut <= pass.cut);
  }
  // A shadow shows on the fixed path, unless its alpha is so small that the
  // bands' mixes round to nothing (far below one step of an 8-bit buffer).
  check(shadowPasses == 0 || d.shadowed);
  check(!d.shadowed || d.shadowColour.alpha < visibleAlpha || shadowPasses > 0);
  check(shadowPasses <= 2 * (txf_detail::maxShadowBands + 1));
  // The glyphs last, cut where the examples cut them, when they show.
  if (d.colour.alpha > 0)
    check(p.count > 0 && p.passes[static_cast<std::size_t>(p.count - 1)].cut == 127.5f / 255);
  return shadowPasses;
}

void checkLayers(const txf_detail::CoreLayers& l, const txf_detail::DrawnStyle& d, bool field) {
  check(l.count == 1 + d.shadowed + (field && d.outlined));
  for (int i = 0; i < 2 * l.count; ++i) {
    check(std::isfinite(l.offsets[i]));
    check(std::isfinite(l.edges[i]) && l.edges[i] >= -128 && l.edges[i] <= 0);
  }
  for (int i = 0; i < l.count; ++i) {
    check(l.edges[2 * i] <= l.edges[2 * i + 1]);
    for (int c = 0; c < 4; ++c)
      check(unit(l.colours[4 * i + c]));
  }
  const int glyphs = l.count - 1;
  check(l.edges[2 * glyphs] == 0 && l.edges[2 * glyphs + 1] == 0);
  check(l.offsets[2 * glyphs] == 0 && l.offsets[2 * glyphs + 1] == 0);
  check(std::equal(
      l.colours + 4 * glyphs, l.colours + 4 * glyphs + 4,
      std::initializer_list<float>{d.colour.red, d.colour.green, d.colour.blue, d.colour.alpha}
          .begin()));
}

// Where both draw an outline and a shadow, they cut them at the same
// distances: the fixed passes' outline cut is the core's outline edge, and
// their outermost shadow band the outer end of the core's shadow ramp.
void checkAgreement(const txf_detail::StylePasses& p, int shadowPasses,
                    const txf_detail::CoreLayers& l, const txf_detail::DrawnStyle& d) {
  int layer = 0;
  if (d.shadowed) {
    if (shadowPasses > 0 && d.shadowColour.alpha >= visibleAlpha)
      check(sameCut(p.passes[0].cut, l.edges[0]));
    ++layer;
  }
  if (d.outlined) {
    check(shadowPasses < p.count);
    check(sameCut(p.passes[static_cast<std::size_t>(shadowPasses)].cut, l.edges[2 * layer]));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TxfTextStyle style;
  std::memcpy(static_cast<void*>(&style), data, std::min(size, sizeof style));

  const txf_detail::DrawnStyle drawn = txf_detail::drawnStyleOf(style);
  checkDrawnStyle(drawn);
  const txf_detail::StylePasses passes = txf_detail::stylePasses(drawn);
  const int shadowPasses = checkPasses(passes, drawn);
  const txf_detail::CoreLayers field = txf_detail::coreLayersOf(drawn, true);
  checkLayers(field, drawn, true);
  checkLayers(txf_detail::coreLayersOf(drawn, false), drawn, false);
  checkAgreement(passes, shadowPasses, field, drawn);
  return 0;
}
