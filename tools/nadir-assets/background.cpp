// The first stage's ground: grassland cut by a winding river, forests, a
// road along the river with a side road that bridges it, concrete pads for
// the ground defences and old craters.
// Every field and decoration is periodic in y, so the bottom row runs on into
// the top row and the picture scrolls as an endless strip.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets.h"

namespace {

const double kPi = 3.14159265358979;
const int kWidth = 500;
const int kHeight = 960;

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

double RiverCentre(double y) {
  return 250 + 120 * std::sin(2 * kPi * y / kHeight) + 36 * std::sin(4 * kPi * y / kHeight + 1.3);
}
double RiverHalfWidth(double y) { return 26 + 8 * std::sin(6 * kPi * y / kHeight + 0.4); }
// Distance between two rows, around the wrap.
double WrapDistance(double a, double b) {
  double d = std::fmod(std::fabs(a - b), kHeight);
  return std::min(d, kHeight - d);
}
// The road bends left round the river's westmost loop instead of running
// into it.
double RoadCentre(double y) {
  double bend = WrapDistance(y, 730) / 90;
  return 90 + 30 * std::sin(2 * kPi * y / kHeight + 2.2) - 70 * std::exp(-bend * bend);
}
// The side road leaves the road eastwards on this row and crosses the river
// on a bridge.
const int kSideRoadY = 300;
const int kSideRoadHalf = 6;
double SideRoad(double x, double y) {
  if (x < RoadCentre(y)) return 99;
  return std::fabs(y - kSideRoadY) - kSideRoadHalf;
}

struct Pad {
  int x, y;  // top-left corner; y may run past the bottom and wraps
};
const int kPadSize = 44;
// Whether (x, y) is within margin pixels of a pad.
bool NearPad(const std::vector<Pad>& pads, double x, double y, double margin) {
  for (const Pad& p : pads) {
    double cy = p.y + kPadSize / 2.0;
    if (x > p.x - margin && x < p.x + kPadSize + margin && WrapDistance(y, cy) < kPadSize / 2.0 + margin) return true;
  }
  return false;
}

}  // namespace

