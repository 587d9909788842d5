// glut-capture: records what the installed freeglut draws for its bitmap
// fonts and its shapes, and writes it as C++ tables for the browser tour's
// GLUT, so that the tour shows the very glyphs and the very tessellations a
// native run shows.
//
//   glut-capture OUTPUT.cpp
//
// freeglut draws a bitmap glyph with glBitmap and a shape from vertex arrays
// with glDrawArrays or glDrawElements. This program defines those GL entry
// points itself: the dynamic linker binds freeglut's calls to them rather
// than to libGL's, so every call lands here, where its arguments are kept
// instead of drawn. freeglut still needs a window and a context before it
// draws, so the program opens one on the window harness's private Xvfb.
//
// Runs natively at build time; nothing it writes is kept in the repository.
#include "harness.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Array {
  bool enabled = false;
  GLint size = 3;
  GLenum type = GL_FLOAT;
  GLsizei stride = 0;
  const void* pointer = nullptr;
};

Array vertexArray, normalArray;
GLint unpackAlignment = 4;

struct Glyph {
  GLsizei width = 0, height = 0;
  GLfloat xorig = 0, yorig = 0, xmove = 0, ymove = 0;
  std::vector<GLubyte> rows; // packed: (width + 7) / 8 bytes a row
  bool drawn = false;
};
Glyph lastGlyph;

struct Draw {
  GLenum mode = 0;
  std::vector<float> positions, normals; // 3 floats a vertex each
};
std::vector<Draw> draws;
Draw immediate;
float currentNormal[3] = {0, 0, 1};

float readArray(const Array& a, int index, int component) {
  const int size = a.type == GL_DOUBLE ? 8 : 4;
  const int stride = a.stride ? a.stride : a.size * size;
  const auto* base = static_cast<const unsigned char*>(a.pointer) + stride * index;
  if (a.type == GL_DOUBLE)
    return static_cast<float>(reinterpret_cast<const double*>(base)[component]);
  return reinterpret_cast<const float*>(base)[component];
}

void addVertex(Draw& d, int index) {
  for (int k = 0; k < 3; ++k)
    d.positions.push_back(k < vertexArray.size ? readArray(vertexArray, index, k) : 0.0f);
  for (int k = 0; k < 3; ++k)
    d.normals.push_back(normalArray.enabled ? readArray(normalArray, index, k) : currentNormal[k]);
}

} // namespace

// --- The GL entry points freeglut's drawing reaches ---
extern "C" {

void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
              GLfloat ymove, const GLubyte* bitmap) {
  Glyph g;
  g.width = width;
  g.height = height;
  g.xorig = xorig;
  g.yorig = yorig;
  g.xmove = xmove;
  g.ymove = ymove;
  const int rowBytes = (width + 7) / 8;
  const int stride = (rowBytes + unpackAlignment - 1) / unpackAlignment * unpackAlignment;
  for (int j = 0; j < height && bitmap; ++j)
    for (int i = 0; i < rowBytes; ++i)
      g.rows.push_back(bitmap[j * stride + i]);
  g.drawn = true;
  lastGlyph = g;
}

