// The core-profile renderer in real GL 3.3 contexts on the tests' Xvfb, read
// back pixel by pixel: text where its layout puts it, texel for texel at one
// texel a pixel, however it is drawn; distance-field edges antialiased and
// following the outline when magnified; outline and shadow in their colours
// where the distances put them. Every test fails on any error or warning the
// context's debug output reports.
#include "core_context.h"

#include "glyph_fidelity.h"
#include "txf/txf_core.h"
#include "txf/txf_make.h"
#include "txf_style_cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace txf_fixture;
using core_context::Profile;
using harness::Rgb;

namespace {

// Every test: the debug output empty at the end, and no GL error left.
class TxfCore : public ::testing::Test {
protected:
  void SetUp() override { core_context::messages().clear(); }
  void TearDown() override {
    EXPECT_EQ(core_context::messages(), std::vector<std::string>{});
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
};

std::vector<TxfVertex> verticesOf(const TxfLayout& layout) {
  std::vector<TxfVertex> vertices(4 * txfLayoutQuadCount(layout));
  writeTxfLayoutVertices(layout, vertices.data(), txfLayoutQuadCount(layout));
  return vertices;
}

// The red channel that white text drawn at one texel a pixel must give on
// black: every quad's texels on its pixels, blended over what the quads drawn
// before left, as the renderer blends. `x`, `y` is the layout origin in window
// pixels, a whole pixel.
struct ExpectedPicture {
  std::vector<float> red =
      std::vector<float>(core_context::windowSize * core_context::windowSize, 0.0f);

  void add(const TxfFont& font, const TxfLayout& layout, int x, int y) {
    const std::vector<TxfVertex> vertices = verticesOf(layout);
    for (std::size_t q = 0; q < vertices.size(); q += 4) {
      const TxfVertex& lowerLeft = vertices[q];
      const TxfVertex& upperRight = vertices[q + 2];
      const int left = x + static_cast<int>(std::lround(lowerLeft.x));
      const int bottom = y + static_cast<int>(std::lround(lowerLeft.y));
      const int width = static_cast<int>(std::lround(upperRight.x - lowerLeft.x));
      const int height = static_cast<int>(std::lround(upperRight.y - lowerLeft.y));
      const int column = static_cast<int>(std::lround(lowerLeft.s * font.imageWidth));
      const int row = static_cast<int>(std::lround(lowerLeft.t * font.imageHeight));
      for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
          if (left + i < 0 || left + i >= core_context::windowSize || bottom + j < 0 ||
              bottom + j >= core_context::windowSize)
            continue;
          const float alpha = font.image[std::size_t(row + j) * std::size_t(font.imageWidth) +
                                         std::size_t(column + i)] /
                              255.0f;
          float& there =
              red[std::size_t(bottom + j) * core_context::windowSize + std::size_t(left + i)];
          there = alpha + there * (1 - alpha);
        }
    }
  }

  // Pixels whose red differs from the expected by more than `tolerance`, with
  // the first few described in `where`.
  int differences(const core_context::Picture& picture, int tolerance, std::string& where) const {
    int count = 0;
    for (int y = 0; y < core_context::windowSize; ++y)
      for (int x = 0; x < core_context::windowSize; ++x) {
        const int want = static_cast<int>(
            std::lround(255 * red[std::size_t(y) * core_context::windowSize + std::size_t(x)]));
        const int got = picture.at(x, y).r;
        if (std::abs(got - want) > tolerance && ++count <= 5)
          where += " (" + std::to_string(x) + ", " + std::to_string(y) +
                   "): " + std::to_string(got) + " for " + std::to_string(want);
      }
    return count;
  }

  int inked() const {
    int count = 0;
    for (float r : red)
      count += r > 0.1f;
    return count;
  }
};

#ifdef GLTOUR_MKTXF
FontPtr makeFont(const std::string& options, const std::string& name) {
  return make(options + " " + glyph_fidelity::fontPath, name);
}

// `text` laid out on one line with a 20 px coverage font mktxf made.
struct CoverageText {
  FontPtr txf;
  TxfLayout layout;
};

CoverageText coverageText(const std::string& text) {
  CoverageText made{makeFont("--size 20", "coverage.txf"), {}};
  made.layout = layOutTxfText(made.txf.get(), text.data(), int(text.size()));
  return made;
}
#endif

} // namespace

#ifdef GLTOUR_MKTXF

