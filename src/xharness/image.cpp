// Pictures: colour lookups, counting, bounding boxes, and PNG files through libpng.
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <png.h>

namespace harness {

// Compares colours, searches pictures for pixels that match, and moves pictures to and from PNG
// files. Pixels lie in one row-major vector, and at() turns a position into an index. The searches
// first cut the given rectangle to the picture with clip(), then ask at() for each position in it.
// The colour versions wrap near() in a test and hand it to the versions that take a function.
bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string describe(Rgb colour) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", colour.r, colour.g, colour.b);
  return text;
}

std::string describe(const Rect& rect) {
  char text[96];
  std::snprintf(text, sizeof text, "[x %d, y %d, %d x %d]", rect.x, rect.y, rect.width,
                rect.height);
  return text;
}

Image::Image(int width, int height, std::vector<Rgb> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

Rgb Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return Rgb{-1, -1, -1}; // near() to nothing real
  // The cast comes before the product, so the index is worked out in std::size_t rather than int.
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

namespace {
// A rectangle wholly outside ends with width or height 0, so the loops over it do nothing. In a 20
// x 12 picture, [x -10, y 5, 30 x 10] becomes [x 0, y 5, 20 x 7].
Rect clip(Rect where, int width, int height) {
  const int x0 = std::max(where.x, 0), y0 = std::max(where.y, 0);
  const int x1 = std::min(where.right(), width), y1 = std::min(where.bottom(), height);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}
} // namespace

int Image::count(Rgb colour, int tolerance, Rect where) const {
  return countIf([&](Rgb c) { return near(c, colour, tolerance); }, where);
}

int Image::countIf(const std::function<bool(Rgb)>& test, Rect where) const {
  const Rect r = clip(where, width_, height_);
  int n = 0;
  for (int y = r.y; y < r.bottom(); ++y)
    for (int x = r.x; x < r.right(); ++x)
      if (test(at(x, y)))
        ++n;
  return n;
}

std::optional<Rect> Image::bounds(Rgb colour, int tolerance, Rect where) const {
  return boundsIf([&](Rgb c) { return near(c, colour, tolerance); }, where);
}

std::optional<Rect> Image::boundsIf(const std::function<bool(Rgb)>& test, Rect where) const {
  const Rect r = clip(where, width_, height_);
  // The box starts inside out, so the first match sets all four edges; x1 still at -1 means no
  // match.
  int x0 = r.right(), y0 = r.bottom(), x1 = -1, y1 = -1;
  for (int y = r.y; y < r.bottom(); ++y)
    for (int x = r.x; x < r.right(); ++x)
      if (test(at(x, y))) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0)
    return std::nullopt;
  // Both edges are inclusive, hence the + 1: matches from x 3 to x 5 give width 3.
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Only this picture's area is compared. Where `other` is smaller, its at() yields -1 channels, so
// a 4 x 4 picture against a 4 x 3 one counts the four pixels of the last row as different.
int Image::differingPixels(const Image& other, Rect where) const {
  const Rect r = clip(where, width_, height_);
  int n = 0;
  for (int y = r.y; y < r.bottom(); ++y)
    for (int x = r.x; x < r.right(); ++x)
      if (at(x, y) != other.at(x, y))
        ++n;
  return n;
}

bool Image::operator==(const Image& other) const {
  return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
}

bool Image::savePng(const std::string& path) const {
  if (empty())
    return false;
  std::vector<png_byte> rgb;
  rgb.reserve(pixels_.size() * 3);
  for (const Rgb& c : pixels_)
    rgb.insert(rgb.end(), {static_cast<png_byte>(c.r), static_cast<png_byte>(c.g),
                           static_cast<png_byte>(c.b)});
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width_);
  png.height = static_cast<png_uint_32>(height_);
  png.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are packed without padding, as the loop above
  // lays them out.
  const bool written = png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&png);
  return written;
}

std::optional<Image> Image::loadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str()))
    return std::nullopt;
  // Whatever the file holds (grey, palette, alpha, 16 bits) is read as 8-bit
  // RGB; alpha is composed over black.
  png.format = PNG_FORMAT_RGB;
  // The zeros matter: with no background colour given, libpng composes alpha over what the buffer
  // already holds.
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  std::vector<Rgb> pixels(static_cast<std::size_t>(png.width) * png.height);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  return Image(static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels));
}

} // namespace harness
