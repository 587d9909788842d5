// Pictures: colour lookups, counting, bounding boxes and PNG output.
#include "harness.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <zlib.h>

namespace harness {

// Matches colours, answers questions about pixel areas and writes PNG files, for pictures held as
// one row-major vector. Counting, bounding and comparing first narrow their area with clip, then
// read pixels through at; the colour versions only wrap near in a test for countIf and boundsIf.
// near judges each channel separately and includes the limit: with tolerance 8, a channel 8 off
// matches and one 9 off does not.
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
  // The cast makes the product std::size_t rather than int. In a picture 450 wide, (3, 2) is
  // element 903.
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

namespace {
// Intersects the area with the picture. Disjoint areas get size 0 instead of a negative one, so
// the callers' loops do not run.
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
  // The minima start past the area and the maxima at -1. Clipped coordinates are never negative,
  // so x1 still below 0 means that nothing matched.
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
  // Both extremes are matching pixels, hence the + 1: columns 63 to 187 are 125 wide.
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Clips to this picture only. Where other is smaller, its at() gives the out-of-range colour, so
// those pixels count as different; whatever other has beyond this picture is not counted.
int Image::differingPixels(const Image& other, Rect where) const {
  const Rect r = clip(where, width_, height_);
  int n = 0;
  for (int y = r.y; y < r.bottom(); ++y)
    for (int x = r.x; x < r.right(); ++x)
      if (at(x, y) != other.at(x, y))
        ++n;
  return n;
}

// The sizes matter too: a 2 x 3 and a 3 x 2 picture can hold equal vectors.
bool Image::operator==(const Image& other) const {
  return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
}

namespace {

// Most significant byte first, as PNG requires: 450 becomes 00 00 01 C2.
void putBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

// One PNG chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // An offset, not a pointer, because the inserts below may reallocate the vector.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(data.size() + 4));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

// The whole file is built in memory before the path is opened, so an empty picture or a failed
// compression leaves an existing file untouched.
bool Image::savePng(const std::string& path) const {
  if (empty())
    return false;
  // Each row: filter type 0 (none), then R, G, B per pixel.
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<std::size_t>(height_) * (1 + 3 * width_));
  for (int y = 0; y < height_; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width_; ++x) {
      const Rgb c = at(x, y);
      raw.push_back(static_cast<unsigned char>(c.r));
      raw.push_back(static_cast<unsigned char>(c.g));
      raw.push_back(static_cast<unsigned char>(c.b));
    }
  }
  // Room for the worst case; compress2 then replaces packedSize with the length really used, and
  // the resize keeps the unused tail out of IDAT.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return false;
  packed.resize(packedSize);

  std::vector<unsigned char> header;
  putBigEndian(header, static_cast<std::uint32_t>(width_));
  putBigEndian(header, static_cast<std::uint32_t>(height_));
  header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no filter, no interlace

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", {});

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file)
    return false;
  return std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
}

} // namespace harness