// A wrapped, tabbed paragraph at whole-pixel origins: each way of drawing it,
// in a core and in a compatibility context, puts every texel of every glyph on
// the pixel its layout gives, and blends it as straight alpha over the
// background. The paragraph is long enough for its draw to go in pieces.
TEST_F(TxfCore, TextLiesWhereTheLayoutSaysTexelForTexel) {
  const FontPtr txf = makeFont("--size 20", "coverage.txf");
  ASSERT_TRUE(txf);
  const std::string text = "Quick\tbrown foxes jump over lazy dogs;\nwrapped, aligned, placed. "
                           "Long texts are drawn by one call in pieces of a hundred and "
                           "twenty-eight glyphs, each from a base vertex of its own.";
  TxfLayoutOptions options;
  options.maxWidth = 300;
  options.align = TxfAlign::centre;
  const TxfLayout layout = layOutTxfText(txf.get(), text.data(), int(text.size()), options);
  ASSERT_GE(layout.lines().size(), 3u);
  ASSERT_GT(txfLayoutQuadCount(layout), 128u); // two pieces, the second short
  const std::string line = "One line, drawn from its bytes";
  const TxfLayout oneLine = layOutTxfText(txf.get(), line.data(), int(line.size()));

  enum class Way { layout, prepared, string };
  const struct {
    const char* name;
    Profile profile;
    Way way;
  } cases[] = {
      {"core, layout", Profile::core, Way::layout},
      {"core, prepared", Profile::core, Way::prepared},
      {"core, string", Profile::core, Way::string},
      {"compatibility, layout", Profile::compatibility, Way::layout},
      {"compatibility, prepared", Profile::compatibility, Way::prepared},
  };
  ExpectedPicture expected;
  expected.add(*txf, layout, 37, 300);
  expected.add(*txf, oneLine, 11, 60);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core_context::useWindow(c.profile);
    TxfCoreRenderer renderer;
    ASSERT_EQ(renderer.failure(), nullptr) << renderer.failure();
    const TxfCoreFont font(*txf, TxfFontKind::coverage);
    ASSERT_EQ(font.failure(), nullptr) << font.failure();
    core_context::clear(harness::colours::black);
    const core_context::Matrix view = core_context::pixelView();
    TxfCoreText paragraph, single;
    switch (c.way) {
    case Way::layout:
      renderer.draw(font, layout, 37, 300, view.data());
      renderer.draw(font, oneLine, 11, 60, view.data());
      break;
    case Way::prepared:
      renderer.prepare(paragraph, font, layout);
      renderer.prepare(single, font, line.data(), int(line.size()));
      EXPECT_EQ(paragraph.quadCount(), txfLayoutQuadCount(layout));
      renderer.draw(paragraph, 37, 300, view.data());
      renderer.draw(single, 11, 60, view.data());
      break;
    case Way::string:
      renderer.draw(font, layout, 37, 300, view.data());
      renderer.draw(font, line.data(), int(line.size()), 11, 60, view.data());
      break;
    }
    std::string where;
    EXPECT_EQ(expected.differences(core_context::readPicture(), 1, where), 0) << where;
  }
  EXPECT_GT(expected.inked(), 1000);
}

// A coverage font's shadow is its glyphs again, moved by the offset, in the
// shadow's colour, under the glyphs: in white text over a red shadow, green
// shows the glyphs alone and red the glyphs over the moved glyphs.
TEST_F(TxfCore, CoverageShadowLiesUnderTheGlyphsMovedByItsOffset) {
  const auto [txf, layout] = coverageText("Shadowed, 3 right and 2 down");
  ASSERT_TRUE(txf);
  core_context::useWindow(Profile::core);
  TxfCoreRenderer renderer;
  const TxfCoreFont font(*txf, TxfFontKind::coverage);
  TxfTextStyle style;
  style.shadowOffset[0] = 3;
  style.shadowOffset[1] = -2;
  style.shadowSoftness = 4; // a coverage font has no distances to soften
  style.shadowColour = {1, 0, 0, 1};
  core_context::clear(harness::colours::black);
  renderer.draw(font, layout, 20, 200, core_context::pixelView().data(), style);
  const core_context::Picture picture = core_context::readPicture();

  ExpectedPicture glyphs, shadow;
  glyphs.add(*txf, layout, 20, 200);
  shadow.add(*txf, layout, 23, 198);
  int wrong = 0;
  std::string where;
  for (int y = 0; y < core_context::windowSize; ++y)
    for (int x = 0; x < core_context::windowSize; ++x) {
      const std::size_t i = std::size_t(y) * core_context::windowSize + std::size_t(x);
      const float a = glyphs.red[i], s = shadow.red[i];
      const Rgb want{int(std::lround(255 * (a + s * (1 - a)))), int(std::lround(255 * a)),
                     int(std::lround(255 * a))};
      if (!harness::near(picture.at(x, y), want, 1) && ++wrong <= 5)
        where += " (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                 harness::describe(picture.at(x, y)) + " for " + harness::describe(want);
    }
  EXPECT_EQ(wrong, 0) << where;
  EXPECT_GT(shadow.inked(), 500);
}

