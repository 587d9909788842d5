// A program of someone else's that makes a font at run time through the
// installed make layer (and through it FreeType, fontconfig and HarfBuzz):
// DejaVu Sans at 24 px, no window needed, and what the font says it is.
#include <gltour/txf_make.h>

#include <cstdio>

int main() {
  TxfMakeOptions options;
  options.pixelSize = 24;
  const TxfMakeResult made = makeTxfFont("DejaVu Sans", options);
  if (!made.font) {
    std::fprintf(stderr, "DejaVu Sans: %s\n", made.failure.c_str());
    return 1;
  }
  const TxfFontInfo info = txfFontInfo(made.font);
  std::printf("%s %s at %d px: %d glyphs, \"AV\" kerned by %d texels\n", info.family, info.style,
              info.pixelSize, made.font->glyphCount, txfKerning(made.font, 'A', 'V'));
  releaseTxfFont(made.font);
  return 0;
}
