// Whole-degree joint and orbit angles, as the planet system (4) and the robot
// arm (6) turn them.
#pragma once

// The angle turned by `step` degrees, reduced by 360 with a truncating
// remainder: the result keeps the sign of the sum, so a negative angle stays
// negative (0 - 10 gives -10, drawn the same as 350) and every result lies in
// -359 to 359.
constexpr int stepAngle(int angle, int step) {
  return (angle + step) % 360;
}