// The matrix and the position: the ink lands where the layout's ink box,
// scaled and moved, says, for a text drawn at a fractional scale.
TEST_F(TxfCore, MatrixAndPositionPlaceTheInk) {
  const auto [txf, layout] = coverageText("Placed\nunder a matrix");
  ASSERT_TRUE(txf);
  core_context::useWindow(Profile::core);
  TxfCoreRenderer renderer;
  const TxfCoreFont font(*txf, TxfFontKind::coverage);
  const struct {
    float viewX, viewY, scale, x, y;
  } cases[] = {{20, 300, 2, 0, 0}, {20, 300, 2, 12, -20}, {200, 100, 0.75f, -40, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    core_context::clear(harness::colours::black);
    renderer.draw(font, layout, c.x, c.y,
                  core_context::pixelView(c.viewX, c.viewY, c.scale).data());
    const core_context::Picture picture = core_context::readPicture();
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    for (int y = 0; y < core_context::windowSize; ++y)
      for (int x = 0; x < core_context::windowSize; ++x)
        if (picture.at(x, y).r > 0) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
          bottom = std::min(bottom, y);
          top = std::max(top, y + 1);
        }
    // The ink box holds the rectangles drawn: their outer texels may be clear,
    // so the lit pixels lie inside it, close to its edges.
    const TxfBox& ink = layout.ink();
    const float slack = c.scale * 3 + 1;
    EXPECT_GE(left, c.viewX + c.scale * (c.x + ink.left) - 1);
    EXPECT_LE(left, c.viewX + c.scale * (c.x + ink.left) + slack);
    EXPECT_LE(right, c.viewX + c.scale * (c.x + ink.right) + 1);
    EXPECT_GE(right, c.viewX + c.scale * (c.x + ink.right) - slack);
    EXPECT_GE(bottom, c.viewY + c.scale * (c.y + ink.bottom) - 1);
    EXPECT_LE(bottom, c.viewY + c.scale * (c.y + ink.bottom) + slack);
    EXPECT_LE(top, c.viewY + c.scale * (c.y + ink.top) + 1);
    EXPECT_GE(top, c.viewY + c.scale * (c.y + ink.top) - slack);
  }
}

#endif

#ifdef GLTOUR_MKTXF

namespace {

// `text` drawn white on black by the renderer, its origin at (x, y) and its
// texels `scale` pixels wide; the red channel read back.
std::vector<GLubyte> drawnRed(TxfCoreRenderer& renderer, const TxfCoreFont& font,
                              const std::string& text, float x, float y, float scale,
                              const TxfTextStyle& style = {}) {
  core_context::clear(harness::colours::black);
  renderer.draw(font, text.data(), int(text.size()), 0, 0,
                core_context::pixelView(x, y, scale).data(), style);
  return glyph_fidelity::readRed();
}

// How an edge is drawn: the pixels strictly between background and glyph
// (red 16 to 239), against the pixels of the glyph's boundary (at least half
// lit, with a 4-neighbour that is not).
struct EdgeRamp {
  int intermediate = 0, boundary = 0;
  void add(const std::vector<GLubyte>& red) {
    const int n = core_context::windowSize;
    auto lit = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < n && y < n && red[std::size_t(y) * n + std::size_t(x)] >= 128;
    };
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const int value = red[std::size_t(y) * n + std::size_t(x)];
        intermediate += value >= 16 && value <= 239;
        boundary +=
            lit(x, y) && !(lit(x - 1, y) && lit(x + 1, y) && lit(x, y - 1) && lit(x, y + 1));
      }
  }
  double ratio() const { return boundary == 0 ? 0 : double(intermediate) / boundary; }
};

} // namespace

// Magnified 8 times, the 15 px distance-field glyphs follow FreeType's
// outlines at 120 px at least as closely as the fixed-function alpha test cuts
// them (the same font, measured here the same way), while their edges are
// antialiased: about one pixel between background and glyph along every
// boundary, at any magnification, where a blur would give several.
TEST_F(TxfCore, DistanceFieldEdgesAreAntialiasedAndFollowTheOutline) {
  using namespace glyph_fidelity;
  const LargeGlyphs large;
  ASSERT_TRUE(large.ok()) << fontPath;
  const FontPtr txf = glyph_fidelity::makeFont("--distance-field", "field.txf");
  ASSERT_TRUE(txf);
  const double alphaTested =
      meanFidelity(large, [&](int code) { return alphaTestedGlyph(*txf, code); });

  core_context::useWindow(Profile::core);
  TxfCoreRenderer renderer;
  const TxfCoreFont font(*txf, TxfFontKind::distanceField);
  EdgeRamp ramp;
  const double antialiased = meanFidelity(large, [&](int code) {
    const std::vector<GLubyte> red =
        drawnRed(renderer, font, std::string(1, char(code)), originX, originY, magnification);
    ramp.add(red);
    return pixelsAtLeast(red, 128);
  });
  std::printf("mean intersection over union at %dx: alpha test %.4f, antialiased %.4f; "
              "%d intermediate pixels along %d boundary pixels\n",
              magnification, alphaTested, antialiased, ramp.intermediate, ramp.boundary);
  EXPECT_GE(antialiased, 0.90);
  EXPECT_GE(antialiased, alphaTested);
  EXPECT_GE(ramp.ratio(), 0.6);
  EXPECT_LE(ramp.ratio(), 1.5);

  for (const float scale : {2.0f, 5.0f, 16.0f}) {
    SCOPED_TRACE(scale);
    EdgeRamp at;
    at.add(drawnRed(renderer, font, scale > 10 ? "g" : "Rag", 20, 100, scale));
    std::printf("at %gx: %d intermediate pixels along %d boundary pixels\n", scale, at.intermediate,
                at.boundary);
    EXPECT_GE(at.ratio(), 0.6);
    EXPECT_LE(at.ratio(), 1.5);
  }
}

