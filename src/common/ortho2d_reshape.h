// The reshape of the antialiased-line examples (14, 15): a 2D orthographic view
// whose shorter side spans -1 to 1, so the crossing lines keep their shape in
// any window.
#pragma once

// Viewport over the whole window; gluOrtho2D with the shorter side spanning
// -1 to 1 (the longer side proportionally more); then the modelview matrix is
// selected and reset. Width and height are taken in single precision.
void ortho2DReshapeHalfExtent1(int w, int h);
