// The first stage's ground, sixteen screens long, seen from its bottom row
// upwards as the stage scrolls: river country (grassland cut by a winding
// river, forests, a road along the river with side roads that bridge it),
// then a coast where the land gives way to the sea, then the enemy's base
// (tarmac, a runway, hangars and pads) where the dreadnought waits; above
// the base the land turns back into river country, and every field and
// decoration is periodic in y, so the top row runs on into the bottom row
// and the picture scrolls as an endless strip. The ground keeps to dark
// shades, so that the enemies' hot shots stand out on it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets.h"
#include "ground_noise.h"

namespace {

using namespace ground;
// How much of a row is coast and how much base (0 to 1 each).
double CoastOf(double y) {
  double q = Progress(y);
  return Step(3600, 4400, q) * (1 - Step(6000, 6600, q));
}
double BaseOf(double y) {
  double q = Progress(y);
  return Step(6000, 6600, q) * (1 - Step(7650, 7990, q));
}

double Periodic(double y, int cycles, double phase) { return std::sin(2 * kPi * cycles * y / kHeight + phase); }

double RiverCentre(double y) { return 250 + 120 * Periodic(y, 5, 0) + 36 * Periodic(y, 11, 1.3); }
// The river narrows to nothing where the base has covered it.
double RiverHalfWidth(double y) { return (26 + 8 * Periodic(y, 31, 0.4)) * (1 - BaseOf(y)) - 3 * BaseOf(y); }
// The sea comes in from the right along the coast.
double Shore(double y) { return 520 - CoastOf(y) * (120 + 30 * Periodic(y, 23, 0.7) + 12 * Periodic(y, 61, 2.0)); }
// The road keeps to the left all the way, bending away from the river.
double RoadCentre(double y) {
  double centre = 80 + 26 * Periodic(y, 7, 2.2);
  double river = RiverCentre(y) - RiverHalfWidth(y) - 30;
  return std::min(centre, std::max(30.0, river));
}
// Side roads leave the road eastwards on these rows and cross the river on
// bridges.
const int kSideRoads[] = {7300, 6100, 5000};
const int kSideRoadHalf = 6;
double SideRoad(double x, double y) {
  if (x < RoadCentre(y) || BaseOf(y) > 0.2 || CoastOf(y) > 0.2) return 99;
  double best = 99;
  for (int row : kSideRoads) best = std::min(best, WrapDistance(y, row) - kSideRoadHalf);
  return best;
}

// The base's tarmac: right of the road, with a fence at its edge.
double Tarmac(double x, double y) {
  double b = BaseOf(y);
  if (b <= 0) return 99;
  double left = RoadCentre(y) + 20 + (1 - b) * 400;
  return std::max(left - x, x - 486);  // negative inside
}

struct Pad {
  int x, y;  // top-left corner; y may run past the bottom and wraps
};
const int kPadSize = 44;
bool NearPad(const std::vector<Pad>& pads, double x, double y, double margin) {
  for (const Pad& p : pads) {
    double cy = p.y + kPadSize / 2.0;
    if (x > p.x - margin && x < p.x + kPadSize + margin && WrapDistance(y, cy) < kPadSize / 2.0 + margin) return true;
  }
  return false;
}

struct Hangar {
  int x, y, w, h;
};

}  // namespace