#endif

#ifdef GLTOUR_MKTXF

namespace {

// The distance (texels, positive inside) a distance-field font's texture gives
// at texel coordinates (u, v), bilinearly as GL samples it, edges clamped.
float fieldDistance(const TxfFont& font, float u, float v, float spread) {
  auto texel = [&](int column, int row) {
    column = std::clamp(column, 0, font.imageWidth - 1);
    row = std::clamp(row, 0, font.imageHeight - 1);
    return float(font.image[std::size_t(row) * std::size_t(font.imageWidth) + std::size_t(column)]);
  };
  const float x = u - 0.5f, y = v - 0.5f;
  const int column = int(std::floor(x)), row = int(std::floor(y));
  const float a = x - column, b = y - row;
  const float value = (1 - b) * ((1 - a) * texel(column, row) + a * texel(column + 1, row)) +
                      b * ((1 - a) * texel(column, row + 1) + a * texel(column + 1, row + 1));
  return (value - 128) * spread / 128;
}

// The text's distance at a point of the layout (texels from its origin): the
// largest over the glyph quads that hold the point, as a layer drawn over all
// of them shows it; -spread where no quad does.
float textDistance(const TxfFont& font, const std::vector<TxfVertex>& quads, float x, float y,
                   float spread) {
  float distance = -spread;
  for (std::size_t q = 0; q < quads.size(); q += 4) {
    const TxfVertex& lowerLeft = quads[q];
    const TxfVertex& upperRight = quads[q + 2];
    if (x < lowerLeft.x || x >= upperRight.x || y < lowerLeft.y || y >= upperRight.y)
      continue;
    distance =
        std::max(distance, fieldDistance(font, lowerLeft.s * font.imageWidth + x - lowerLeft.x,
                                         lowerLeft.t * font.imageHeight + y - lowerLeft.y, spread));
  }
  return distance;
}

} // namespace

