// The vertices of example 18's torus: quad strips running once around the
// ring, one strip per eighth of the tube.
#pragma once

#include <vector>

struct TorusVertex {
  float x, y, z;
};

constexpr int torusTubeSegments = 8;
constexpr int torusRingSegments = 25;

// Strip i joins the tube circles at (i + 1.5) and (i + 0.5) eighths of a
// turn; its vertices alternate between them, and the last pair repeats the
// first to close the ring. The ring (radius 1.0) lies in the z = 0 plane
// around the z axis; the tube has radius 0.1.
std::vector<std::vector<TorusVertex>> torusQuadStrips();
