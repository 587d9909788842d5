// The texture minification filters that the text cube (39) and the rotating
// text (40) let the user switch between, from a "Filtering" menu and, in 40,
// from keys.
#pragma once

#include <GL/gl.h>

// Sets the minification filter of the texture bound to GL_TEXTURE_2D and asks
// for a redraw of the current window.
void setMinificationFilter(GLenum filter);

// Creates the sub-menu "Nearest", "Linear", "Nearest mipmap nearest", "Linear
// mipmap nearest", "Nearest mipmap linear", "Linear mipmap linear"; each entry's
// value is its GL enumerant and choosing it calls setMinificationFilter.
// Returns the menu's id.
int createFilterMenu();