// A distance-field text magnified 3 times in each style: every pixel that lies
// clearly inside a region of the distances (more than a pixel from its edges)
// shows that region's colour: the glyphs green, the outline red around them,
// the shadow blue where the moved text lies outside the outline, a glow fading
// from the glyphs, and the background black elsewhere.
TEST_F(TxfCore, OutlineAndShadowShowInTheirColours) {
  const FontPtr txf = makeFont("--size 32 --distance-field", "field.txf");
  ASSERT_TRUE(txf);
  core_context::useWindow(Profile::core);
  TxfCoreRenderer renderer;
  const TxfCoreFont font(*txf, TxfFontKind::distanceField);
  const float spread = static_cast<float>(txfFontInfo(txf.get()).spread); // mktxf's 8
  const std::string text = "HOg";
  const TxfLayout layout = layOutTxfText(txf.get(), text.data(), int(text.size()));
  const std::vector<TxfVertex> quads = verticesOf(layout);
  constexpr float scale = 3, originX = 60, originY = 150;
  const Rgb green{0, 255, 0}, red{255, 0, 0}, blue{0, 0, 255};

  const struct {
    const char* name;
    float outline, offsetX, offsetY, softness;
    bool shadow;
  } cases[] = {
      {"outline", 3, 0, 0, 0, false},
      {"drop shadow", 0, 4, -4, 0, true},
      {"outline and drop shadow", 2, 5, -3, 0, true},
      {"glow", 0, 0, 0, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TxfTextStyle style;
    style.colour = {0, 1, 0, 1};
    style.outlineWidth = c.outline;
    style.outlineColour = {1, 0, 0, 1};
    style.shadowOffset[0] = c.offsetX;
    style.shadowOffset[1] = c.offsetY;
    style.shadowSoftness = c.softness;
    style.shadowColour = {0, 0, 1, c.shadow ? 1.0f : 0.0f};
    core_context::clear(harness::colours::black);
    renderer.draw(font, layout, 0, 0, core_context::pixelView(originX, originY, scale).data(),
                  style);
    const core_context::Picture picture = core_context::readPicture();

    // Half a pixel of distance, and the half texel GL's filtering may round.
    const float margin = 1 / scale + 0.5f;
    int fill = 0, outline = 0, shadow = 0, glow = 0, background = 0, wrong = 0;
    std::string where;
    for (int py = 0; py < core_context::windowSize; ++py)
      for (int px = 0; px < core_context::windowSize; ++px) {
        const float x = (px + 0.5f - originX) / scale, y = (py + 0.5f - originY) / scale;
        const float d = textDistance(*txf, quads, x, y, spread);
        const float moved =
            c.shadow ? textDistance(*txf, quads, x - c.offsetX, y - c.offsetY, spread) : -spread;
        const Rgb got = picture.at(px, py);
        bool ok = true;
        if (d > margin) {
          ok = harness::near(got, green, 24);
          ++fill;
        } else if (d > -c.outline + margin && d < -margin) {
          ok = harness::near(got, red, 24);
          ++outline;
        } else if (d < -c.outline - margin) {
          const float shadowEdge = -c.outline;
          if (moved > shadowEdge + margin) {
            ok = harness::near(got, blue, 24);
            ++shadow;
          } else if (c.softness > 0 && moved > shadowEdge - c.softness + margin &&
                     moved < shadowEdge - margin) {
            ok = got.r < 24 && got.g < 24 && got.b > 8 && got.b < 247;
            ++glow;
          } else if (moved < shadowEdge - c.softness - margin) {
            ok = harness::near(got, harness::colours::black, 24);
            ++background;
          }
        }
        if (!ok && ++wrong <= 5)
          where += " (" + std::to_string(px) + ", " + std::to_string(py) + ") " +
                   harness::describe(got) + " at distance " + std::to_string(d) + ", moved " +
                   std::to_string(moved) + ";";
      }
    EXPECT_EQ(wrong, 0) << where;
    EXPECT_GT(fill, 1000);
    EXPECT_GT(background, 20000);
    EXPECT_EQ(outline > 500, c.outline > 0) << outline;
    EXPECT_EQ(shadow > 300, c.shadow && c.softness == 0) << shadow;
    EXPECT_EQ(glow > 500, c.softness > 0) << glow;
  }
}

// A style's values out of range draw exactly as the sound style txf_style.h
// takes them for, with either kind of font (a spread of 0 once drew every
// glyph's rectangle, and a spread that was not a number no text at all).
TEST_F(TxfCore, ValuesOutOfRangeDrawAsTheNearestSoundStyle) {
  const FontPtr field = makeFont("--size 32 --distance-field", "field.txf");
  const FontPtr coverage = makeFont("--size 32", "coverage.txf");
  ASSERT_TRUE(field && coverage);
  core_context::useWindow(Profile::core);
  TxfCoreRenderer renderer;
  const struct {
    const char* name;
    const TxfFont& txf;
    TxfFontKind kind;
  } fonts[] = {{"distance field", *field, TxfFontKind::distanceField},
               {"coverage", *coverage, TxfFontKind::coverage}};
  const core_context::Matrix view = core_context::pixelView(60, 150, 3);
  for (const auto& f : fonts) {
    const TxfCoreFont font(f.txf, f.kind);
    const TxfLayout layout = layOutTxfText(&f.txf, "Rag", 3);
    auto drawn = [&](const TxfTextStyle& style) {
      core_context::clear(harness::colours::black);
      renderer.draw(font, layout, 0, 0, view.data(), style);
      return core_context::readPicture().rgba;
    };
    for (const txf_style_cases::Case& c : txf_style_cases::outOfRange()) {
      SCOPED_TRACE(std::string(f.name) + ", " + c.name);
      const std::vector<GLubyte> expected = drawn(c.drawnAs);
      EXPECT_GT(std::count(expected.begin(), expected.end(), GLubyte(255)), 3000);
      EXPECT_EQ(drawn(c.given), expected);
    }
  }
}

#endif

namespace {

// Sixteen glyphs 'a' to 'p', 2 x 2 texels each with texels of their own, 2
// apart: a font whose texts of a thousand glyphs fit in a small block, lines
// 2 texels apart (ascent 2, descent 0).
FontPtr tinyFont() {
  FontFile file;
  file.width = 64;
  file.height = 4;
  file.ascent = 2;
  file.descent = 0;
  file.image.assign(64 * 4, 0);
  for (int k = 0; k < 16; ++k) {
    file.glyphs.push_back({'a' + k, 2, 2, 0, 0, 2, 3 * k, 1});
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i)
        file.image[std::size_t(1 + j) * 64 + std::size_t(3 * k + i)] =
            std::uint8_t(60 + 12 * k + 40 * j + 20 * i);
  }
  return load(file, "tiny.txf");
}

// `lines` lines of 100 letters from the font's sixteen, different for each seed.
std::string letters(unsigned seed, int lines) {
  std::string text;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < 100; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += char('a' + (seed >> 16) % 16);
    }
    text += '\n';
  }
  return text;
}

} // namespace

