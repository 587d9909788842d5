/*
 * Draws two segments, each turned inside its own pushed matrix, and steps their angle.
 */
#include "crossing_lines.h"

#include <GL/gl.h>

namespace {

void turnedSegment(float angle, float x0, float y0, float x1, float y1) {
  glPushMatrix();
  // glRotatef normalises the axis, so its length of 0.1 does not scale the turn.
  glRotatef(angle, 0.0f, 0.0f, 0.1f);
  glBegin(GL_LINES);
  glVertex2f(x0, y0);
  glVertex2f(x1, y1);
  glEnd();
  glPopMatrix();
}

} // namespace

void drawCrossingLines(float angle, LineColourSetter firstColour, LineColourSetter secondColour) {
  firstColour();
  turnedSegment(-angle, -0.5f, 0.5f, 0.5f, -0.5f);
  secondColour();
  turnedSegment(angle, 0.5f, 0.5f, -0.5f, -0.5f);
}

float turnedLineAngle(float angle, float degrees) {
  const float turned = angle + degrees;
  // The excess is dropped: 359 plus 2 gives 0, not 1.
  return turned >= 360.0f ? 0.0f : turned;
}
