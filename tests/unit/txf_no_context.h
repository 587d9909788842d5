// No GL context current for a while, as before a program makes its window.
// GLX comes from whichever header a test included first: <GL/glx.h> here, or
// libepoxy's, which keeps this one from being read.
#pragma once

#include <GL/glx.h>
// Xlib's macros that GoogleTest's names clash with; no test needs them.
#undef None
#undef Bool

namespace txf_fixture {

// While it lives, no context is current; then the one that was is again.
class NoCurrentContext {
public:
  NoCurrentContext()
      : display_(glXGetCurrentDisplay()), drawable_(glXGetCurrentDrawable()),
        context_(glXGetCurrentContext()) {
    glXMakeCurrent(display_, 0, nullptr);
  }
  ~NoCurrentContext() { glXMakeCurrent(display_, drawable_, context_); }
  NoCurrentContext(const NoCurrentContext&) = delete;
  NoCurrentContext& operator=(const NoCurrentContext&) = delete;

private:
  Display* display_;
  GLXDrawable drawable_;
  GLXContext context_;
};

} // namespace txf_fixture
