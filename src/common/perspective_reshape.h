// The perspective reshape of the clipped sphere (3) and the text cube (39).
#pragma once

// Viewport over the whole window; a 60 degree perspective with the window's
// aspect ratio, near 1 and far 20. The modelview matrix is selected again but
// left as it is: the display callbacks set up their own transformations.
void perspectiveReshape(int w, int h);
