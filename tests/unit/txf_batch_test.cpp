// drawTxfTextBatch against drawTxfText: the same pictures, the same quads,
// the same final matrix, the same failure; the caller's client arrays kept;
// no allocation once the scratch space has grown; what a renderer's version
// string says it has. Run again on a renderer that says it is GL 1.1.
#define GL_GLEXT_PROTOTYPES // buffer objects, for a caller that uses them
#include "txf/draw/txf_gl_version.h"
#include "txf_drawing.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

using namespace txf_fixture;
using namespace txf_drawing;

// Allocations made through operator new on the thread that counts them, and
// a way to make them fail.
namespace {
thread_local bool countingAllocations = false;
thread_local bool failingAllocations = false;
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
  if (countingAllocations)
    ++allocations;
  if (failingAllocations)
    throw std::bad_alloc();
  if (void* memory = std::malloc(size ? size : 1))
    return memory;
  throw std::bad_alloc();
}
// Every other unaligned form goes the same way, so that whatever allocates
// (the GL driver included) frees with the same allocator it took memory from:
// under AddressSanitizer a form left out would pair its own new with our free.
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
// GCC takes free() in a replacement operator delete for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

FontPtr builtFont() {
  return FontPtr(readTxfFile((std::string(GLTOUR_FONT_DIR) + "/arialfont.txf").c_str()));
}

std::vector<GLfloat> modelview() {
  std::vector<GLfloat> matrix(16);
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
  return matrix;
}

struct Drawn {
  std::vector<GLubyte> pixels;
  std::vector<GLfloat> matrix;
};

Drawn drawnBy(TxfFont& font, void (*view)(), void (*draw)(const TxfFont*, const char*, int),
              const std::string& text) {
  prepare(font);
  view();
  draw(&font, text.data(), static_cast<int>(text.size()));
  Drawn drawn{{}, modelview()};
  glFinish();
  drawn.pixels = picture();
  return drawn;
}

const std::string longText = [] {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += static_cast<char>('!' + (i * 37) % 94);
  return text;
}();

} // namespace

