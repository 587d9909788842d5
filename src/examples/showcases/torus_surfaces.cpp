#include "torus_surfaces.h"

namespace {

// A control point of the tube's cross-section: distance from the z axis and
// height, both multiplied by the weight w.
struct TubePoint {
  float rho, z, w;
};
// A control point of the ring around the z axis: direction (a, b) and weight m,
// with (a, b) already multiplied by m.
struct RingPoint {
  float a, b, m;
};

// Point (row, column) = (rho a, rho b, z m, w m): the tube section swept along
// the ring, the weights of both circles multiplied.
template <std::size_t Side>
constexpr std::array<float, Side * Side * 4> sweep(const std::array<TubePoint, Side>& tube,
                                                   const std::array<RingPoint, Side>& ring) {
  std::array<float, Side * Side * 4> grid{};
  for (std::size_t r = 0; r < Side; ++r)
    for (std::size_t c = 0; c < Side; ++c) {
      float* p = &grid[(r * Side + c) * 4];
      p[0] = tube[c].rho * ring[r].a;
      p[1] = tube[c].rho * ring[r].b;
      p[2] = tube[c].z * ring[r].m;
      p[3] = tube[c].w * ring[r].m;
    }
  return grid;
}

// Four quarter circles of the tube: inner equator, top, outer equator, bottom
// and back to the inner equator.
constexpr std::array<TubePoint, 12> patchTube = {{{4, 0, 4},
                                                  {2, 1, 2},
                                                  {3, 1, 2},
                                                  {3, 1, 2},
                                                  {4, 1, 2},
                                                  {8, 0, 4},
                                                  {8, 0, 4},
                                                  {4, -1, 2},
                                                  {3, -1, 2},
                                                  {3, -1, 2},
                                                  {2, -1, 2},
                                                  {4, 0, 4}}};
// Four quarter circles of the ring, starting on the x axis and running through -y.
constexpr std::array<RingPoint, 12> patchRing = {{{1, 0, 1},
                                                  {0.5f, -0.5f, 0.5f},
                                                  {0, -0.5f, 0.5f},
                                                  {0, -0.5f, 0.5f},
                                                  {-0.5f, -0.5f, 0.5f},
                                                  {-1, 0, 1},
                                                  {-1, 0, 1},
                                                  {-0.5f, 0.5f, 0.5f},
                                                  {0, 0.5f, 0.5f},
                                                  {0, 0.5f, 0.5f},
                                                  {0.5f, 0.5f, 0.5f},
                                                  {1, 0, 1}}};

// Each circle as two semicircles of two spans each, on the corners of a square.
constexpr std::array<TubePoint, 7> nurbsTube = {
    {{4, 0, 4}, {2, 1, 2}, {4, 1, 2}, {8, 0, 4}, {4, -1, 2}, {2, -1, 2}, {4, 0, 4}}};
constexpr std::array<RingPoint, 7> nurbsRing = {{{1, 0, 1},
                                                 {0.5f, -0.5f, 0.5f},
                                                 {-0.5f, -0.5f, 0.5f},
                                                 {-1, 0, 1},
                                                 {-0.5f, 0.5f, 0.5f},
                                                 {0.5f, 0.5f, 0.5f},
                                                 {1, 0, 1}}};

} // namespace

constexpr std::array<float, torusPatchSide* torusPatchSide* 4> torusPatches =
    sweep(patchTube, patchRing);
constexpr std::array<float, nurbsTorusSide* nurbsTorusSide* 4> nurbsTorus =
    sweep(nurbsTube, nurbsRing);
