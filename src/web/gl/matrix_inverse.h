// The inverse of a 4 x 4 matrix in GL's column-major order, by Gauss-Jordan
// elimination with partial pivoting in double precision, for matrices of
// floats (the renderer's) and of doubles (GLU's).
#pragma once

#include <cmath>
#include <utility>

namespace softgl {

// False, and `out` untouched, for a singular matrix.
template <typename In, typename Out>
bool invertColumnMajor(const In* m, Out* out) {
  double w[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      w[r][c] = static_cast<double>(m[c * 4 + r]);
      w[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(w[r][col]) > std::fabs(w[pivot][col]))
        pivot = r;
    if (w[pivot][col] == 0.0)
      return false;
    for (int c = 0; c < 8; ++c)
      std::swap(w[pivot][c], w[col][c]);
    const double scale = 1.0 / w[col][col];
    for (int c = 0; c < 8; ++c)
      w[col][c] *= scale;
    for (int r = 0; r < 4; ++r) {
      if (r == col || w[r][col] == 0.0)
        continue;
      const double f = w[r][col];
      for (int c = 0; c < 8; ++c)
        w[r][c] -= f * w[col][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out[c * 4 + r] = static_cast<Out>(w[r][c + 4]);
  return true;
}

} // namespace softgl
