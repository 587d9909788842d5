// A perspective reshape with the field of view as a parameter, for the torus
// with its circling light (10, 40 degrees), the smoothed cube (16, 30 degrees)
// and, with a far plane of its own, the mipmap and texture-object views (25, 26).
#pragma once

// Viewport over the whole window; gluPerspective with `fieldOfView` degrees
// vertically, the window's aspect ratio, near 1 and far `zFar`; then the
// modelview matrix is selected and reset.
void fieldOfViewReshape(int w, int h, double fieldOfView, double zFar = 20.0);
