// The display callback of the lit-sphere examples (9, 11): one solid sphere,
// lit by whatever light and material the example has set up.
#pragma once

// Clears colour and depth, draws a solid sphere of radius 1 (20 slices, 16
// stacks) and swaps the buffers.
void solidSphereDisplay();