void MakeBackground(std::vector<NamedPicture>& out) {
  Canvas c(kWidth, kHeight);
  WrapNoise big(11, 100), mid(12, 32), fine(13, 8), forest(14, 64);
  Rng rng(2024);
  auto land = [&](double x, double y, double margin) {
    if (std::fabs(x - RiverCentre(y)) < RiverHalfWidth(y) + margin) return false;
    if (x > Shore(y) - margin - 10) return false;
    if (std::fabs(x - RoadCentre(y)) < 9 + margin) return false;
    if (SideRoad(x, y) < 2 + margin) return false;
    return Tarmac(x, y) > margin + 4;
  };
  // Concrete pads for the ground defences, clear of the water and the roads;
  // more of them on the base.
  std::vector<Pad> pads;
  for (int i = 0; i < 60; ++i) {
    for (int attempt = 0; attempt < 40; ++attempt) {
      int py = i * (kHeight / 60) + rng.Below(100);
      int px = 20 + rng.Below(kWidth - 40 - kPadSize);
      double mx = px + kPadSize / 2.0, my = py + kPadSize / 2.0;
      bool onBase = Tarmac(mx, my) < -kPadSize;
      if (!onBase && (BaseOf(my) > 0.05 || !land(mx, my, kPadSize / 2.0 + 12))) continue;
      if (!onBase && rng.Below(3) != 0) break;  // fewer out in the country
      if (NearPad(pads, mx, my, kPadSize / 2.0 + 20)) continue;
      pads.push_back({px, py});
      break;
    }
  }
  // Hangars in rows along the base, clear of the runway.
  std::vector<Hangar> hangars;
  for (int y = kHeight - 7600; y < kHeight - 6700; y += 150 + rng.Below(80)) {
    int x = 160 + rng.Below(60);
    hangars.push_back({x, y, 70 + rng.Below(30), 46 + rng.Below(20)});
  }
  auto runway = [&](double x, double y) { return BaseOf(y) > 0.9 ? std::fabs(x - 380) - 34 : 99.0; };
  auto onHangar = [&](double x, double y) {
    for (const Hangar& h : hangars)
      if (x >= h.x && x < h.x + h.w && y >= h.y && y < h.y + h.h) return &h;
    return static_cast<const Hangar*>(nullptr);
  };
  auto height = [&](double x, double y) { return 0.55 * big.At(x, y) + 0.3 * mid.At(x, y) + 0.15 * fine.At(x, y); };

  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double h = height(x, y);
      double slope = (height(x - 2, y - 2) - height(x + 2, y + 2)) * 10;  // lit from the upper left
      double river = std::fabs(x - RiverCentre(y)) - RiverHalfWidth(y);
      double sea = Shore(y) - x;  // negative at sea
      double road = std::fabs(x - RoadCentre(y)) - 7;
      double side = SideRoad(x, y);
      double tarmac = Tarmac(x, y);
      double d = Dither(x, y);
      std::uint8_t v;
      double span = 99;
      for (int row : kSideRoads)
        if (SideRoad(x, row) < 0) span = std::min(span, WrapDistance(y, row) - kSideRoadHalf - 2);
      if (sea < 0) {
        // The sea: deep far out, with slow swell and foam along the beach.
        double depth = std::min(1.0, -sea / 60);
        double swell = mid.At(x * 0.5, y * 2) * 1.5;
        int s = static_cast<int>(std::floor(3.6 - depth * 2.4 + swell + d));
        if (sea > -4 && fine.At(x, y) + d * 0.5 > 0.8) {
          v = Shade(RampIce, 1);
        } else {
          v = Shade(RampBlue, s);
        }
      } else if (sea < 9) {
        v = Shade(RampSand, static_cast<int>(std::floor(1 + (9 - sea) * 0.25 + slope + d)));
      } else if (span < 0 && river < 9 && RiverHalfWidth(y) > 0) {
        // A bridge: a deck a little wider than the road, a railing along
        // each side, heavier abutments on the banks.
        double edge = -span;
        if (river > 4) {
          v = Shade(RampConcrete, edge < 1 ? 0 : 2);
        } else if (edge < 1.5) {
          v = Shade(RampGrey, x % 4 == 0 ? 5 : 8);
        } else {
          v = Shade(RampConcrete, static_cast<int>(std::floor(3 + (edge < 3 ? -1 : 0) + d)));
        }
      } else if (river < 0) {
        double depth = std::min(1.0, -river / 18);
        v = Shade(RampBlue, static_cast<int>(std::floor(5 - depth * 3 + fine.At(x, y * 0.5) * 2 + d)));
      } else if (river < 5 && RiverHalfWidth(y) > 0) {
        v = Shade(RampEarth, static_cast<int>(std::floor(2 + slope + (5 - river) * 0.3 + d)));
      } else if (road < 0 || side < 0) {
        v = Shade(RampConcrete, static_cast<int>(std::floor(2 + ((road < -6 || side < -5) ? 1 : 0) + fine.At(x, y) + d)));
      } else if (road < 2 || side < 2) {
        v = Shade(RampEarth, static_cast<int>(std::floor(1 + d)));
      } else if (tarmac < 0) {
        const Hangar* hg = onHangar(x, y);
        double rw = runway(x, y);
        if (hg) {
          // A hangar roof, ribbed, lit along its top edge.
          int rx = x - hg->x, ry = y - hg->y;
          int s = ry < 2 ? 7 : (rx % 6 == 0 ? 2 : 4);
          if (rx == 0 || rx == hg->w - 1 || ry == hg->h - 1) s = 1;
          v = Shade(RampHull, s);
        } else if (rw < 0) {
          // The runway, its centre line dashed and its edges marked.
          bool centre = std::fabs(x - 380) < 1.5 && static_cast<int>(Wrap(y)) % 40 < 22;
          bool edgeLine = rw > -2;
          v = centre || edgeLine ? Shade(RampSand, 7) : Shade(RampGrey, static_cast<int>(std::floor(2 + fine.At(x, y) + d)));
        } else if (tarmac > -3) {
          v = Shade(RampGrey, static_cast<int>(y) % 4 < 2 ? 7 : 3);  // the fence
        } else {
          // Tarmac in slabs.
          bool joint = static_cast<int>(Wrap(y)) % 48 == 0 || (x - 20) % 64 == 0;
          v = Shade(RampConcrete, joint ? 0 : static_cast<int>(std::floor(1 + mid.At(x, y) * 1.4 + d * 0.8)));
        }
      } else if (h > 0.66) {
        v = Shade(RampEarth, static_cast<int>(std::floor(2 + (h - 0.66) * 10 + slope + d)));
      } else {
        double s = 1.2 + h * 3.2 + slope + d + CoastOf(y) * 0.4;
        // Along the coast the grass thins into patches of dune sand.
        bool dune = CoastOf(y) > 0.5 && mid.At(x * 1.5, y) + fine.At(x, y) * 0.3 > 0.88;
        v = Shade(dune ? RampSand : RampGrass, static_cast<int>(std::floor(dune ? s - 1 : s)));
      }
      c.Set(x, y, v);
    }

  // Road markings: dashes down the road and along the side roads.
  for (int y = 0; y < kHeight; y += 16)
    for (int j = 0; j < 8; ++j) c.SetWrapY(static_cast<int>(RoadCentre(y + j)), y + j, Shade(RampSand, 6));
  for (int row : kSideRoads)
    for (int x = static_cast<int>(RoadCentre(row)) + 12; x < kWidth; x += 16)
      for (int j = 0; j < 8; ++j)
        if (SideRoad(x + j, row) < 0 && std::fabs(x + j - RiverCentre(row)) > RiverHalfWidth(row) + 9)
          c.Set(x + j, row, Shade(RampSand, 6));

  // Craters.
  for (int i = 0; i < 260; ++i) {
    int cx = rng.Below(kWidth), cy = rng.Below(kHeight);
    int r = 4 + rng.Below(7);
    if (!land(cx, cy, r + 6) || NearPad(pads, cx, cy, r + 6)) continue;
    for (int y = -r - 1; y <= r + 1; ++y)
      for (int x = -r - 1; x <= r + 1; ++x) {
        double dd = std::sqrt(static_cast<double>(x * x + y * y)) / r;
        if (dd > 1.15) continue;
        int s = dd > 1.0 ? 4 : static_cast<int>(std::floor(0.5 + (x + y) / static_cast<double>(r) * 1.2 + Dither(x, y)));
        c.SetWrapY(cx + x, cy + y, Shade(RampEarth, s));
      }
  }
  // The pads, with hazard edges.
  for (const Pad& pad : pads) {
    int px = pad.x, py = pad.y;
    for (int y = 0; y < kPadSize; ++y)
      for (int x = 0; x < kPadSize; ++x) {
        int s = 2;
        if (x == 0 || y == 0) s = 4;
        if (x == kPadSize - 1 || y == kPadSize - 1) s = 0;
        bool stripe = (x == 3 || x == 40 || y == 3 || y == 40) && x >= 3 && x <= 40 && y >= 3 && y <= 40;
        std::uint8_t col = Shade(RampConcrete, s);
        if (stripe) col = ((x + y) / 4) % 2 ? Shade(RampConcrete, 1) : Shade(RampGold, 7);
        c.SetWrapY(px + x, py + y, col);
      }
    Canvas mark(kPadSize, kPadSize);
    DrawText(mark, kPadSize / 2 - 5, kPadSize / 2 - 7, "H", Shade(RampConcrete, 5), 2);
    for (int y = 0; y < kPadSize; ++y)
      for (int x = 0; x < kPadSize; ++x)
        if (mark.Get(x, y)) c.SetWrapY(px + x, py + y, mark.Get(x, y));
  }
  // Forests: clusters of shaded tree crowns, darkest at the ground; fewer
  // along the coast, none on the base.
  for (int i = 0; i < 26000; ++i) {
    int tx = rng.Below(kWidth), ty = rng.Below(kHeight);
    if (forest.At(tx, ty) < 0.58 + CoastOf(ty) * 0.15) continue;
    if (!land(tx, ty, 8) || NearPad(pads, tx, ty, 8) || BaseOf(ty) > 0.3) continue;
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
        c.SetWrapY(tx + x, ty + y, Shade(RampForest, static_cast<int>(std::floor(1 + l * 6 + Dither(tx + x, ty + y)))));
      }
  }
  out.push_back({BackgroundPictureName, c});
}
