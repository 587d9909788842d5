// txf-demo: TXF text in an OpenGL 3.3 core-profile window, drawn by the
// core-profile renderer (<gltour/txf_core.h>) with no fixed-function call.
//
//   txf-demo [--zoom Z] [--outline] [--shadow] [PARAGRAPH-FONT [HEADING-FONT]]
//
// A heading in a distance-field font (default text-sdf.txf), zoomed by the
// mouse wheel or the + and - keys, stays sharp at every size; o and s switch
// its outline and its drop shadow. Below it, a paragraph in a coverage font
// (default text.txf) at one texel a pixel, wrapped to the window's width.
// A font name is opened as it is given, in the working directory unless it is
// a path (build/fonts holds the built ones). Every change prints a line; ESC
// or q ends the program.
#include <epoxy/gl.h>

#include "txf/txf_core.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char* const paragraph =
    "This window is an OpenGL 3.3 core-profile context: no glBegin, no matrix stack, no "
    "alpha test. Text is laid out once, uploaded into a vertex buffer and drawn with one "
    "call, under a matrix the program passes. The heading is a distance-field font: its "
    "edges are cut and antialiased in the fragment shader, one pixel wide at every zoom, "
    "and its outline and shadow come from the same distances. This paragraph is a coverage "
    "font at one texel a pixel. Caf\xC3\xA9, \xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9"
    "\xCE\xBA\xCE\xAC, \xD0\xBA\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0, "
    "20 \xE2\x82\xAC.";
const char* const heading = "Distance fields";

constexpr float margin = 24;
constexpr float minZoom = 0.25f, maxZoom = 8;
constexpr float zoomStep = 1.25f;

std::string paragraphFontName = "text.txf";
std::string headingFontName = "text-sdf.txf";
float zoom = 1;
bool outlined = false;
bool shadowed = false;
int width = 720, height = 480;

struct FontDeleter {
  void operator()(TxfFont* font) const { releaseTxfFont(font); }
};
using FontPtr = std::unique_ptr<TxfFont, FontDeleter>;

// What is drawn with, made once the context exists and freed before it goes.
struct Scene {
  FontPtr paragraphTxf, headingTxf;
  std::unique_ptr<TxfCoreRenderer> renderer;
  std::unique_ptr<TxfCoreFont> paragraphFont, headingFont;
  TxfCoreText paragraphText, headingText; // kept on the GPU
  TxfBox headingInk;                      // where the heading's glyphs lie, from its layout origin
};
Scene* scene = nullptr;

// Window pixels (origin at the lower left), moved by (x, y) and scaled: the
// projection times the model matrix, column-major.
void pixelMatrix(float x, float y, float scale, float out[16]) {
  std::fill(out, out + 16, 0.0f);
  out[0] = 2 * scale / width;
  out[5] = 2 * scale / height;
  out[10] = -1;
  out[12] = 2 * x / width - 1;
  out[13] = 2 * y / height - 1;
  out[15] = 1;
}

TxfTextStyle headingStyle() {
  TxfTextStyle style;
  style.colour = {0.96f, 0.55f, 0.10f, 1};
  if (outlined) {
    style.outlineWidth = 2.5f;
    style.outlineColour = {0.10f, 0.16f, 0.45f, 1};
  }
  if (shadowed) {
    style.shadowOffset[0] = 3;
    style.shadowOffset[1] = -3;
    style.shadowSoftness = 2;
    style.shadowColour = {0, 0, 0, 0.55f};
  }
  return style;
}

// The paragraph wraps to the window: laid out and uploaded again at each
// reshape, and only then.
void layOutParagraph() {
  TxfLayoutOptions options;
  options.maxWidth = std::max(width - 2 * margin, 40.0f);
  const TxfLayout layout =
      layOutTxfText(scene->paragraphTxf.get(), paragraph, int(std::strlen(paragraph)), options);
  scene->renderer->prepare(scene->paragraphText, *scene->paragraphFont, layout);
}

