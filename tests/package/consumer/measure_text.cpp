// A program of someone else's that uses the installed TXF library: it reads a
// font installed with gltour and measures a line of text. Reading and
// measuring need no window and no GL context.
#include <gltour/txf.h>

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
  releaseTxfFont(font);
  return 0;
}
