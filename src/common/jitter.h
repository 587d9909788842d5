// Jittered projections for the accumulation-buffer examples (antialiasing and
// depth of field).
//
// The scene is drawn once per entry of a jitter table, each time through a
// frustum moved a little, and the passes are averaged in the accumulation
// buffer. Moving the frustum by a fraction of a pixel smooths the edges; moving
// the eye sideways while shearing the frustum so that one plane stays put keeps
// that plane sharp and blurs everything in front of it and behind it.
#pragma once

#include <array>

struct JitterOffset {
  float x;
  float y;
};

// Eight sub-pixel offsets in pixels, all within half a pixel of the pixel
// centre and spread evenly over it; the passes use them in this order.
inline constexpr std::array<JitterOffset, 8> jitterTable8 = {{
    {-0.334818f, 0.435331f},
    {0.286438f, -0.393495f},
    {0.459462f, 0.141540f},
    {-0.414498f, -0.192829f},
    {-0.183790f, 0.082102f},
    {-0.079263f, -0.317383f},
    {0.102254f, 0.299133f},
    {0.164216f, -0.054399f},
}};

// The sides of a frustum where it meets the near plane.
struct FrustumBounds {
  double left;
  double right;
  double bottom;
  double top;
};

// The symmetric frustum that gluPerspective would build: fovy in degrees.
FrustumBounds perspectiveBounds(double fovy, double aspect, double zNear);

// How far one pass moves the frustum's sides at the near plane.
struct FrustumShift {
  double dx;
  double dy;
};

// The move for a pixel offset (pixdx, pixdy) in a viewport of the given size,
// plus an eye offset (eyedx, eyedy) sheared so that the plane at distance
// `focus` projects to the same place whatever the eye offset. A viewport with
// no pixels in a direction counts as one pixel there, so the move stays finite.
FrustumShift jitterShift(const FrustumBounds& bounds, double zNear, int viewportWidth,
                         int viewportHeight, double pixdx, double pixdy, double eyedx, double eyedy,
                         double focus);

// Width over height of a viewport, with an empty side counted as one pixel.
double viewportAspect(int width, int height);

// Loads the projection and modelview matrices of one pass: the frustum moved by
// jitterShift for the current viewport, and the eye moved by (eyedx, eyedy).
// Leaves the modelview matrix selected.
void jitterFrustum(double left, double right, double bottom, double top, double zNear, double zFar,
                   double pixdx, double pixdy, double eyedx, double eyedy, double focus);

// jitterFrustum for a perspective given as gluPerspective takes it.
void jitterPerspective(double fovy, double aspect, double zNear, double zFar, double pixdx,
                       double pixdy, double eyedx, double eyedy, double focus);

// Sets up one pass for an entry of jitterTable8; `aspect` is the viewport's.
using JitterPassProjection = void (*)(const JitterOffset& offset, double aspect);

// The display of an accumulation-buffer example: clears the accumulation
// buffer, then for each entry of jitterTable8 clears colour and depth, calls
// `project` and `drawScene` and adds the pass with weight 1/8; finally returns
// the average to the colour buffer. The caller flushes or swaps.
void accumulateJitteredFrame(JitterPassProjection project, void (*drawScene)());

// The reshape of the accumulation-buffer examples: only the viewport, since
// every pass loads its own projection.
void viewportReshape(int w, int h);
