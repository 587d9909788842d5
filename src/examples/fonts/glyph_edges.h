// How the texture-font examples (39, 40) cut the edges of their glyphs.
//
// A font texture carries each texel's coverage as its alpha, so a glyph's
// quad can either be cut where the coverage falls below a threshold (alpha
// testing: hard edges), blended over what lies behind it (soft edges), both
// (faint edges kept, blended), or drawn whole, its empty texels black.
#pragma once

// The choices, named by the GL enumerants they enable: GL_ALPHA_TEST (3008),
// GL_BLEND (3042), and their sum for both.
constexpr int edgesWhole = 0;
constexpr int edgesAlphaTested = 3008;
constexpr int edgesBlended = 3042;
constexpr int edgesTestedAndBlended = 6050;

// Sets the alpha test and blending for one of the choices above; any other
// value changes nothing.
void cutGlyphEdges(int choice);