// Texts drawn straight from layouts share one streaming buffer, written on
// while earlier draws may still be queued and renewed when full; a prepared
// text keeps vertices of its own through all that, a text prepared again with
// a shorter text draws only that, and a moved-from text draws nothing.
TEST_F(TxfCore, EveryTextDrawsItsOwnVertices) {
  const FontPtr txf = tinyFont();
  ASSERT_TRUE(txf) << txfLoadFailure;
  core_context::useWindow(Profile::core);
  TxfCoreRenderer renderer;
  const TxfCoreFont font(*txf, TxfFontKind::coverage);
  core_context::clear(harness::colours::black);
  const core_context::Matrix view = core_context::pixelView();
  ExpectedPicture expected;
  auto layOut = [&](const std::string& text) {
    return layOutTxfText(txf.get(), text.data(), int(text.size()));
  };

  const TxfLayout kept = layOut(letters(1, 10));
  TxfCoreText prepared;
  renderer.prepare(prepared, font, kept);
  // Six texts of 1000 quads each: more than the stream's first storage.
  for (int k = 0; k < 6; ++k) {
    const TxfLayout streamed = layOut(letters(100 + k, 10));
    const int x = 200 * (k % 2), y = 30 + 60 * (k / 2);
    renderer.draw(font, streamed, float(x), float(y), view.data());
    expected.add(*txf, streamed, x, y);
  }
  renderer.draw(prepared, 0, 210, view.data());
  expected.add(*txf, kept, 0, 210);

  TxfCoreText again;
  renderer.prepare(again, font, kept);
  const TxfLayout shorter = layOut(letters(7, 3));
  renderer.prepare(again, font, shorter);
  renderer.draw(again, 200, 210, view.data());
  expected.add(*txf, shorter, 200, 210);

  TxfCoreText moved = std::move(prepared);
  renderer.draw(moved, 0, 270, view.data());
  expected.add(*txf, kept, 0, 270);
  renderer.draw(prepared, 200, 270, view.data()); // moved from: nothing

  std::string where;
  EXPECT_EQ(expected.differences(core_context::readPicture(), 1, where), 0) << where;
  EXPECT_EQ(again.quadCount(), 300u);
  EXPECT_EQ(prepared.quadCount(), 0u);
}

// Making a font's texture works whatever pixel-store state and bindings the
// program has, and puts them all back: an image of odd width arrives texel
// for texel, from one byte a texel or from luminance-alpha pairs; and its
// mipmaps, when asked for, are made from it.
TEST_F(TxfCore, FontTextureIsTheImageWhateverTheUnpackState) {
  core_context::useWindow(Profile::core);
  for (const bool pairs : {false, true}) {
    SCOPED_TRACE(pairs ? "pairs" : "bytes");
    const LuminanceAlphaGuard guard;
    txfLuminanceAlpha = pairs;
    FontFile file = fontWith({{'A', 13, 7, 0, 0, 14, 0, 0}}, 13, 7);
    for (int i = 0; i < 13 * 7; ++i)
      file.image.push_back(std::uint8_t(3 * i + 1));
    const FontPtr txf = load(file);
    ASSERT_TRUE(txf) << txfLoadFailure;

    GLuint theirs[2] = {};
    glGenTextures(1, &theirs[0]);
    glGenBuffers(1, &theirs[1]);
    glBindTexture(GL_TEXTURE_2D, theirs[0]);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, theirs[1]);
    glBufferData(GL_PIXEL_UNPACK_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
    const struct {
      GLenum name;
      GLint value;
    } store[] = {{GL_UNPACK_ALIGNMENT, 8},
                 {GL_UNPACK_ROW_LENGTH, 50},
                 {GL_UNPACK_SKIP_ROWS, 2},
                 {GL_UNPACK_SKIP_PIXELS, 3}};
    for (const auto& s : store)
      glPixelStorei(s.name, s.value);
    const TxfCoreFont font(*txf, TxfFontKind::coverage);
    ASSERT_EQ(font.failure(), nullptr) << font.failure();

    for (const auto& s : store) {
      GLint now = -1;
      glGetIntegerv(s.name, &now);
      EXPECT_EQ(now, s.value) << std::hex << s.name;
      glPixelStorei(s.name, s.name == GL_UNPACK_ALIGNMENT ? 4 : 0);
    }
    GLint texture = 0, buffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &buffer);
    EXPECT_EQ(GLuint(texture), theirs[0]);
    EXPECT_EQ(GLuint(buffer), theirs[1]);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);

    glBindTexture(GL_TEXTURE_2D, font.texture());
    std::vector<GLubyte> texels(13 * 7 + 8, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    texels.resize(13 * 7);
    EXPECT_EQ(texels, std::vector<GLubyte>(file.image.begin(), file.image.end()));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &theirs[0]);
    glDeleteBuffers(1, &theirs[1]);
  }

  // Asked for, the mipmap chain is made from the image: level 1 of a 16 x 8
  // image holds the means of its 2 x 2 blocks.
  FontFile file = fontWith({{'A', 16, 8, 0, 0, 17, 0, 0}}, 16, 8);
  for (int i = 0; i < 16 * 8; ++i)
    file.image.push_back(std::uint8_t((i * 37) % 256));
  const FontPtr txf = load(file);
  ASSERT_TRUE(txf) << txfLoadFailure;
  const TxfCoreFont font(*txf, TxfFontKind::coverage, true);
  glBindTexture(GL_TEXTURE_2D, font.texture());
  std::vector<GLubyte> level(8 * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 1, GL_RED, GL_UNSIGNED_BYTE, level.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      auto at = [&](int column, int row) { return file.image[std::size_t(row * 16 + column)]; };
      const double mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                           at(2 * x + 1, 2 * y + 1)) /
                          4.0;
      EXPECT_NEAR(level[std::size_t(y * 8 + x)], mean, 1) << x << ", " << y;
    }
}