void glPixelStorei(GLenum pname, GLint param) {
  if (pname == GL_UNPACK_ALIGNMENT)
    unpackAlignment = param;
}
void glPushClientAttrib(GLbitfield) {}
void glPopClientAttrib() {
  unpackAlignment = 4;
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  vertexArray = {vertexArray.enabled, size, type, stride, pointer};
}
void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
  normalArray = {normalArray.enabled, 3, type, stride, pointer};
}
void glTexCoordPointer(GLint, GLenum, GLsizei, const void*) {}
void glEnableClientState(GLenum array) {
  if (array == GL_VERTEX_ARRAY)
    vertexArray.enabled = true;
  if (array == GL_NORMAL_ARRAY)
    normalArray.enabled = true;
}
void glDisableClientState(GLenum array) {
  if (array == GL_VERTEX_ARRAY)
    vertexArray.enabled = false;
  if (array == GL_NORMAL_ARRAY)
    normalArray.enabled = false;
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  Draw d;
  d.mode = mode;
  for (GLint i = first; i < first + count; ++i)
    addVertex(d, i);
  draws.push_back(std::move(d));
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  Draw d;
  d.mode = mode;
  for (GLsizei i = 0; i < count; ++i) {
    int index = 0;
    if (type == GL_UNSIGNED_BYTE)
      index = static_cast<const GLubyte*>(indices)[i];
    else if (type == GL_UNSIGNED_SHORT)
      index = static_cast<const GLushort*>(indices)[i];
    else
      index = static_cast<int>(static_cast<const GLuint*>(indices)[i]);
    addVertex(d, index);
  }
  draws.push_back(std::move(d));
}

void glBegin(GLenum mode) {
  immediate = Draw{};
  immediate.mode = mode;
}
void glEnd() {
  draws.push_back(std::move(immediate));
}
void glVertex2f(GLfloat x, GLfloat y) {
  immediate.positions.insert(immediate.positions.end(), {x, y, 0.0f});
  immediate.normals.insert(immediate.normals.end(), currentNormal, currentNormal + 3);
}
void glVertex2i(GLint x, GLint y) {
  glVertex2f(static_cast<float>(x), static_cast<float>(y));
}

} // extern "C"

namespace {

struct FontEntry {
  const char* name;
  void* font;
};

struct ShapeEntry {
  const char* kind;
  double a, b;
  int c, d;
};

// The shapes the examples draw. Cubes, spheres and the teapot are taken at
// size (radius) 1 and scaled when drawn; each torus with its own radii.
const ShapeEntry shapes[] = {
    {"wireCube", 1.0, 0, 0, 0},          {"solidCube", 1.0, 0, 0, 0},
    {"solidSphere", 1.0, 0, 20, 16},     {"wireSphere", 1.0, 0, 20, 16},
    {"wireSphere", 1.0, 0, 10, 8},       {"solidSphere", 1.0, 0, 10, 10},
    {"solidSphere", 1.0, 0, 16, 16},     {"solidSphere", 1.0, 0, 15, 15},
    {"wireSphere", 1.0, 0, 15, 15},      {"solidTorus", 0.275, 0.85, 18, 25},
    {"solidTorus", 0.275, 0.85, 15, 15}, {"solidTorus", 0.275, 0.85, 16, 16},
    {"solidTorus", 0.3, 0.6, 15, 15},    {"solidOctahedron", 0, 0, 0, 0},
    {"solidTeapot", 1.0, 0, 0, 0},
};

void drawShape(const ShapeEntry& s) {
  const std::string kind = s.kind;
  if (kind == "wireCube")
    glutWireCube(s.a);
  else if (kind == "solidCube")
    glutSolidCube(s.a);
  else if (kind == "solidSphere")
    glutSolidSphere(s.a, s.c, s.d);
  else if (kind == "wireSphere")
    glutWireSphere(s.a, s.c, s.d);
  else if (kind == "solidTorus")
    glutSolidTorus(s.a, s.b, s.c, s.d);
  else if (kind == "solidOctahedron")
    glutSolidOctahedron();
  else if (kind == "solidTeapot")
    glutSolidTeapot(s.a);
}

void writeFloats(std::FILE* out, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    std::fprintf(out, "%s%s%.9g", i ? "," : "", i % 6 == 0 ? "\n    " : " ", values[i]);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  // The harness's server, which ends with this process.
  setenv("DISPLAY", harness::XServer::instance().displayName().c_str(), 1);
  int count = 1;
  char name[] = "glut-capture";
  char* args[] = {name, nullptr};
  glutInit(&count, args);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(64, 64);
  glutCreateWindow("glut-capture");

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Made by glut-capture from the installed freeglut: do not edit.\n"
                    "#include \"glut/captured.h\"\n\nnamespace webglut {\n\n");

