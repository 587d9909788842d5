// Small TXF files for the texture-font tests, written byte by byte in either
// byte order, and a GL context on the tests' own X server.
#pragma once

#include "test_directory.h"
#include "txf/txf.h"
#include "txf/txf_layout.h"
#include "xharness/harness.h"

#include <GL/freeglut.h>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace txf_fixture {

struct Glyph {
  int code = 0, width = 0, height = 0, xOffset = 0, yOffset = 0, advance = 0, x = 0, y = 0;
};

// A TXF file's contents. glyphCount < 0 writes the number of glyphs given.
struct FontFile {
  int format = 0, width = 16, height = 16, ascent = 10, descent = 3;
  int glyphCount = -1;
  std::vector<Glyph> glyphs;
  std::vector<std::uint8_t> image; // as stored; empty: W x H zero bytes for a byte image
  bool bigEndian = false;          // the machines these tests run on are little-endian

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out{0xFF, 't', 'x', 'f'};
    auto number = [&](std::uint32_t value, int size) {
      for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * (bigEndian ? size - 1 - i : i))));
    };
    number(0x12345678u, 4);
    const int count = glyphCount < 0 ? static_cast<int>(glyphs.size()) : glyphCount;
    for (int field : {format, width, height, ascent, descent, count})
      number(static_cast<std::uint32_t>(field), 4);
    for (const Glyph& g : glyphs) {
      number(static_cast<std::uint32_t>(g.code), 2);
      for (int field : {g.width, g.height, g.xOffset, g.yOffset, g.advance, 0})
        out.push_back(static_cast<std::uint8_t>(field));
      number(static_cast<std::uint32_t>(g.x), 2);
      number(static_cast<std::uint32_t>(g.y), 2);
    }
    if (image.empty() && format == 0)
      out.resize(out.size() + static_cast<std::size_t>(width) * height, 0);
    out.insert(out.end(), image.begin(), image.end());
    return out;
  }
};

// Writes `bytes` to `name` in a directory of the current test's own.
inline std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  static std::string directory;
  static std::string directoryTest;
  const std::string testName = std::string(test->test_suite_name()) + "." + test->name();
  if (directoryTest != testName) {
    directory = harness::makeTestDirectory("txf/" + testName);
    directoryTest = testName;
  }
  const std::string path = directory + "/" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

struct FontDeleter {
  void operator()(TxfFont* font) const { releaseTxfFont(font); }
};
using FontPtr = std::unique_ptr<TxfFont, FontDeleter>;

inline FontPtr load(const FontFile& file, const std::string& name = "font.txf") {
  return FontPtr(readTxfFile(writeFile(name, file.bytes()).c_str()));
}

// Glyphs with the given codes, advances and sizes, laid side by side.
inline FontFile fontWith(const std::vector<Glyph>& glyphs, int width = 64, int height = 64) {
  FontFile file;
  file.width = width;
  file.height = height;
  file.glyphs = glyphs;
  return file;
}

// Keeps the library-wide switch of luminance-alpha images as a test found it.
class LuminanceAlphaGuard {
public:
  LuminanceAlphaGuard() : saved_(txfLuminanceAlpha) {}
  ~LuminanceAlphaGuard() { txfLuminanceAlpha = saved_; }

private:
  bool saved_;
};

#ifdef GLTOUR_MKTXF
struct ToolRun {
  int status = -1;
  std::string output; // standard output and standard error together
};

// The built mktxf with `arguments` (through the shell, so quoting works).
inline ToolRun mktxf(const std::string& arguments) {
  const std::string command = std::string(GLTOUR_MKTXF) + " " + arguments + " 2>&1";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A font mktxf made with `options` (font and all but the output file), read
// back from `name` in the test's directory; fails the test when either step
// fails.
inline FontPtr make(const std::string& options, const std::string& name = "made.txf") {
  const std::string path = writeFile(name, {});
  const ToolRun run = mktxf(options + " " + path);
  EXPECT_EQ(run.status, 0) << run.output;
  FontPtr font(readTxfFile(path.c_str()));
  EXPECT_TRUE(font) << name << ": " << txfLoadFailure;
  return font;
}
#endif

// A double-buffered RGBA window on the test process's Xvfb with GLUT's
// default (compatibility) context, made current; the first call makes it, later
// ones reuse it. Returns its GLUT window number.
inline int useGlWindow(int width = 128, int height = 128) {
  static int window = 0;
  if (window) {
    glutSetWindow(window);
    return window;
  }
  setenv("DISPLAY", harness::XServer::instance().displayName().c_str(), 1);
  int argc = 1;
  char program[] = "txf-test";
  char* argv[] = {program, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  glutInitWindowSize(width, height);
  window = glutCreateWindow("txf-test");
  return window;
}

// The back buffer, drawn to and read from with a viewport of `width` x
// `height`, cleared to `background` (alpha 0). No fixed-function call, so that
// a core-profile context can use it too.
inline void clearBackBuffer(int width, int height, harness::Rgb background) {
  glViewport(0, 0, width, height);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

// The window's back buffer cleared to `background`, with a 2D view of it in
// pixels (origin at the lower left) and an identity modelview matrix.
inline void usePixelView(int width, int height, harness::Rgb background = harness::colours::black) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  clearBackBuffer(width, height, background);
}

// The GL window (made `size` pixels square by useGlWindow if new) seen in
// pixels through usePixelView, and the font's texture (set up without mipmaps
// the first time) bound and enabled with `filter` for magnification and
// minification.
inline void drawInPixels(TxfFont& font, int size, harness::Rgb background, GLint filter) {
  useGlWindow(size, size);
  usePixelView(size, size, background);
  if (font.textureName == 0)
    setUpTxfTexture(&font, 0, false);
  glBindTexture(GL_TEXTURE_2D, font.textureName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glEnable(GL_TEXTURE_2D);
}

// Draws `layout` white with its origin at (x, y) of the current view, its
// font's texture (the ready one: coverage as alpha) blended over what is
// there, as a program draws coverage text; texturing and blending are off
// again afterwards, and the matrix is as it was.
inline void drawBlended(const TxfLayout& layout, float x, float y) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, layout.font() ? layout.font()->textureName : 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor3f(1, 1, 1);
  glPushMatrix();
  glTranslatef(x, y, 0);
  drawTxfLayout(layout);
  glPopMatrix();
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}

} // namespace txf_fixture
