// A program of someone else's that uses the installed TXF library: it reads a
// font installed with gltour, measures a line of text and wraps it a texel
// narrower (which takes ICU's line breaking, linked through the package).
// Reading, measuring and laying out need no window and no GL context.
#include <gltour/txf.h>
#include <gltour/txf_layout.h>

#include <cstdio>
#include <cstring>
#include <string>

int main() {
  const std::string path = std::string(GLTOUR_FONT_DIR) + "/Times-Roman.txf";
  TxfFont* font = readTxfFile(path.c_str());
  if (!font) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), txfLoadFailure);
    return 1;
  }
  const char* text = "Hello, world";
  int width = 0, ascent = 0, descent = 0;
  measureTxfText(font, text, static_cast<int>(std::strlen(text)), &width, &ascent, &descent);
  std::printf("\"%s\" in Times-Roman.txf: %d texels wide, ascent %d, descent %d\n", text, width,
              ascent, descent);
  TxfLayoutOptions options;
  options.maxWidth = static_cast<GLfloat>(width - 1);
  const TxfLayout layout = layOutTxfText(font, text, static_cast<int>(std::strlen(text)), options);
  std::printf("wrapped to %d texels: %zu lines\n", width - 1, layout.lines().size());
  releaseTxfFont(font);
  return 0;
}
