// Animated GIF files through giflib: one colour table for the whole animation,
// frames cut down to what changed, and reading back as a viewer shows them.
#include "harness.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>

#include <gif_lib.h>

namespace harness {

namespace {

std::uint32_t packed(Rgb c) {
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b);
}

GifColorType gifColour(Rgb c) {
  return {static_cast<GifByteType>(c.r), static_cast<GifByteType>(c.g),
          static_cast<GifByteType>(c.b)};
}

// One table entry stays free for the transparent pixels of the later frames.
constexpr int maxColours = 255;

// The animation as indices into one colour table: every frame's pixels one
// after the other.
struct Indexed {
  std::vector<GifColorType> colours;
  std::vector<GifByteType> pixels;
};

// The pictures' own colours, when there are few enough of them.
std::optional<Indexed> exactColours(const std::vector<AnimationFrame>& frames) {
  Indexed indexed;
  std::unordered_map<std::uint32_t, GifByteType> index;
  for (const AnimationFrame& frame : frames)
    for (int y = 0; y < frame.picture.height(); ++y)
      for (int x = 0; x < frame.picture.width(); ++x) {
        const Rgb c = frame.picture.at(x, y);
        auto found = index.find(packed(c));
        if (found == index.end()) {
          if (static_cast<int>(indexed.colours.size()) == maxColours)
            return std::nullopt;
          found = index.emplace(packed(c), static_cast<GifByteType>(indexed.colours.size())).first;
          indexed.colours.push_back(gifColour(c));
        }
        indexed.pixels.push_back(found->second);
      }
  return indexed;
}

// giflib's median-cut quantiser over all frames at once, as one tall picture.
// It works on colours cut to five bits a channel and reports each table entry
// in those units, so white would come back as (248, 248, 248): each entry is
// set afterwards to the mean of the full colours of the pixels that use it.
std::optional<Indexed> quantisedColours(const std::vector<AnimationFrame>& frames) {
  const int width = frames.front().picture.width();
  const int height = frames.front().picture.height();
  std::vector<GifByteType> red, green, blue;
  for (const AnimationFrame& frame : frames)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Rgb c = frame.picture.at(x, y);
        red.push_back(static_cast<GifByteType>(c.r));
        green.push_back(static_cast<GifByteType>(c.g));
        blue.push_back(static_cast<GifByteType>(c.b));
      }
  Indexed indexed;
  indexed.pixels.resize(red.size());
  indexed.colours.resize(256);
  int size = maxColours;
  if (GifQuantizeBuffer(static_cast<unsigned>(width),
                        static_cast<unsigned>(height * static_cast<int>(frames.size())), &size,
                        red.data(), green.data(), blue.data(), indexed.pixels.data(),
                        indexed.colours.data()) != GIF_OK ||
      size < 1 || size > maxColours)
    return std::nullopt;
  indexed.colours.resize(static_cast<std::size_t>(size));

  struct Sum {
    long r = 0, g = 0, b = 0, n = 0;
  };
  std::vector<Sum> sums(indexed.colours.size());
  for (std::size_t i = 0; i < indexed.pixels.size(); ++i) {
    if (indexed.pixels[i] >= sums.size())
      return std::nullopt;
    Sum& s = sums[indexed.pixels[i]];
    s.r += red[i];
    s.g += green[i];
    s.b += blue[i];
    ++s.n;
  }
  for (std::size_t i = 0; i < sums.size(); ++i)
    if (sums[i].n > 0)
      indexed.colours[i] = {static_cast<GifByteType>((sums[i].r + sums[i].n / 2) / sums[i].n),
                            static_cast<GifByteType>((sums[i].g + sums[i].n / 2) / sums[i].n),
                            static_cast<GifByteType>((sums[i].b + sums[i].n / 2) / sums[i].n)};
  return indexed;
}

// What one frame of the file holds: the rectangle of the screen it changes
// (all of it for the first) with its pixels, transparent where the picture
// before shows through, and for how long it stays.
struct Patch {
  Rect area;
  std::vector<GifByteType> pixels; // row by row
  int delay = 0;
  bool transparency = false;
};

std::vector<Patch> patches(const Indexed& indexed, const std::vector<AnimationFrame>& frames) {
  const int width = frames.front().picture.width();
  const int height = frames.front().picture.height();
  const std::size_t size = static_cast<std::size_t>(width) * height;
  const auto transparent = static_cast<GifByteType>(indexed.colours.size());
  // What a viewer shows once the patches so far are drawn.
  std::vector<GifByteType> shown(indexed.pixels.begin(), indexed.pixels.begin() + size);
  std::vector<Patch> result{{{0, 0, width, height}, shown, frames.front().delay, false}};
  for (std::size_t f = 1; f < frames.size(); ++f) {
    const GifByteType* now = &indexed.pixels[f * size];
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (shown[i] != now[i]) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
      }
    if (x1 < 0) {
      result.back().delay += frames[f].delay;
      continue;
    }
    Patch patch{{x0, y0, x1 - x0 + 1, y1 - y0 + 1}, {}, frames[f].delay, true};
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        // Unchanged pixels let the frame before show through: long runs of
        // one index, which the LZW code packs well.
        patch.pixels.push_back(shown[i] != now[i] ? now[i] : transparent);
        shown[i] = now[i];
      }
    result.push_back(std::move(patch));
  }
  return result;
}

