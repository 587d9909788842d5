// A perspective reshape with the field of view as a parameter, for the torus
// with its circling light (10, 40 degrees) and the smoothed cube (16, 30
// degrees).
#pragma once

// Viewport over the whole window; gluPerspective with `fieldOfView` degrees
// vertically, the window's aspect ratio, near 1 and far 20; then the modelview
// matrix is selected and reset.
void fieldOfViewReshape(int w, int h, double fieldOfView);
