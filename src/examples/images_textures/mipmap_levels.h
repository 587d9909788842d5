// The hand-made mipmap of example 25: six levels from 32 x 32 down to 1 x 1,
// each one solid colour, so the level GL picks for a pixel shows as its colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using Rgba = std::array<std::uint8_t, 4>;

struct MipmapLevel {
  int size; // width and height in texels
  Rgba colour;
};

// Level 0 first; each level half the size of the one before, down to 1 x 1,
// which a complete mipmap needs.
constexpr std::array<MipmapLevel, 6> mipmapLevels = {{
    {32, {255, 255, 0, 255}}, // yellow
    {16, {255, 0, 255, 255}}, // magenta
    {8, {255, 0, 0, 255}},    // red
    {4, {0, 255, 0, 255}},    // green
    {2, {0, 0, 255, 255}},    // blue
    {1, {255, 255, 255, 255}} // white
}};

// The RGBA texels of one level: size x size copies of its colour.
std::vector<std::uint8_t> makeMipmapLevelImage(const MipmapLevel& level);