// What cannot be drawn draws nothing and raises no GL error: a renderer and a
// font made with no context current say so, a font without an image says so,
// and a layout of another font, an empty text, a null matrix or a draw with no
// context current leaves the picture as it was.
TEST_F(TxfCore, WhatCannotBeDrawnSaysWhyAndDrawsNothing) {
  core_context::useWindow(Profile::core);
  FontFile file = fontWith({{'A', 4, 4, 0, 0, 5, 0, 0}}, 8, 8);
  file.image.assign(64, 255);
  const FontPtr txf = load(file);
  file.format = 7; // an unknown image format: no image
  file.image.clear();
  const FontPtr imageless = load(file, "imageless.txf");
  ASSERT_TRUE(txf && imageless) << txfLoadFailure;

  {
    std::optional<core_context::NoCurrentContext> none(std::in_place);
    const TxfCoreRenderer renderer;
    const TxfCoreFont font(*txf, TxfFontKind::coverage);
    none.reset();
    EXPECT_STREQ(renderer.failure(), "no OpenGL context is current.");
    EXPECT_STREQ(font.failure(), "no OpenGL context is current.");
    EXPECT_EQ(font.texture(), 0u);
  }

  TxfCoreRenderer renderer;
  const TxfCoreFont font(*txf, TxfFontKind::coverage);
  const TxfCoreFont noImage(*imageless, TxfFontKind::coverage);
  EXPECT_STREQ(noImage.failure(), "the font has no image.");
  EXPECT_EQ(noImage.texture(), 0u);

  core_context::clear(harness::colours::black);
  const core_context::Matrix view = core_context::pixelView(10, 10, 4);
  const TxfLayout other = layOutTxfText(imageless.get(), "AAA", 3);
  renderer.draw(font, other, 0, 0, view.data());
  renderer.draw(noImage, other, 0, 0, view.data());
  renderer.draw(noImage, "AAA", 3, 0, 0, view.data());
  renderer.draw(font, "", 0, 0, 0, view.data());
  TxfCoreText text;
  renderer.prepare(text, font, other);
  EXPECT_EQ(text.quadCount(), 0u);
  renderer.draw(text, 0, 0, view.data());
  const core_context::Picture picture = core_context::readPicture();
  EXPECT_EQ(std::count(picture.rgba.begin(), picture.rgba.end(), GLubyte(0)),
            std::ptrdiff_t(3 * picture.rgba.size() / 4));

  // Nor does a null matrix, an origin that is not finite, nor a draw while
  // no context is current.
  const TxfLayout same = layOutTxfText(txf.get(), "AAA", 3);
  renderer.prepare(text, font, same);
  EXPECT_EQ(text.quadCount(), 3u);
  renderer.draw(font, same, 0, 0, nullptr);
  renderer.draw(font, "AAA", 3, 0, 0, nullptr);
  renderer.draw(text, 0, 0, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  for (const auto& [x, y] :
       {std::pair{nan, 0.0f}, {0.0f, nan}, {infinity, 0.0f}, {0.0f, -infinity}}) {
    renderer.draw(font, same, x, y, view.data());
    renderer.draw(font, "AAA", 3, x, y, view.data());
    renderer.draw(text, x, y, view.data());
  }
  // Objects made with the context and let go while there is none delete
  // nothing (their GL objects go with the context), and a text prepared then
  // stays empty.
  auto spareRenderer = std::make_unique<TxfCoreRenderer>();
  auto spareFont = std::make_unique<TxfCoreFont>(*txf, TxfFontKind::coverage);
  auto spareText = std::make_unique<TxfCoreText>();
  renderer.prepare(*spareText, font, same);
  TxfCoreText unprepared;
  {
    const core_context::NoCurrentContext none;
    renderer.draw(font, same, 0, 0, view.data());
    renderer.draw(font, "AAA", 3, 0, 0, view.data());
    renderer.draw(text, 0, 0, view.data());
    renderer.prepare(unprepared, font, same);
    EXPECT_EQ(unprepared.quadCount(), 0u);
    spareRenderer.reset();
    spareFont.reset();
    spareText.reset();
  }
  const core_context::Picture still = core_context::readPicture();
  EXPECT_EQ(std::count(still.rgba.begin(), still.rgba.end(), GLubyte(0)),
            std::ptrdiff_t(3 * still.rgba.size() / 4));

  // The same font's layout does draw.
  renderer.draw(font, "AAA", 3, 0, 0, view.data());
  EXPECT_EQ(core_context::readPicture().at(12, 12), harness::colours::white);
}

// A font that grows: its TxfCoreFont's texture follows by the rows a growth
// wrote (a texel marked in the texture alone survives, as no whole upload
// again would let it), and a text prepared before the growth draws as it did.
TEST_F(TxfCore, AGrowingFontsTextureFollowsByRows) {
  core_context::useWindow(Profile::core);
  TxfMakeOptions options;
  options.pixelSize = 20;
  const TxfMakeResult made = makeTxfFont(glyph_fidelity::fontPath, options);
  const FontPtr txf(made.font);
  ASSERT_TRUE(txf) << made.failure;
  TxfCoreRenderer renderer;
  const TxfCoreFont font(*txf);
  ASSERT_EQ(font.failure(), nullptr) << font.failure();
  const std::string hello = "Hello";
  TxfCoreText prepared;
  renderer.prepare(prepared, font, hello.data(), int(hello.size()));
  const core_context::Matrix view = core_context::pixelView();
  core_context::clear(harness::colours::black);
  renderer.draw(prepared, 20, 300, view.data());
  const core_context::Picture before = core_context::readPicture();

  const GLubyte mark = 200;
  glBindTexture(GL_TEXTURE_2D, font.texture());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, txf->imageWidth - 1, txf->imageHeight - 1, 1, 1, GL_RED,
                  GL_UNSIGNED_BYTE, &mark);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);

  const std::string greek = "Καλημέρα";
  ASSERT_EQ(prepareTxfGlyphs(txf.get(), greek.data(), int(greek.size())), 0);
  const TxfLayout layout = layOutTxfText(txf.get(), greek.data(), int(greek.size()));
  core_context::clear(harness::colours::black);
  renderer.draw(font, layout, 20, 100, view.data());
  ExpectedPicture expected;
  expected.add(*txf, layout, 20, 100);
  std::string where;
  EXPECT_EQ(expected.differences(core_context::readPicture(), 1, where), 0) << where;
  EXPECT_GT(expected.inked(), 100);

  std::vector<GLubyte> texels(std::size_t(txf->imageWidth) * std::size_t(txf->imageHeight));
  glBindTexture(GL_TEXTURE_2D, font.texture());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(texels.back(), mark);
  texels.back() = 0;
  EXPECT_EQ(std::memcmp(texels.data(), txf->image, texels.size()), 0);

  core_context::clear(harness::colours::black);
  renderer.draw(prepared, 20, 300, view.data());
  EXPECT_EQ(core_context::readPicture().rgba, before.rgba);
}

