// Orthographic reshape callbacks that keep the shorter side of the window
// spanning a fixed range, so round things stay round in any window shape.
#pragma once

// Viewport over the whole window; glOrtho with the shorter side spanning
// -halfExtent to halfExtent (the longer side proportionally more), depth -10 to
// 10; then the modelview matrix is selected and reset. Width and height are
// taken in single precision.
void shorterSideOrtho(int w, int h, float halfExtent);

// The lit-sphere examples (9, 11) and the translucent cube (13): -1.5 to 1.5.
void orthoReshapeHalfExtent15(int w, int h);

// The fog spheres (17) and the quadric figures (31): -2.5 to 2.5.
void orthoReshapeHalfExtent25(int w, int h);
