// The perspective reshape of the mipmap (25) and texture object (26) examples.
#pragma once

// Viewport over the whole window; a 60 degree perspective with the window's
// aspect ratio, near 1 and far 30000 (deep enough for a strip running thousands
// of units away); then the modelview matrix is selected and reset, which
// leaves the eye at the origin looking down the negative z axis.
void farPerspectiveReshape(int w, int h);
