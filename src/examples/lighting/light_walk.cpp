#include "light_walk.h"

namespace {

// One step towards `limit` (-1 or 1): the sum is formed in double precision,
// stored in single precision, and a stored value past the limit becomes the
// limit itself.
float towards(float value, double step, float limit) {
  const double delta = limit < 0.0f ? -step : step;
  const float moved = static_cast<float>(static_cast<double>(value) + delta);
  const bool past = limit < 0.0f ? moved < limit : moved > limit;
  return past ? limit : moved;
}

} // namespace

LightEdge stepLightAroundSquare(float& x, float& y, double step) {
  if (x > -1.0f && y == 1.0f) {
    x = towards(x, step, -1.0f);
    return LightEdge::Top;
  }
  if (y > -1.0f && x <= -1.0f) {
    y = towards(y, step, -1.0f);
    return LightEdge::Left;
  }
  if (y <= -1.0f && x < 1.0f) {
    x = towards(x, step, 1.0f);
    return LightEdge::Bottom;
  }
  y = towards(y, step, 1.0f);
  return LightEdge::Right;
}
