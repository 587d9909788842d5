// Styles with values out of range, each beside the sound style a drawing call
// must take it as (txf_style.h), for the fixed-function and the core-profile
// tests alike: drawn, both must give the same picture.
#pragma once

#include "txf/txf_style.h"

#include <functional>
#include <limits>
#include <vector>

namespace txf_style_cases {

// Every part visible: white glyphs in a red outline over a soft, translucent
// blue shadow, for a font of the default spread (8).
inline TxfTextStyle everyPart() {
  TxfTextStyle style;
  style.outlineWidth = 1.5f;
  style.outlineColour = {1, 0, 0, 1};
  style.shadowOffset[0] = 3;
  style.shadowOffset[1] = -2;
  style.shadowSoftness = 2;
  style.shadowColour = {0, 0, 1, 0.6f};
  return style;
}

struct Case {
  const char* name;
  TxfTextStyle given, drawnAs;
};

inline std::vector<Case> outOfRange() {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  auto with = [](const std::function<void(TxfTextStyle&)>& change) {
    TxfTextStyle style = everyPart();
    change(style);
    return style;
  };
  const TxfTextStyle sound = everyPart();
  const TxfTextStyle noShadow = with([](TxfTextStyle& s) { s.shadowColour.alpha = 0; });
  return {
      {"spread 0", with([](TxfTextStyle& s) { s.spread = 0; }), sound},
      {"negative spread", with([](TxfTextStyle& s) { s.spread = -8; }), sound},
      {"spread not a number", with([](TxfTextStyle& s) { s.spread = nan; }), sound},
      {"infinite spread", with([](TxfTextStyle& s) { s.spread = inf; }), sound},
      // The reach of a spread of 8 is 6 texels, the outline's width first.
      {"infinite outline", with([](TxfTextStyle& s) { s.outlineWidth = inf; }),
       with([](TxfTextStyle& s) { s.outlineWidth = 6; })},
      {"outline width not a number", with([](TxfTextStyle& s) { s.outlineWidth = nan; }),
       with([](TxfTextStyle& s) { s.outlineWidth = 0; })},
      {"negative outline width", with([](TxfTextStyle& s) { s.outlineWidth = -3; }),
       with([](TxfTextStyle& s) { s.outlineWidth = 0; })},
      {"infinite softness", with([](TxfTextStyle& s) { s.shadowSoftness = inf; }),
       with([](TxfTextStyle& s) { s.shadowSoftness = 4.5f; })},
      {"softness not a number", with([](TxfTextStyle& s) { s.shadowSoftness = nan; }),
       with([](TxfTextStyle& s) { s.shadowSoftness = 0; })},
      {"colours beyond 0 to 1", with([](TxfTextStyle& s) {
         s.colour = {7, -1, inf, 2};
         s.outlineColour = {-inf, 1.5f, 0, 1e30f};
       }),
       with([](TxfTextStyle& s) {
         s.colour = {1, 0, 1, 1};
         s.outlineColour = {0, 1, 0, 1};
       })},
      {"colour not a number", with([](TxfTextStyle& s) { s.colour.green = nan; }),
       with([](TxfTextStyle& s) { s.colour.green = 0; })},
      {"alpha not a number", with([](TxfTextStyle& s) { s.outlineColour.alpha = nan; }),
       with([](TxfTextStyle& s) { s.outlineColour.alpha = 0; })},
      {"shadow offset not a number", with([](TxfTextStyle& s) { s.shadowOffset[0] = nan; }),
       noShadow},
      {"infinite shadow offset", with([](TxfTextStyle& s) { s.shadowOffset[1] = -inf; }), noShadow},
  };
}

} // namespace txf_style_cases
