#include "checker_images.h"

namespace {

// A Size x Size checkerboard: lit texels carry 255 in the colour channels that
// litChannels names, unlit texels are black, and an alpha channel (where there
// is one) is opaque throughout.
template <int Size, int Channels>
std::array<std::uint8_t, Size * Size * Channels>
makeChecker(int bit, const std::array<bool, 3>& litChannels) {
  static_assert(Channels == 3 || Channels == 4);
  std::array<std::uint8_t, Size * Size * Channels> image{};
  for (int row = 0; row < Size; ++row) {
    for (int column = 0; column < Size; ++column) {
      const std::uint8_t c = checkerValue(row, column, bit);
      const std::size_t at = texelOffset(row, column, Size, Channels);
      for (int channel = 0; channel < 3; ++channel)
        image[at + channel] = litChannels[channel] ? c : 0;
      if constexpr (Channels == 4)
        image[at + 3] = 255;
    }
  }
  return image;
}

constexpr std::array<bool, 3> grey = {true, true, true};
constexpr std::array<bool, 3> redOnly = {true, false, false};

} // namespace

CheckerRgbImage makeCheckerPixels() {
  return makeChecker<checkerSize, 3>(3, grey);
}

CheckerRgbaImage makeGreyCheckerImage() {
  return makeChecker<checkerSize, 4>(3, grey);
}

CheckerRgbaImage makeRedCheckerImage() {
  return makeChecker<checkerSize, 4>(4, redOnly);
}

PatchRgbaImage makePatchImage() {
  return makeChecker<patchSize, 4>(2, redOnly);
}
