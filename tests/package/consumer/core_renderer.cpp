// A program of someone else's that links the installed core-profile renderer
// (and through it libepoxy): with no window there is no GL context, which the
// renderer reports instead of drawing.
#include <epoxy/gl.h>
#include <gltour/txf_core.h>

#include <cstdio>

int main() {
  const TxfCoreRenderer renderer;
  std::printf("core-profile renderer without a context: %s\n",
              renderer.failure() ? renderer.failure() : "ready");
  return 0;
}
