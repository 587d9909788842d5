// The end of a display callback in the texture-font examples that open a
// single- or a double-buffered window as the command line asks (38, 39, 40).
#pragma once

// Swaps the buffers of a double-buffered window; flushes a single-buffered
// one, whose picture is drawn into the front buffer but need not reach the
// window until the commands are flushed.
void endFrame(bool doubleBuffered);
