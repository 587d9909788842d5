// The pair of crossing line segments that the antialiased-line examples (14 in
// RGBA mode, 15 in colour-index mode) draw and turn.
#pragma once

// Sets the current colour (an RGBA colour or a colour index) for one segment.
using LineColourSetter = void (*)();

// Draws the segment from (-0.5, 0.5) to (0.5, -0.5) turned by -angle and the
// one from (0.5, 0.5) to (-0.5, -0.5) turned by +angle, in degrees about the z
// axis, each after calling its colour setter. The modelview matrix is left as
// it was.
void drawCrossingLines(float angle, LineColourSetter firstColour, LineColourSetter secondColour);

// The angle turned further by `degrees`, starting again from 0 once it reaches
// a full turn.
float turnedLineAngle(float angle, float degrees);
