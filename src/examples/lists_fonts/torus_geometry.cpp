/*
 * Computes the torus vertices from two angles, t around the ring and a around the tube, two
 * vertices per ring step.
 */
#include "torus_geometry.h"

#include <cmath>

std::vector<std::vector<TorusVertex>> torusQuadStrips() {
  // The full turn as a fixed constant, not a library value of pi.
  constexpr double fullTurn = 6.2831853071796;
  std::vector<std::vector<TorusVertex>> strips;
  for (int i = 0; i < torusTubeSegments; ++i) {
    std::vector<TorusVertex> strip;
    for (int j = 0; j <= torusRingSegments; ++j) {
      // The modulo makes j = 25 reuse t = 0, so the closing pair matches the first exactly,
      // without rounding error.
      const double t = (j % torusRingSegments) * fullTurn / torusRingSegments;
      for (int k = 1; k >= 0; --k) {
        const double s = (i + k) % torusTubeSegments + 0.5;
        const double a = s * fullTurn / torusTubeSegments;
        const double r = 1.0 + 0.1 * std::cos(a);
        strip.push_back({static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t)),
                         static_cast<float>(0.1 * std::sin(a))});
      }
    }
    strips.push_back(std::move(strip));
  }
  return strips;
}
