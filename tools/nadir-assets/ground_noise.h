// What the grounds of every stage are drawn with: the strip's size, value
// noise whose lattice wraps vertically so that the strip joins itself, and
// the easing and distance helpers that work around the wrap.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets.h"

namespace ground {

inline constexpr double kPi = 3.14159265358979;
inline constexpr int kWidth = 500;
inline constexpr int kHeight = 8000;  // every noise cell divides it

// Value noise whose lattice wraps vertically.
class WrapNoise {
 public:
  WrapNoise(std::uint32_t seed, int cell) : cell(cell), rows(kHeight / cell), cols(kWidth / cell + 2) {
    Rng rng(seed);
    values.resize(static_cast<size_t>(rows) * cols);
    for (double& v : values) v = rng.Unit();
  }
  double At(double x, double y) const {
    double gx = x / cell, gy = y / cell;
    int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    double fx = Smooth(gx - x0), fy = Smooth(gy - y0);
    double a = V(x0, y0), b = V(x0 + 1, y0), c = V(x0, y0 + 1), d = V(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
  }

 private:
  static double Smooth(double t) { return t * t * (3 - 2 * t); }
  double V(int x, int y) const {
    x = std::min(std::max(x, 0), cols - 1);
    y %= rows;
    if (y < 0) y += rows;
    return values[static_cast<size_t>(y) * cols + x];
  }
  int cell, rows, cols;
  std::vector<double> values;
};

inline double Wrap(double y) {
  y = std::fmod(y, kHeight);
  return y < 0 ? y + kHeight : y;
}
// Distance between two rows, around the wrap.
inline double WrapDistance(double a, double b) {
  double d = std::fmod(std::fabs(a - b), kHeight);
  return std::min(d, kHeight - d);
}
inline double Step(double a, double b, double t) {
  double u = std::min(1.0, std::max(0.0, (t - a) / (b - a)));
  return u * u * (3 - 2 * u);
}
// How far up the strip a row is: 0 at the bottom row, where the stage
// starts, growing as the stage scrolls on.
inline double Progress(double y) { return kHeight - Wrap(y); }

}  // namespace ground