#ifdef GLTOUR_MKTXF

// A font that records its kind and spread is drawn as what it is: a kind
// given that disagrees is reported and not used, a style's spread that
// disagrees is reported by the draw and not used; a font without the record
// is drawn as it always was, with the kind and spread the program gives.
TEST_F(TxfCore, AFontThatSaysWhatItIsIsDrawnAsItSays) {
  core_context::useWindow(Profile::core);
  // The same font, its kind and spread recorded or not (kerning pairs aside,
  // which would move the glyphs of the one that has them).
  const FontPtr field = makeFont("--size 32 --distance-field --spread 6 --no-kerning", "field.txf");
  const FontPtr plain = makeFont("--size 32 --distance-field --spread 6 --plain", "plain.txf");
  ASSERT_TRUE(field && plain);
  TxfCoreRenderer renderer;
  const core_context::Matrix view = core_context::pixelView(40, 200, 3);
  TxfTextStyle style;
  style.outlineWidth = 3;
  style.outlineColour = {1, 0, 0, 1};
  auto picture = [&](const TxfCoreFont& font, const TxfTextStyle& look,
                     const char** said = nullptr) {
    core_context::clear(harness::colours::black);
    const char* report = renderer.draw(font, "Rag", 3, 0, 0, view.data(), look);
    if (said)
      *said = report;
    return core_context::readPicture().rgba;
  };

  const TxfCoreFont recorded(*field);
  EXPECT_EQ(recorded.kind(), TxfFontKind::distanceField);
  EXPECT_EQ(recorded.failure(), nullptr);
  const char* said = "unset";
  const std::vector<GLubyte> right = picture(recorded, style, &said);
  EXPECT_EQ(said, nullptr);

  const TxfCoreFont told(*field, TxfFontKind::coverage);
  EXPECT_STREQ(told.failure(), "the font records that it is a distance field: drawn as one.");
  EXPECT_EQ(told.kind(), TxfFontKind::distanceField);
  EXPECT_EQ(picture(told, style), right);

  TxfTextStyle wrong = style;
  wrong.spread = 8;
  EXPECT_EQ(picture(recorded, wrong, &said), right);
  EXPECT_STREQ(said, "the style's spread is not the one the font records: drawn with the font's");

  // Without the record the program's word holds, as before: the spread 6 it
  // gives draws what the recorded 6 draws, and the 8 it assumes without one
  // draws something else.
  const TxfCoreFont unrecorded(*plain, TxfFontKind::distanceField);
  EXPECT_EQ(unrecorded.failure(), nullptr);
  TxfTextStyle six = style;
  six.spread = 6;
  EXPECT_EQ(picture(unrecorded, six, &said), right);
  EXPECT_EQ(said, nullptr);
  EXPECT_NE(picture(unrecorded, style), right);
  EXPECT_EQ(TxfCoreFont(*plain).kind(), TxfFontKind::coverage);
}

#endif