TEST(TxfBatch, DrawsThePicturesAndMatrixOfTheGlyphCalls) {
  useGlWindow();
  const FontPtr font = builtFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const struct {
    const char* name;
    void (*view)();
    std::string text;
  } cases[] = {
      {"unit scale", [] { glTranslatef(4, 60, 0); }, "Hello"},
      {"rotated and scaled",
       [] {
         glTranslatef(10, 20, 0);
         glRotatef(33, 0, 0, 1);
         glScalef(0.45f, 0.8f, 1);
       },
       "Quick brown fox"},
      {"longer than the smallest scratch",
       [] {
         glTranslatef(2, 30, 0);
         glRotatef(-8, 0, 0, 1);
         glScalef(0.05f, 0.3f, 1);
       },
       longText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn glyphs = drawnBy(*font, c.view, drawTxfText, c.text);
    const Drawn batch = drawnBy(*font, c.view, drawTxfTextBatch, c.text);
    EXPECT_GT(inkedPixels(glyphs.pixels), 100);
    // The vertices reach the rasteriser by another sum (pen offset, then the
    // matrix, instead of one translation a glyph): an edge pixel may round
    // the other way, no more.
    EXPECT_LE(differingPixels(glyphs.pixels, batch.pixels, 24), 2);
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(batch.matrix[i], glyphs.matrix[i], 1e-4f * (1 + std::abs(glyphs.matrix[i]))) << i;
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfBatch, HandsGlTheQuadsOfTheGlyphCalls) {
  useGlWindow();
  // 'A' and 'B' in a range up to 'z' that lacks 'a' and 'b': the case fallback.
  const FontPtr font = load(fontWith({{'A', 6, 8, 1, -2, 9, 0, 0},
                                      {'B', 5, 7, 0, 0, 7, 8, 0},
                                      {'z', 4, 5, 0, 0, 5, 16, 0},
                                      {' ', 0, 0, 0, 0, 4, 24, 0}}));
  ASSERT_TRUE(font) << txfLoadFailure;
  prepare(*font);
  // Long texts go to GL in pieces, and in calls of many pieces: one piece and
  // a glyph more, and a call's worth with a piece and a part of one more.
  std::string pieces;
  while (pieces.size() < 4096 + 16 + 5)
    pieces += "ABabz";
  pieces.resize(4096 + 16 + 5);
  for (const std::string& text : {std::string("AB"), std::string("abz"), std::string("BaAbz"),
                                  std::string("z z"), pieces.substr(0, 17), pieces}) {
    SCOPED_TRACE(text.substr(0, 20) +
                 (text.size() > 20 ? "... (" + std::to_string(text.size()) + ")" : ""));
    // A view wide enough for every glyph (none moves more than 9 texels on),
    // so that none is clipped away.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, std::max<double>(windowSize, 10.0 * text.size()), 0, windowSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(3, 40, 0);
    const auto expected =
        drawnQuads([&] { drawTxfText(font.get(), text.data(), int(text.size())); });
    const std::vector<GLfloat> afterGlyphs = modelview();
    glLoadIdentity();
    glTranslatef(3, 40, 0);
    const auto drawn =
        drawnQuads([&] { drawTxfTextBatch(font.get(), text.data(), int(text.size())); });
    EXPECT_EQ(modelview(), afterGlyphs);
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
      EXPECT_TRUE(same(drawn[i], expected[i])) << i << ": " << drawn[i] << " " << expected[i];
  }
  // Nothing at all for an empty text.
  glLoadIdentity();
  EXPECT_TRUE(drawnQuads([&] { drawTxfTextBatch(font.get(), "AB", 0); }).empty());
  EXPECT_EQ(modelview()[12], 0.0f);
  // A missing glyph is as fatal as for the glyph calls, with the same message.
  EXPECT_DEATH(drawTxfTextBatch(font.get(), "A\xe9", 2),
               "unavailable font character \" \" \\(-23\\)");
  EXPECT_DEATH(drawTxfTextBatch(font.get(), "AC", 2), "unavailable font character \"C\" \\(67\\)");
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfBatch, LeavesTheCallersClientArraysAsFound) {
  useGlWindow();
  const FontPtr font = builtFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  const std::string text = "Arrays";
  auto view = [] { glTranslatef(4, 60, 0); };
  const Drawn expected = drawnBy(*font, view, drawTxfText, text);

  // A caller in the middle of its own array drawing: red colours, its own
  // vertices, texture coordinates on unit 1 (the client-active one), and a
  // buffer bound for arrays.
  static const GLubyte reds[4 * 64] = {255};
  static const GLfloat points[2 * 64] = {};
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, reds);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, points);
  glEnableClientState(GL_VERTEX_ARRAY);
  glClientActiveTexture(GL_TEXTURE1);
  glTexCoordPointer(2, GL_FLOAT, 0, points);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);

  const Drawn batch = drawnBy(*font, view, drawTxfTextBatch, text);
  EXPECT_EQ(differingPixels(expected.pixels, batch.pixels, 24), 0);

  auto enabled = [](GLenum array) { return glIsEnabled(array) == GL_TRUE; };
  auto pointer = [](GLenum name) {
    void* p = nullptr;
    glGetPointerv(name, &p);
    return p;
  };
  auto integer = [](GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
  };
  EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), GLint(buffer));
  EXPECT_EQ(integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_TRUE(enabled(GL_COLOR_ARRAY));
  EXPECT_EQ(pointer(GL_COLOR_ARRAY_POINTER), reds);
  EXPECT_TRUE(enabled(GL_VERTEX_ARRAY));
  EXPECT_EQ(pointer(GL_VERTEX_ARRAY_POINTER), points);
  EXPECT_EQ(integer(GL_VERTEX_ARRAY_SIZE), 2);
  EXPECT_TRUE(enabled(GL_TEXTURE_COORD_ARRAY)); // unit 1's
  EXPECT_EQ(pointer(GL_TEXTURE_COORD_ARRAY_POINTER), points);
  glClientActiveTexture(GL_TEXTURE0);
  EXPECT_FALSE(enabled(GL_TEXTURE_COORD_ARRAY));

  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDeleteBuffers(1, &buffer);
  glClientActiveTexture(GL_TEXTURE1);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glClientActiveTexture(GL_TEXTURE0);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfBatch, AllocatesNothingOnceTheScratchHasGrown) {
  useGlWindow();
  const FontPtr font = builtFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  prepare(*font);
  const std::string shortText = "short";
  const std::string longerText = longText + longText;
  const std::string longestText = longerText + longerText;
  auto drawBoth = [&](const std::string& text) {
    glLoadIdentity();
    drawTxfTextBatch(font.get(), text.data(), int(text.size()));
    drawTxfUtf8Text(font.get(), text.data(), int(text.size()));
    glFinish();
  };
  // The renderer does its own first-use work (Mesa's llvmpipe compiles code
  // with LLVM, which allocates) on the first draws of a kind: not ours.
  for (const std::string* text : {&longerText, &shortText, &longText})
    drawBoth(*text);
  allocations = 0;
  countingAllocations = true;
  drawBoth(longerText);
  drawBoth(shortText);
  drawBoth(longText);
  const long afterGrowing = allocations.exchange(0);
  drawBoth(longestText); // longer than any text before on this thread
  countingAllocations = false;
  EXPECT_EQ(afterGrowing, 0);
  EXPECT_GE(allocations.load(), 1); // the counter sees the library's allocations
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TxfBatch, DrawsInPartsWhenTheScratchCannotGrow) {
  useGlWindow();
  const FontPtr font = builtFont();
  ASSERT_TRUE(font) << txfLoadFailure;
  prepare(*font);
  // Longer than any text drawn before in this process, squeezed into view.
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += longText;
  auto draw = [&](void (*call)(const TxfFont*, const char*, int)) {
    glLoadIdentity();
    glTranslatef(1, 1, 0);
    glScalef(0.0008f, 1, 1);
    failingAllocations = call == drawTxfTextBatch;
    call(font.get(), text.data(), static_cast<int>(text.size()));
    failingAllocations = false;
  };
  // The renderer compiles code for each vertex layout it meets (Mesa's llvmpipe
  // with LLVM, which allocates): a short batch first, in feedback mode as
  // below, so that the allocations made to fail are the library's alone.
  drawnQuads([&] { drawTxfTextBatch(font.get(), "warm", 4); });
  const auto expected = drawnQuads([&] { draw(drawTxfText); });
  const std::vector<GLfloat> afterGlyphs = modelview();
  const auto drawn = drawnQuads([&] { draw(drawTxfTextBatch); });
  const std::vector<GLfloat> afterBatch = modelview();
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(afterBatch[i], afterGlyphs[i], 1e-4f * (1 + std::abs(afterGlyphs[i]))) << i;
  EXPECT_GT(expected.size(), text.size() * 9 / 10);
  ASSERT_EQ(drawn.size(), expected.size());
  for (std::size_t i = 0; i < drawn.size(); ++i)
    EXPECT_TRUE(same(drawn[i], expected[i], 1e-2f)) << i << ": " << drawn[i] << " " << expected[i];
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// GL_VERSION strings as renderers write them, and what they are taken to
// offer; the context these tests run in says what it was asked to.
TEST(TxfBatch, VersionStringsSayWhatTheRendererHas) {
  using txf_detail::GlVersion;
  const struct {
    const char* string;
    int major, minor;
  } cases[] = {
      {"1.1 Mesa 22.3.6", 1, 1},
      {"1.4", 1, 4},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5},
      {"1.0 Irix 6.2", 1, 0},
      {"10.2.1 NVIDIA 999.1", 10, 2},
      {"OpenGL ES 3.2 Mesa 22.3.6", 0, 0},
      {"2", 0, 0},
      {"", 0, 0},
      {nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.string ? c.string : "null");
    const GlVersion v = GlVersion::of(c.string);
    EXPECT_EQ(v.major, c.major);
    EXPECT_EQ(v.minor, c.minor);
  }
  EXPECT_TRUE(GlVersion::of("1.4").atLeast(1, 4));
  EXPECT_FALSE(GlVersion::of("1.3").atLeast(1, 4));
  EXPECT_TRUE(GlVersion::of("2.0").atLeast(1, 4));
  EXPECT_TRUE(GlVersion::of("10.0").atLeast(9, 9));
  EXPECT_FALSE(GlVersion::of(nullptr).atLeast(1, 1));

  useGlWindow();
  const GlVersion context = GlVersion::of(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  if (const char* asked = std::getenv("MESA_GL_VERSION_OVERRIDE")) {
    const GlVersion wanted = GlVersion::of(asked);
    EXPECT_EQ(context.major, wanted.major);
    EXPECT_EQ(context.minor, wanted.minor);
  } else {
    EXPECT_TRUE(context.atLeast(1, 5));
  }
}
