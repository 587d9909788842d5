// The one-dimensional stripe texture of example 27: over one unit of s, a red
// stripe 5/32 wide and a green gap 27/32 wide.
#pragma once

#include <array>
#include <cstdint>

constexpr int stripeWidth = 32;    // texels in the texture
constexpr int redStripeTexels = 5; // texels 0 to 4 are red, the rest green

using StripeTexels = std::array<std::uint8_t, stripeWidth * 4>;

// RGBA texels: 0 to 4 opaque red, 5 to 31 opaque green.
StripeTexels makeStripeTexels();
