// The browser tour's PLIB fonts (src/web/plib/) against PLIB itself: the
// same fonts loaded by PLIB's fntTexFont and by the tour's glyph rules give
// the same texture, level by level, and the same quads, vertex by vertex.
//
// PLIB is linked statically and reaches GL only through the few entry
// points defined below, which keep what it sends instead of drawing it; no
// GL library is linked.
#include "plib/fnt_glyphs.h"
#include "txf/txf.h"

#include <gtest/gtest.h>
#include <plib/fnt.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Recorded {
  std::vector<webfnt::Level> levels;
  std::vector<float> stream; // s, t, x, y, z of every vertex, in order
  int strips = 0;
};
Recorded recorded;

} // namespace

extern "C" {
void glBegin(GLenum mode) {
  if (mode == GL_TRIANGLE_STRIP)
    ++recorded.strips;
}
void glEnd() {}
void glBindTexture(GLenum, GLuint) {}
void glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*) {}
void glDeleteTextures(GLsizei, const GLuint*) {}
void glEnable(GLenum) {}
void glGenTextures(GLsizei n, GLuint* names) {
  for (GLsizei i = 0; i < n; ++i)
    names[i] = 1;
}
void glPixelStorei(GLenum, GLint) {}
void glPopClientAttrib() {}
void glPushClientAttrib(GLbitfield) {}
void glRasterPos2i(GLint, GLint) {}
void glTexCoord2f(GLfloat s, GLfloat t) {
  recorded.stream.push_back(s);
  recorded.stream.push_back(t);
}
void glTexEnvi(GLenum, GLenum, GLint) {}
void glTexImage2D(GLenum, GLint level, GLint, GLsizei w, GLsizei h, GLint, GLenum, GLenum,
                  const void* pixels) {
  if (static_cast<std::size_t>(level) >= recorded.levels.size())
    recorded.levels.resize(static_cast<std::size_t>(level) + 1);
  const auto* p = static_cast<const std::uint8_t*>(pixels);
  recorded.levels[static_cast<std::size_t>(level)] = {
      w, h, std::vector<std::uint8_t>(p, p + static_cast<std::size_t>(w) * h * 2)};
}
void glTexParameteri(GLenum, GLenum, GLint) {}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  recorded.stream.push_back(x);
  recorded.stream.push_back(y);
  recorded.stream.push_back(z);
}
void* glXGetCurrentContext() {
  static int context;
  return &context;
}
}

namespace {

struct TxfFontDeleter {
  void operator()(TxfFont* font) const { releaseTxfFont(font); }
};

// Every printable character, a newline, a code the fonts lack (DEL) and
// spaces, drawn from a pen away from the origin.
const std::string text = [] {
  std::string s;
  for (int c = 32; c < 127; ++c)
    s += static_cast<char>(c);
  return s + "\nHello  World\x7f!";
}();

TEST(PlibFonts, TheTourDrawsTxfFontsAsPlibDoes) {
  for (const char* name : {"Courier.txf", "Times-Roman.txf"}) {
    for (const float pointSize : {24.0f, 13.5f}) {
      SCOPED_TRACE(testing::Message() << name << " at " << pointSize);
      const std::string path = std::string(GLTOUR_FONT_DIR) + "/" + name;
      recorded = Recorded{};
      fntTexFont plibFont(path.c_str());
      fntRenderer renderer;
      renderer.setFont(&plibFont);
      renderer.setPointSize(pointSize);
      renderer.start2f(5.0f, 570.0f);
      renderer.puts(text.c_str());
      float plibPen[3];
      renderer.getCursor(&plibPen[0], &plibPen[1], &plibPen[2]);

      std::unique_ptr<TxfFont, TxfFontDeleter> font(readTxfFile(path.c_str()));
      ASSERT_TRUE(font) << txfLoadFailure;
      const std::vector<webfnt::Level> levels = webfnt::textureLevels(*font);
      ASSERT_EQ(levels.size(), recorded.levels.size());
      for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].width, recorded.levels[i].width) << "level " << i;
        EXPECT_EQ(levels[i].height, recorded.levels[i].height) << "level " << i;
        EXPECT_TRUE(levels[i].texels == recorded.levels[i].texels) << "level " << i;
      }

      const auto glyphs = webfnt::glyphsOf(*font);
      std::vector<float> stream;
      int strips = 0;
      float pen[3] = {5.0f, 570.0f, 0.0f};
      webfnt::walkText(
          glyphs, pen, pointSize, text.c_str(), [&](const webfnt::Glyph& g, const float* at) {
            ++strips;
            const float l = webfnt::cornerX(at, pointSize, g.vLeft);
            const float r = webfnt::cornerX(at, pointSize, g.vRight);
            const float b = webfnt::cornerY(at, pointSize, g.vBottom);
            const float t = webfnt::cornerY(at, pointSize, g.vTop);
            stream.insert(stream.end(),
                          {g.tLeft,  g.tBottom, l, b, at[2], g.tLeft,  g.tTop, l, t, at[2],
                           g.tRight, g.tBottom, r, b, at[2], g.tRight, g.tTop, r, t, at[2]});
          });
      EXPECT_EQ(strips, recorded.strips);
      ASSERT_EQ(stream.size(), recorded.stream.size());
      for (std::size_t i = 0; i < stream.size(); ++i)
        ASSERT_NEAR(stream[i], recorded.stream[i], 1e-4f) << "value " << i;
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(pen[k], plibPen[k], 1e-3f);
    }
  }
}

} // namespace
