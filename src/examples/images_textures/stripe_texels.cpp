/*
 * Fills the stripe row in one pass.
 */
#include "stripe_texels.h"

StripeTexels makeStripeTexels() {
  StripeTexels texels{};
  for (int i = 0; i < stripeWidth; ++i) {
    const bool red = i < redStripeTexels;
    // Texel 5, the first green one, fills bytes 20 to 23.
    texels[4 * i + 0] = red ? 255 : 0;
    texels[4 * i + 1] = red ? 0 : 255;
    texels[4 * i + 2] = 0;
    texels[4 * i + 3] = 255;
  }
  return texels;
}
