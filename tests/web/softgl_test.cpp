// The browser tour's software renderer, tested natively: the rules the
// examples' pictures depend on, each on a small scene whose every pixel is
// known. The program defines the gl* and glu* entry points itself (it links
// the renderer, not libGL), and reads the colour buffer directly.
#include "gl/context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct Rgb {
  int r, g, b;
};

class SoftGl : public ::testing::Test {
protected:
  // A single-buffered RGB window of w x h pixels with a depth buffer, one
  // unit a pixel from the lower-left corner.
  void open(int w, int h, bool alpha = false) {
    context.hasDepth = true;
    context.hasAccum = true;
    context.hasAlpha = alpha;
    context.drawBuffer = context.readBuffer = GL_FRONT;
    context.resize(w, h);
    softgl::makeCurrent(&context);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  void SetUp() override { open(64, 64); }
  void TearDown() override { softgl::makeCurrent(nullptr); }

  Rgb at(int x, int y) const {
    const std::uint8_t* p = &context.front[(static_cast<std::size_t>(y) * context.width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  softgl::Context context;
};

void triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  glBegin(GL_TRIANGLES);
  glVertex2f(ax, ay);
  glVertex2f(bx, by);
  glVertex2f(cx, cy);
  glEnd();
}

// Triangles that share edges cover every pixel of their union exactly once:
// drawn with additive blending, no pixel inside gets two coats and none is
// missed, wherever the shared corner lies (on a pixel centre, on a pixel
// edge, in between).
TEST_F(SoftGl, TrianglesSharingEdgesCoverEachPixelOnce) {
  const std::array<std::array<float, 2>, 4> centres = {
      {{32.5f, 32.5f}, {32.0f, 32.0f}, {31.3f, 32.7f}, {32.0f, 32.5f}}};
  for (const auto& centre : centres) {
    SCOPED_TRACE(testing::Message() << "centre " << centre[0] << ", " << centre[1]);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(0.25f, 0.25f, 0.25f);
    // A fan of eight triangles round the centre, filling the square 8..56.
    const float ring[9][2] = {{8, 8},   {32, 8}, {56, 8}, {56, 32}, {56, 56},
                              {32, 56}, {8, 56}, {8, 32}, {8, 8}};
    for (int i = 0; i < 8; ++i)
      triangle(centre[0], centre[1], ring[i][0], ring[i][1], ring[i + 1][0], ring[i + 1][1]);
    glDisable(GL_BLEND);
    for (int y = 8; y < 56; ++y)
      for (int x = 8; x < 56; ++x)
        ASSERT_EQ(at(x, y).r, 64) << "pixel " << x << ", " << y;
    EXPECT_EQ(at(7, 30).r, 0);
    EXPECT_EQ(at(56, 30).r, 0);
  }
}

// The line stipple runs on across the joints of a strip, and starts afresh on
// every segment of GL_LINES.
TEST_F(SoftGl, LineStippleRunsOnAlongAStripAndRestartsOnEachLine) {
  auto litColumns = [this] {
    std::vector<int> lit;
    for (int x = 0; x < 40; ++x)
      if (at(x, 10).r != 0)
        lit.push_back(x);
    return lit;
  };
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, 0x00FF); // eight on, eight off
  glColor3f(1, 1, 1);
  glBegin(GL_LINE_STRIP);
  for (int x = 0; x <= 40; x += 5)
    glVertex2f(static_cast<float>(x), 10.5f);
  glEnd();
  const std::vector<int> strip = {0,  1,  2,  3,  4,  5,  6,  7,  16, 17, 18, 19,
                                  20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39};
  EXPECT_EQ(litColumns(), strip);

  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_LINES);
  for (int x = 0; x < 40; x += 5) {
    glVertex2f(static_cast<float>(x), 10.5f);
    glVertex2f(static_cast<float>(x + 5), 10.5f);
  }
  glEnd();
  std::vector<int> every;
  for (int x = 0; x < 40; ++x)
    every.push_back(x);
  EXPECT_EQ(litColumns(), every); // each 5-pixel segment lies within the pattern's first 8
  glDisable(GL_LINE_STIPPLE);
}

// The polygon stipple is fixed to the window's pixels, not to the polygon.
TEST_F(SoftGl, PolygonStippleFollowsTheWindowGrid) {
  GLubyte halftone[128];
  for (int row = 0; row < 32; ++row)
    for (int byte = 0; byte < 4; ++byte)
      halftone[row * 4 + byte] = row % 2 == 0 ? 0xAA : 0x55;
  glEnable(GL_POLYGON_STIPPLE);
  glPolygonStipple(halftone);
  glColor3f(1, 1, 1);
  glRectf(3, 3, 20, 20);
  glRectf(30, 31, 50, 47);
  glDisable(GL_POLYGON_STIPPLE);
  for (const auto& [x0, y0, x1, y1] : {std::array<int, 4>{3, 3, 20, 20}, {30, 31, 50, 47}})
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        ASSERT_EQ(at(x, y).r, (x + y) % 2 == 0 ? 255 : 0) << "pixel " << x << ", " << y;
}

// Text lying in the very plane of a face, lifted by a polygon offset of a
// few depth steps, wins the depth test at every pixel, even on a face turned
// far away from the viewer and seen in perspective: the quads show exactly
// where they show with the depth test off.
TEST_F(SoftGl, PolygonOffsetLiftsCoplanarQuadsEverywhere) {
  open(200, 200);
  auto blueWhere = [this](bool depthTested) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 0.1, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -3);
    glRotatef(70, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0, 1, 0);
    glRectf(-1.4f, -1.4f, 1.4f, 1.4f);
    if (!depthTested)
      glDisable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0, -3);
    glColor3f(0, 0, 1);
    // Quads whose corners fall anywhere on the pixel grid, as glyphs' do.
    const float step = 2.0f / 37;
    for (int j = 0; j < 37; ++j)
      for (int i = 0; i < 37; ++i)
        glRectf(-1 + i * step, -1 + j * step, -1 + (i + 1) * step, -1 + (j + 1) * step);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    std::vector<bool> blue;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        blue.push_back(at(x, y).b == 255);
    return blue;
  };
  const std::vector<bool> drawn = blueWhere(false);
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), true), 2000);
  const std::vector<bool> tested = blueWhere(true);
  EXPECT_EQ(std::count(tested.begin(), tested.end(), true),
            std::count(drawn.begin(), drawn.end(), true));
  EXPECT_TRUE(tested == drawn);
}

