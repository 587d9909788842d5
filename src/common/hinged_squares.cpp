/*
 * Sends the corners of two textured quads in immediate mode. Both run clockwise seen from +z,
 * which OpenGL's default winding counts as back-facing, so culling back faces would hide them.
 */
#include "hinged_squares.h"

#include <GL/gl.h>

void emitFacingSquare() {
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-2.0f, -1.0f, 0.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(-2.0f, 1.0f, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(0.0f, 1.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(0.0f, -1.0f, 0.0f);
}

void emitTurnedSquare() {
  // The far edge lies at x = 1 + 2 cos 45 and z = -2 sin 45.
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(1.0f, -1.0f, 0.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(1.0f, 1.0f, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(2.41421f, 1.0f, -1.41421f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(2.41421f, -1.0f, -1.41421f);
}