void MakeBackground(std::vector<NamedPicture>& out) {
  Canvas c(kWidth, kHeight);
  WrapNoise big(11, 96), mid(12, 32), fine(13, 8), forest(14, 64);
  Rng rng(2024);
  // Concrete pads for the ground defences, clear of the water and the roads.
  std::vector<Pad> pads;
  for (int i = 0; i < 7; ++i) {
    for (int attempt = 0; attempt < 40; ++attempt) {
      int py = i * (kHeight / 7) + rng.Below(60);
      int px = 20 + rng.Below(kWidth - 40 - kPadSize);
      double mx = px + kPadSize / 2.0, my = py + kPadSize / 2.0;
      if (std::fabs(mx - RiverCentre(my)) < RiverHalfWidth(my) + kPadSize / 2.0 + 16) continue;
      if (std::fabs(mx - RoadCentre(my)) < kPadSize / 2.0 + 18) continue;
      if (mx > RoadCentre(my) && WrapDistance(my, kSideRoadY) < kPadSize / 2.0 + 16) continue;
      if (NearPad(pads, mx, my, kPadSize / 2.0 + 20)) continue;
      pads.push_back({px, py});
      break;
    }
  }
  auto height = [&](double x, double y) { return 0.55 * big.At(x, y) + 0.3 * mid.At(x, y) + 0.15 * fine.At(x, y); };

  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double h = height(x, y);
      double slope = (height(x - 2, y - 2) - height(x + 2, y + 2)) * 14;  // lit from the upper left
      double river = std::fabs(x - RiverCentre(y)) - RiverHalfWidth(y);
      double road = std::fabs(x - RoadCentre(y)) - 7;
      double side = SideRoad(x, y);
      double d = Dither(x, y);
      std::uint8_t v;
      double span = SideRoad(x, kSideRoadY) < 0 ? std::fabs(y - kSideRoadY) - kSideRoadHalf - 2 : 99;
      if (span < 0 && river < 9) {
        // The bridge: a deck a little wider than the road, a railing with
        // posts along each side, heavier abutments on the banks.
        double edge = -span;
        if (river > 4) {
          v = Shade(RampConcrete, edge < 1 ? 1 : 3);
        } else if (edge < 1.5) {
          v = Shade(RampGrey, x % 4 == 0 ? 7 : 11);
        } else {
          v = Shade(RampConcrete, static_cast<int>(std::floor(5 + (edge < 3 ? -1 : 0) + d)));
        }
      } else if (river < 0 && span < 6 && y > kSideRoadY) {
        v = Shade(RampBlue, 1);  // the bridge's shadow on the water
      } else if (river < 0) {
        double depth = std::min(1.0, -river / 18);
        v = Shade(RampBlue, static_cast<int>(std::floor(6.5 - depth * 4 + fine.At(x, y * 0.5) * 2 + d)));
      } else if (river < 5) {
        v = Shade(RampSand, static_cast<int>(std::floor(4 + slope + (5 - river) * 0.4 + d)));
      } else if (road < 0 || side < 0) {
        v = Shade(RampConcrete, static_cast<int>(std::floor(4 + ((road < -6 || side < -5) ? 1 : 0) + fine.At(x, y) + d)));
      } else if (road < 2 || side < 2) {
        v = Shade(RampEarth, static_cast<int>(std::floor(3 + d)));
      } else if (h > 0.66) {
        v = Shade(RampEarth, static_cast<int>(std::floor(3 + (h - 0.66) * 14 + slope + d)));
      } else {
        v = Shade(RampGrass, static_cast<int>(std::floor(3 + h * 5 + slope + d)));
      }
      c.Set(x, y, v);
    }

  // Road markings: dashes down the road and along the side road.
  for (int y = 0; y < kHeight; y += 16)
    for (int j = 0; j < 8; ++j) c.SetWrapY(static_cast<int>(RoadCentre(y + j)), y + j, Shade(RampSand, 8));
  for (int x = static_cast<int>(RoadCentre(kSideRoadY)) + 12; x < kWidth; x += 16)
    for (int j = 0; j < 8; ++j) c.Set(x + j, kSideRoadY, Shade(RampSand, 8));

  auto clearGround = [&](double x, double y, double margin) {
    if (std::fabs(x - RiverCentre(y)) < RiverHalfWidth(y) + margin) return false;
    if (std::fabs(x - RoadCentre(y)) < 9 + margin) return false;
    if (SideRoad(x, y) < 2 + margin) return false;
    return !NearPad(pads, x, y, margin);
  };
  // Craters.
  for (int i = 0; i < 26; ++i) {
    int cx = rng.Below(kWidth), cy = rng.Below(kHeight);
    int r = 4 + rng.Below(7);
    if (!clearGround(cx, cy, r + 6)) continue;
    for (int y = -r - 1; y <= r + 1; ++y)
      for (int x = -r - 1; x <= r + 1; ++x) {
        double dd = std::sqrt(static_cast<double>(x * x + y * y)) / r;
        if (dd > 1.15) continue;
        int s = dd > 1.0 ? 6 : static_cast<int>(std::floor(1.5 + (x + y) / static_cast<double>(r) * 1.5 + Dither(x, y)));
        c.SetWrapY(cx + x, cy + y, Shade(RampEarth, s));
      }
  }
  // The pads, with hazard edges.
  for (const Pad& pad : pads) {
    int px = pad.x, py = pad.y;
    for (int y = 0; y < 44; ++y)
      for (int x = 0; x < 44; ++x) {
        int s = 4;
        if (x == 0 || y == 0) s = 7;
        if (x == 43 || y == 43) s = 1;
        if ((x == 3 || x == 40 || y == 3 || y == 40) && x >= 3 && x <= 40 && y >= 3 && y <= 40) s = ((x + y) / 4) % 2 ? 2 : 6;
        std::uint8_t col = Shade(RampConcrete, s);
        if (s == 6) col = Shade(RampGold, 8);
        c.SetWrapY(px + x, py + y, col);
      }
    // A landing mark in the middle.
    Canvas mark(kPadSize, kPadSize);
    DrawText(mark, kPadSize / 2 - 5, kPadSize / 2 - 7, "H", Shade(RampConcrete, 6), 2);
    for (int y = 0; y < kPadSize; ++y)
      for (int x = 0; x < kPadSize; ++x)
        if (mark.Get(x, y)) c.SetWrapY(px + x, py + y, mark.Get(x, y));
  }
  // Forests: clusters of shaded tree crowns, darkest at the ground.
  for (int i = 0; i < 2600; ++i) {
    int tx = rng.Below(kWidth), ty = rng.Below(kHeight);
    if (forest.At(tx, ty) < 0.58) continue;
    if (!clearGround(tx, ty, 8)) continue;
    int r = 3 + rng.Below(3);
    for (int y = -r - 1; y <= r + 2; ++y)
      for (int x = -r - 1; x <= r + 1; ++x) {
        double dd = (x * x + y * y) / static_cast<double>(r * r);
        if (y > 0 && dd <= 1.6 && dd > 1.0) {
          c.SetWrapY(tx + x + 1, ty + y + 1, IndexShadow);  // the crown's shadow
          continue;
        }
        if (dd > 1.0) continue;
        double l = std::max(0.0, -(x + y) / static_cast<double>(2 * r)) + (1 - dd) * 0.5;
        c.SetWrapY(tx + x, ty + y, Shade(RampForest, static_cast<int>(std::floor(2 + l * 7 + Dither(tx + x, ty + y)))));
      }
  }
  out.push_back({BackgroundPictureName, c});
}
