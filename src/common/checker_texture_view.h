// The scene the checkerboard texture examples (23 and 24) share: a 64 x 64
// RGBA texture on two squares, one facing the viewer and one hinged on its
// right edge and turned 45 degrees away, so the texture's perspective
// foreshortening shows.
#pragma once

#include "checker_images.h"

#include <GL/gl.h>

// The texture both squares show; made by createCheckerTexture.
extern GLuint checkerTexture;

// Byte-aligned unpacking, a new texture name bound to GL_TEXTURE_2D, repeat
// wrapping and nearest filtering, and `image` loaded as its level 0.
void createCheckerTexture(const CheckerRgbaImage& image);

// Replaces the whole level 0 of the bound texture with `image`.
void loadCheckerTexture(const CheckerRgbaImage& image);

// Both squares with the texture in decal mode (the texels' own colours).
void checkerTextureDisplay();

// A 60 degree perspective, near 1 and far 30, and the eye moved 3.6 units
// back from the squares; the display adds no view transformation of its own.
void checkerTextureReshape(int w, int h);
