// The walk of example 9's directional light around the square with corners
// (±1, ±1) in the x-y plane, counter-clockwise as the viewer sees it.
#pragma once

// The edge the light was on when it took a step; the walk takes the first that
// applies, in this order.
enum class LightEdge {
  Top,    // y = 1 exactly and x > -1: moves left
  Left,   // x <= -1 and y > -1: moves down
  Bottom, // y <= -1 and x < 1: moves right
  Right,  // anything else (the right edge, or a point inside): moves up
};

// Moves the light by `step` along its edge. The light position lives in single
// precision (as GL takes it), so each sum is formed in double precision and
// rounded to float, and the limits are tested on the rounded value; a step
// that overshoots a corner stops exactly on it, where the next edge begins.
LightEdge stepLightAroundSquare(float& x, float& y, double step);