// With a zoom of 1.5 the pixels of a drawn rectangle cover two and one
// screen pixels in turn, from the pixel edge nearest to each boundary.
TEST_F(SoftGl, PixelZoomSpreadsPixelsOverNearestScreenPixels) {
  const GLubyte image[4 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glRasterPos2i(10, 10);
  glPixelZoom(1.5f, 1.0f);
  glDrawPixels(4, 1, GL_RGB, GL_UNSIGNED_BYTE, image);
  glPixelZoom(1.0f, 1.0f);
  const std::vector<Rgb> expected = {{0, 0, 0},   {255, 0, 0}, {255, 0, 0},     {0, 255, 0},
                                     {0, 0, 255}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
  for (int i = 0; i < 8; ++i) {
    const Rgb p = at(9 + i, 10), e = expected[static_cast<std::size_t>(i)];
    EXPECT_TRUE(p.r == e.r && p.g == e.g && p.b == e.b) << "column " << 9 + i;
  }
}

// The accumulation buffer sums weighted frames; GL_RETURN writes the sum back.
TEST_F(SoftGl, AccumulationBufferAveragesFrames) {
  struct Case {
    GLenum op;
    float value;
    float grey; // of the frame drawn before the operation
  };
  const std::vector<Case> passes = {
      {GL_LOAD, 0.5f, 0.2f}, {GL_ACCUM, 0.5f, 0.6f}, {GL_MULT, 0.5f, 0}, {GL_ADD, 0.1f, 0}};
  glClearAccum(0, 0, 0, 0);
  glClear(GL_ACCUM_BUFFER_BIT);
  for (const Case& pass : passes) {
    glClearColor(pass.grey, pass.grey, pass.grey, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glAccum(pass.op, pass.value);
  }
  glAccum(GL_RETURN, 1.0f);
  // ((0.2 + 0.6) / 2) / 2 + 0.1 = 0.3
  EXPECT_EQ(at(5, 5).r, static_cast<int>(0.3f * 255 + 0.5f));
}

// A display list keeps the calls it was compiled from, arrays copied: its
// translation stays in effect after it returns, glCallLists adds the list
// base, and a bitmap compiled under one unpack alignment is replayed the same
// under another.
TEST_F(SoftGl, DisplayListsReplayTheirCalls) {
  const GLuint base = glGenLists(2);
  glNewList(base, GL_COMPILE);
  glRectf(0, 0, 2, 2);
  glTranslatef(4, 0, 0);
  glEndList();
  const GLubyte rows[8] = {0xC0, 0, 0, 0, 0xC0, 0, 0, 0}; // two rows, padded to 4 bytes
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glNewList(base + 1, GL_COMPILE);
  glBitmap(2, 2, 0, 0, 0, 0, rows);
  glEndList();
  EXPECT_EQ(at(0, 0).r, 0) << "GL_COMPILE draws nothing while compiling";

  glColor3f(1, 1, 1);
  glListBase(base);
  const GLubyte names[3] = {0, 0, 0};
  glCallLists(3, GL_UNSIGNED_BYTE, names);
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(at(x, 1).r, x % 4 < 2 ? 255 : 0) << "column " << x;

  glLoadIdentity();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glRasterPos2i(20, 20);
  glCallList(base + 1);
  EXPECT_EQ(at(20, 20).r, 255);
  EXPECT_EQ(at(21, 21).r, 255);
  EXPECT_EQ(at(22, 20).r, 0);
}

// A mipmapped texture is used only once every level down to 1 x 1 is there;
// then GL_NEAREST_MIPMAP_NEAREST takes the level whose texels best match a
// pixel: a 32-texel texture over 8 pixels is level 2 (8 x 8).
TEST_F(SoftGl, MipmapsAreUsedWhenCompleteAtTheLevelOfDetail) {
  const std::array<std::array<GLubyte, 4>, 6> colours = {{{255, 0, 0, 255},
                                                          {0, 255, 0, 255},
                                                          {0, 0, 255, 255},
                                                          {255, 255, 0, 255},
                                                          {0, 255, 255, 255},
                                                          {255, 0, 255, 255}}};
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  auto load = [&](int level) {
    const int size = 32 >> level;
    std::vector<GLubyte> texels;
    for (int i = 0; i < size * size; ++i)
      texels.insert(texels.end(), colours[level].begin(), colours[level].end());
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
  };
  auto drawQuad = [] {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(8, 0);
    glTexCoord2f(1, 1);
    glVertex2f(8, 8);
    glTexCoord2f(0, 1);
    glVertex2f(0, 8);
    glEnd();
  };
  glEnable(GL_TEXTURE_2D);
  for (int level = 0; level < 5; ++level)
    load(level);
  drawQuad();
  EXPECT_EQ(at(4, 4).r, 255) << "without its 1 x 1 level the texture is off: the colour is white";
  EXPECT_EQ(at(4, 4).b, 255);
  load(5);
  drawQuad();
  EXPECT_EQ(at(4, 4).r, 0);
  EXPECT_EQ(at(4, 4).g, 0);
  EXPECT_EQ(at(4, 4).b, 255);
  glDisable(GL_TEXTURE_2D);
}

// GL's lighting equation on a face turned to a directional light: light 0
// starts with white diffuse light, the other lights with none.
TEST_F(SoftGl, LightZeroAloneStartsWhite) {
  glEnable(GL_LIGHTING);
  glNormal3f(0, 0, 1);
  const GLfloat towardsViewer[4] = {0, 0, 1, 0};
  for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
    glClear(GL_COLOR_BUFFER_BIT);
    glLightfv(light, GL_POSITION, towardsViewer);
    glEnable(light);
    glRectf(0, 0, 10, 10);
    glDisable(light);
    // Global ambient 0.2 times ambient 0.2, plus diffuse 1 times 0.8 for light 0.
    const float expected = light == GL_LIGHT0 ? 0.04f + 0.8f : 0.04f;
    EXPECT_EQ(at(5, 5).r, static_cast<int>(expected * 255 + 0.5f)) << "light " << light - GL_LIGHT0;
  }
  glDisable(GL_LIGHTING);
}

// gluUnProject undoes gluProject, and a mipmap chain from gluBuild2DMipmaps
// averages each 2 x 2 block.
TEST_F(SoftGl, GluProjectionsAndMipmapChains) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 1.5, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(1, 2, 5, 0, 0, 0, 0, 1, 0);
  GLdouble model[16], projection[16];
  GLint view[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, view);
  GLdouble wx, wy, wz, ox, oy, oz;
  ASSERT_EQ(gluProject(0.3, -0.2, 0.7, model, projection, view, &wx, &wy, &wz), GL_TRUE);
  ASSERT_EQ(gluUnProject(wx, wy, wz, model, projection, view, &ox, &oy, &oz), GL_TRUE);
  EXPECT_NEAR(ox, 0.3, 1e-5);
  EXPECT_NEAR(oy, -0.2, 1e-5);
  EXPECT_NEAR(oz, 0.7, 1e-5);

  const GLubyte image[4] = {0, 100, 200, 255}; // 2 x 2 luminance
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  ASSERT_EQ(
      gluBuild2DMipmaps(GL_TEXTURE_2D, GL_LUMINANCE, 2, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, image),
      0);
  const softgl::Texture& texture = context.textures[name];
  ASSERT_EQ(texture.levels.size(), 2u);
  EXPECT_EQ(texture.levels[1].width, 1);
  EXPECT_NEAR(texture.levels[1].texels[0].x * 255, (0 + 100 + 200 + 255 + 2) / 4, 0.01);
}

} // namespace
