/*
 * Calls fieldOfViewReshape with a fixed angle and far plane.
 */
#include "far_perspective_reshape.h"

#include "field_of_view_reshape.h"

void farPerspectiveReshape(int w, int h) {
  fieldOfViewReshape(w, h, 60.0, 30000.0);
}
