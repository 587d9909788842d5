/*
 * Expands a level's single colour into a full image, texel by texel.
 */
#include "mipmap_levels.h"

std::vector<std::uint8_t> makeMipmapLevelImage(const MipmapLevel& level) {
  std::vector<std::uint8_t> texels;
  // Level 0 reserves 32 * 32 * 4 = 4096 bytes.
  texels.reserve(static_cast<std::size_t>(level.size) * level.size * level.colour.size());
  for (int texel = 0; texel < level.size * level.size; ++texel)
    texels.insert(texels.end(), level.colour.begin(), level.colour.end());
  return texels;
}