  const FontEntry fonts[] = {
      {"9By15", GLUT_BITMAP_9_BY_15},
      {"8By13", GLUT_BITMAP_8_BY_13},
      {"TimesRoman10", GLUT_BITMAP_TIMES_ROMAN_10},
      {"TimesRoman24", GLUT_BITMAP_TIMES_ROMAN_24},
      {"Helvetica10", GLUT_BITMAP_HELVETICA_10},
      {"Helvetica12", GLUT_BITMAP_HELVETICA_12},
      {"Helvetica18", GLUT_BITMAP_HELVETICA_18},
  };
  for (const FontEntry& f : fonts) {
    std::vector<Glyph> glyphs(256);
    for (int code = 1; code < 256; ++code) {
      lastGlyph = Glyph{};
      glutBitmapCharacter(f.font, code);
      glyphs[code] = lastGlyph;
      if (glyphs[code].drawn && !glyphs[code].rows.empty()) {
        std::fprintf(out, "static const unsigned char font%s_%d[] = {", f.name, code);
        for (std::size_t i = 0; i < glyphs[code].rows.size(); ++i)
          std::fprintf(out, "%s%u", i ? ", " : "", glyphs[code].rows[i]);
        std::fprintf(out, "};\n");
      }
    }
    std::fprintf(out, "const CapturedFont capturedFont%s = {%d, {\n", f.name,
                 glutBitmapHeight(f.font));
    for (int code = 0; code < 256; ++code) {
      const Glyph& g = glyphs[code];
      if (!g.drawn) {
        std::fprintf(out, "  {false, 0, 0, 0, 0, 0, 0, nullptr},\n");
        continue;
      }
      char bits[64] = "nullptr";
      if (!g.rows.empty())
        std::snprintf(bits, sizeof bits, "font%s_%d", f.name, code);
      std::fprintf(out, "  {true, %d, %d, %.9g, %.9g, %.9g, %.9g, %s},\n", g.width, g.height,
                   g.xorig, g.yorig, g.xmove, g.ymove, bits);
    }
    std::fprintf(out, "}};\n\n");
  }

  int shapeNumber = 0;
  std::string table;
  for (const ShapeEntry& s : shapes) {
    draws.clear();
    drawShape(s);
    int drawNumber = 0;
    std::string list;
    for (const Draw& d : draws) {
      if (d.positions.empty())
        continue;
      std::fprintf(out, "static const float shape%d_%d_p[] = {", shapeNumber, drawNumber);
      writeFloats(out, d.positions);
      std::fprintf(out, "};\nstatic const float shape%d_%d_n[] = {", shapeNumber, drawNumber);
      writeFloats(out, d.normals);
      std::fprintf(out, "};\n");
      list += "  {" + std::to_string(d.mode) + "u, " + std::to_string(d.positions.size() / 3) +
              ", shape" + std::to_string(shapeNumber) + "_" + std::to_string(drawNumber) +
              "_p, shape" + std::to_string(shapeNumber) + "_" + std::to_string(drawNumber) +
              "_n},\n";
      ++drawNumber;
    }
    std::fprintf(out, "static const CapturedDraw shape%d[] = {\n%s};\n", shapeNumber, list.c_str());
    char line[256];
    std::snprintf(line, sizeof line, "  {\"%s\", %.17g, %.17g, %d, %d, %d, shape%d},\n", s.kind,
                  s.a, s.b, s.c, s.d, drawNumber, shapeNumber);
    table += line;
    ++shapeNumber;
  }
  std::fprintf(out,
               "\nconst CapturedShape capturedShapes[] = {\n%s};\nconst int capturedShapeCount = "
               "%d;\n\n} // namespace webglut\n",
               table.c_str(), shapeNumber);
  return std::fclose(out) == 0 ? 0 : 1;
}