// A colour table as giflib takes it: a power of two in size, with room after
// the colours for the transparent index (the pixels are written with as many
// bits as the table's size needs, and a larger index would lose its top bit).
ColorMapObject* colourMap(std::vector<GifColorType> colours) {
  int size = 2;
  while (size < static_cast<int>(colours.size()) + 1)
    size *= 2;
  colours.resize(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  return GifMakeMapObject(size, colours.data());
}

bool putLoopForever(GifFileType* gif) {
  static const char netscape[] = "NETSCAPE2.0";
  const GifByteType repeat[3] = {1, 0, 0}; // sub-block 1: a loop count of 0, for ever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, netscape) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, repeat) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// EGifPutLine takes the line to change (it masks each index in place), so the
// patch is not const.
bool putPatch(GifFileType* gif, Patch& patch, int transparent) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = std::clamp(patch.delay, 0, 65535);
  control.TransparentColor = patch.transparency ? transparent : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  const Rect& a = patch.area;
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
          GIF_OK ||
      EGifPutImageDesc(gif, a.x, a.y, a.width, a.height, false, nullptr) != GIF_OK)
    return false;
  for (int row = 0; row < a.height; ++row)
    if (EGifPutLine(gif, &patch.pixels[static_cast<std::size_t>(row) * a.width], a.width) != GIF_OK)
      return false;
  return true;
}

} // namespace

bool saveGif(const std::vector<AnimationFrame>& frames, const std::string& path) {
  if (frames.empty() || frames.front().picture.empty())
    return false;
  const int width = frames.front().picture.width();
  const int height = frames.front().picture.height();
  for (const AnimationFrame& frame : frames)
    if (frame.picture.width() != width || frame.picture.height() != height)
      return false;

  std::optional<Indexed> indexed = exactColours(frames);
  if (!indexed)
    indexed = quantisedColours(frames);
  if (!indexed)
    return false;

  // Made the way any other file is (giflib's own EGifOpenFileName would make
  // it readable by its owner only).
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0)
    return false;
  int error = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &error);
  if (!gif) {
    close(fd);
    std::remove(path.c_str());
    return false;
  }
  EGifSetGifVersion(gif, true); // GIF89a, for the extensions
  ColorMapObject* map = colourMap(indexed->colours);
  bool written =
      map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK && putLoopForever(gif);
  GifFreeMapObject(map);
  std::vector<Patch> all = patches(*indexed, frames);
  for (std::size_t i = 0; written && i < all.size(); ++i)
    written = putPatch(gif, all[i], static_cast<int>(indexed->colours.size()));
  written = EGifCloseFile(gif, &error) == GIF_OK && written;
  if (!written)
    std::remove(path.c_str());
  return written;
}

std::optional<std::vector<AnimationFrame>> loadGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif)
    return std::nullopt;
  const auto fail = [&]() -> std::optional<std::vector<AnimationFrame>> {
    DGifCloseFile(gif, &error);
    return std::nullopt;
  };
  if (DGifSlurp(gif) != GIF_OK || gif->SWidth <= 0 || gif->SHeight <= 0 || gif->ImageCount < 1)
    return fail();

  const int width = gif->SWidth, height = gif->SHeight;
  Rgb background{};
  if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
    const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
    background = {c.Red, c.Green, c.Blue};
  }
  std::vector<Rgb> canvas(static_cast<std::size_t>(width) * height, background);
  std::vector<AnimationFrame> frames;
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage& image = gif->SavedImages[n];
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif, n, &control);
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (!map)
      return fail();
    const GifImageDesc& d = image.ImageDesc;
    const std::vector<Rgb> before = canvas;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
        const int cx = d.Left + x, cy = d.Top + y;
        if (index == control.TransparentColor || cx >= width || cy >= height)
          continue;
        if (index >= map->ColorCount)
          return fail();
        const GifColorType& c = map->Colors[index];
        canvas[static_cast<std::size_t>(cy) * width + cx] = {c.Red, c.Green, c.Blue};
      }
    frames.push_back({Image(width, height, canvas), control.DelayTime});
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = d.Top; y < std::min(d.Top + d.Height, height); ++y)
        for (int x = d.Left; x < std::min(d.Left + d.Width, width); ++x)
          canvas[static_cast<std::size_t>(y) * width + x] = background;
    } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = before;
    }
  }
  DGifCloseFile(gif, &error);
  return frames;
}

} // namespace harness