void display() {
  glClearColor(0.97f, 0.96f, 0.93f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  float matrix[16];

  // The paragraph on whole pixels, below the heading's band: a line of the
  // heading's font at zoom 1.
  const TxfFont& body = *scene->paragraphTxf;
  const float band = float(scene->headingTxf->ascent + scene->headingTxf->descent);
  const float bandBottom = height - margin - band;
  pixelMatrix(margin, std::floor(bandBottom - margin - float(body.ascent)), 1, matrix);
  TxfTextStyle text;
  text.colour = {0.12f, 0.12f, 0.14f, 1};
  scene->renderer->draw(scene->paragraphText, 0, 0, matrix, text);

  // The heading zoomed about the centre of its ink, which stays at the centre
  // of the band above the paragraph.
  const TxfBox& ink = scene->headingInk;
  const float centreX = (ink.left + ink.right) / 2, centreY = (ink.bottom + ink.top) / 2;
  pixelMatrix(width / 2.0f - zoom * centreX, bandBottom + band / 2 - zoom * centreY, zoom, matrix);
  scene->renderer->draw(scene->headingText, 0, 0, matrix, headingStyle());
  glutSwapBuffers();
}

void reshape(int w, int h) {
  width = std::max(w, 1);
  height = std::max(h, 1);
  glViewport(0, 0, width, height);
  layOutParagraph();
}

void setZoom(float wanted) {
  zoom = std::clamp(wanted, minZoom, maxZoom);
  std::printf("heading zoom %.2f\n", zoom);
  std::fflush(stdout);
  glutPostRedisplay();
}

void finish() {
  delete scene; // its GL objects, while the context is current
  scene = nullptr;
  glutLeaveMainLoop();
}

void keyboard(unsigned char key, int, int) {
  switch (key) {
  case 27:
  case 'q':
  case 'Q': finish(); return;
  case '+':
  case '=': setZoom(zoom * zoomStep); return;
  case '-': setZoom(zoom / zoomStep); return;
  case 'o':
    outlined = !outlined;
    std::printf("outline %s\n", outlined ? "on" : "off");
    break;
  case 's':
    shadowed = !shadowed;
    std::printf("shadow %s\n", shadowed ? "on" : "off");
    break;
  default: return;
  }
  std::fflush(stdout);
  glutPostRedisplay();
}

// GLUT reports the wheel as buttons 3 (up) and 4 (down).
void mouse(int button, int state, int, int) {
  if (state == GLUT_DOWN && (button == 3 || button == 4))
    setZoom(button == 3 ? zoom * zoomStep : zoom / zoomStep);
}

FontPtr readFont(const std::string& name) {
  FontPtr font(readTxfFile(name.c_str()));
  if (!font)
    std::fprintf(stderr, "txf-demo: %s: %s\n", name.c_str(), txfLoadFailure);
  return font;
}

bool parseArguments(int argc, char** argv) {
  int fonts = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--zoom" && i + 1 < argc)
      zoom = std::clamp(float(std::atof(argv[++i])), minZoom, maxZoom);
    else if (argument == "--outline")
      outlined = true;
    else if (argument == "--shadow")
      shadowed = true;
    else if (argument[0] != '-' && fonts < 2)
      (fonts++ == 0 ? paragraphFontName : headingFontName) = argument;
    else {
      std::fprintf(stderr, "usage: txf-demo [--zoom Z] [--outline] [--shadow] [PARAGRAPH-FONT "
                           "[HEADING-FONT]]\n");
      return false;
    }
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  if (!parseArguments(argc, argv))
    return 2;
  auto made = std::make_unique<Scene>();
  made->paragraphTxf = readFont(paragraphFontName);
  made->headingTxf = readFont(headingFontName);
  if (!made->paragraphTxf || !made->headingTxf)
    return 1;

  glutInitContextVersion(3, 3);
  glutInitContextProfile(GLUT_CORE_PROFILE);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  glutInitWindowSize(width, height);
  glutCreateWindow("txf-demo");
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

  made->renderer = std::make_unique<TxfCoreRenderer>();
  made->paragraphFont = std::make_unique<TxfCoreFont>(*made->paragraphTxf, TxfFontKind::coverage);
  made->headingFont = std::make_unique<TxfCoreFont>(*made->headingTxf, TxfFontKind::distanceField);
  for (const char* failure :
       {made->renderer->failure(), made->paragraphFont->failure(), made->headingFont->failure()})
    if (failure) {
      std::fprintf(stderr, "txf-demo: %s\n", failure);
      return 1;
    }
  const TxfLayout title = layOutTxfText(made->headingTxf.get(), heading, int(std::strlen(heading)));
  made->headingInk = title.ink();
  made->renderer->prepare(made->headingText, *made->headingFont, title);
  scene = made.release();

  std::printf("txf-demo: + and - or the mouse wheel zoom the heading, o outline, s shadow, "
              "ESC or q ends\n");
  std::fflush(stdout);
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutMouseFunc(mouse);
  glutMainLoop();
  delete scene; // when the window was closed: its context is gone, and GL ignores the calls
  return 0;
}
