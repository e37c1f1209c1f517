// The grounds of stages 2 to 4, each sixteen screens long and seen from its
// bottom row upwards as the stage scrolls, every field periodic in y so that
// the top row runs on into the bottom one:
//   stage 2, desert canyons: dusky dunes and mesas cut by a winding canyon
//            with a dry river bed, then a reservoir held by a concrete dam;
//   stage 3, the ocean: open swell, islands with beaches, oil rigs on their
//            legs, then the enemy fleet's anchorage of moored hulls;
//   stage 4, mountains at night: dark ridges with snow on the peaks, a
//            road winding up through them, then the fortress with its walls,
//            towers and lit windows.
// Like the first stage's ground they keep to dark shades, so that the
// enemies' hot shots stand out on them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets.h"
#include "ground_noise.h"
#include "campaign.h"

namespace {

using namespace ground;
double Periodic(double y, int cycles, double phase) { return std::sin(2 * kPi * cycles * y / kHeight + phase); }
// A band of the stage, 0 outside [a, d], 1 inside [b, c], eased between.
double Band(double y, double a, double b, double c, double d) {
  double q = Progress(y);
  return Step(a, b, q) * (1 - Step(c, d, q));
}
int Floor(double v) { return static_cast<int>(std::floor(v)); }

// --- stage 2: desert canyons and the dam -----------------------------------

// The dam's row (its crest), the reservoir above it up the strip.
const double kDamRow = kHeight - 6300;
double Reservoir(double y) { return Band(y, 6300, 6330, 7400, 7800); }
double CanyonCentre(double y) { return 250 + 140 * Periodic(y, 3, 0.5) + 45 * Periodic(y, 9, 1.9); }
double CanyonHalf(double y) { return 34 + 12 * Periodic(y, 17, 0.3) + Reservoir(y) * (150 + 40 * Periodic(y, 29, 1.0)); }

Canvas DesertGround() {
  Canvas c(kWidth, kHeight);
  WrapNoise big(21, 160), mid(22, 40), fine(23, 8), mesa(24, 200);
  auto height = [&](double x, double y) { return 0.6 * big.At(x, y) + 0.3 * mid.At(x, y) + 0.1 * fine.At(x, y); };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double d = Dither(x, y);
      const double canyon = std::fabs(x - CanyonCentre(y)) - CanyonHalf(y);  // negative inside
      const double damDist = WrapDistance(y, kDamRow);
      const double slope = (height(x - 2, y - 2) - height(x + 2, y + 2)) * 9;
      std::uint8_t v;
      const double damSpan = std::fabs(x - CanyonCentre(kDamRow - 60)) - CanyonHalf(kDamRow - 60);
      if (damDist < 14 && damSpan < 18) {
        // The dam: a curved concrete wall with a roadway and spillway gates.
        double across = damDist;
        bool gate = damSpan < -10 && (x / 22) % 3 == 1 && across < 8;
        int s = across < 2 ? 6 : (across > 11 ? 1 : 3);
        if (gate) s = (y % 3 == 0) ? 0 : 2;
        v = Shade(RampConcrete, s + (damSpan > 6 ? -1 : 0));
      } else if (canyon < 0 && Reservoir(y) > 0.02 && Wrap(y) < kDamRow) {
        // The reservoir above the dam: deep water, rippled.
        double depth = std::min(1.0, -canyon / 50);
        v = Shade(RampBlue, Floor(2.6 - depth * 2.0 + mid.At(x * 0.6, y * 2) + d));
      } else if (canyon < 0) {
        // The canyon floor: dark, with the dry river bed winding along it;
        // below the dam the spillway's trickle runs down it.
        double bed = std::fabs(x - CanyonCentre(y) - 9 * Periodic(y, 61, 0.2)) - 4;
        bool trickle = Band(y, 5400, 5600, 6290, 6300) > 0.3;
        if (bed < 0) v = trickle ? Shade(RampBlue, Floor(3 + d)) : Shade(RampSand, Floor(0.2 + fine.At(x, y) + d));
        else v = Shade(RampEarth, Floor(0.8 + fine.At(x, y) * 1.2 + d));
      } else if (canyon < 12) {
        // The canyon walls: the far wall lit, the near one in shadow.
        bool lit = x > CanyonCentre(y);
        double t = canyon / 12;
        v = lit ? Shade(RampEarth, Floor(3 + t * 2 + d)) : Shade(RampEarth, Floor(0.3 + t * 1.5 + d));
        if (!lit && t < 0.4) v = IndexShadow;
      } else {
        double h = height(x, y);
        double m = mesa.At(x, y);
        if (m > 0.68) {
          // A mesa: a flat top with a bright rim and a cliff below it.
          double edge = m - 0.68;
          if (edge < 0.015) v = Shade(RampEarth, 1);
          else if (edge < 0.03) v = Shade(RampEarth, 6);
          else v = Shade(RampEarth, Floor(4 + mid.At(x, y) * 1.4 + d * 0.8));
        } else {
          // Dunes: ripples across the wind, lit from the upper left.
          double ripple = std::sin((x * 0.35 + y * 0.9 + 30 * big.At(x, y)) * 0.28);
          double s = 1.6 + h * 2.2 + slope + ripple * 0.5 + d;
          v = Shade(RampEarth, Floor(s));
        }
      }
      c.Set(x, y, v);
    }
  // Boulders and rocks strewn on the desert, with their shadows.
  Rng rng(2202);
  for (int i = 0; i < 1600; ++i) {
    int bx = rng.Below(kWidth), by = rng.Below(kHeight);
    int r = 2 + rng.Below(4);
    if (std::fabs(bx - CanyonCentre(by)) < CanyonHalf(by) + r + 12 || WrapDistance(by, kDamRow) < 30) continue;
    for (int yy = -r - 1; yy <= r + 2; ++yy)
      for (int xx = -r - 1; xx <= r + 2; ++xx) {
        double dd = (xx * xx + yy * yy) / static_cast<double>(r * r);
        double sh = ((xx - 1) * (xx - 1) + (yy - 1) * (yy - 1)) / static_cast<double>(r * r);
        if (dd <= 1.0) c.SetWrapY(bx + xx, by + yy, Shade(RampEarth, Floor(2 + (-(xx + yy) / double(r)) * 1.5 + 1.5 * (1 - dd))));
        else if (sh <= 1.0) c.SetWrapY(bx + xx, by + yy, IndexShadow);
      }
  }
  // A track along the canyon's rim, with its dashes of pale sand.
  for (int y = 0; y < kHeight; ++y) {
    if (WrapDistance(y, kDamRow) < 16 || Reservoir(y) > 0.1) continue;
    int tx = static_cast<int>(CanyonCentre(y) - CanyonHalf(y) - 26);
    if (tx < 4) tx = static_cast<int>(CanyonCentre(y) + CanyonHalf(y) + 22);
    for (int k = -3; k <= 3; ++k) c.SetWrapY(tx + k, y, Shade(RampEarth, std::abs(k) == 3 ? 1 : 4));
    if (y % 18 < 8) c.SetWrapY(tx, y, Shade(RampSand, 2));
  }
  return c;
}

// --- stage 3: the ocean, rigs and the fleet --------------------------------

struct Rig {
  int x, y;  // centre
};
const Rig kRigs[] = {{120, 7200}, {360, 6500}, {240, 5600}, {90, 4700}, {400, 4200}, {230, 3100}, {380, 2300}, {110, 1800}};
// The fleet's anchorage, up the strip from 4800 to 7400.
struct Hull {
  int x, y, w, h;
};
const Hull kHulls[] = {{60, 700, 70, 230}, {330, 900, 60, 200}, {200, 1400, 80, 260}, {40, 2000, 56, 180}, {380, 2500, 64, 220}};

double IslandOf(const WrapNoise& n, double x, double y) {
  // Islands only in the first part of the stage, fading before the rigs.
  return n.At(x, y) * Band(y, 200, 900, 3600, 4300);
}

Canvas OceanGround() {
  Canvas c(kWidth, kHeight);
  WrapNoise swell(31, 80), mid(32, 20), fine(33, 8), isle(34, 200);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double d = Dither(x, y);
      const double land = IslandOf(isle, x, y);
      std::uint8_t v;
      if (land > 0.72) {
        double inner = land - 0.72;
        if (inner < 0.02) v = Shade(RampSand, Floor(0.5 + d));
        else if (inner < 0.05) v = Shade(RampGrass, Floor(1 + mid.At(x, y) * 2 + d));
        else v = Shade(RampForest, Floor(1 + mid.At(x, y) * 3 + fine.At(x, y) + d));
      } else if (land > 0.68) {
        // Shallows round an island, with surf at the beach.
        double t = (land - 0.68) / 0.04;
        v = t > 0.8 && fine.At(x, y) + d * 0.4 > 0.7 ? Shade(RampIce, 0) : Shade(RampTeal, Floor(1 + t * 2.5 + d));
      } else {
        // Open water: long swell crossed by small waves, the crests lighter.
        double wave = std::sin((y * 0.22 + x * 0.05 + 18 * swell.At(x, y)) * 0.9);
        double s = 2.2 + swell.At(x, y) * 2.0 + wave * 0.6 + mid.At(x, y * 0.5) * 0.8 + d;
        v = Shade(RampBlue, Floor(s * 0.7));
        if (wave > 0.93 && fine.At(x, y) > 0.6) v = Shade(RampBlue, 5);
      }
      c.Set(x, y, v);
    }
  // The moored fleet: long grey hulls with decks, turrets and wakes of foam.
  for (const Hull& h : kHulls) {
    for (int yy = -40; yy < h.h + 60; ++yy)
      for (int xx = -8; xx < h.w + 8; ++xx) {
        double u = (xx + 0.5) / h.w * 2 - 1;  // -1 to 1 across
        double t = (yy + 0.5) / h.h;           // 0 bow (top) to 1 stern
        double half = t < 0.2 ? std::sqrt(std::max(0.0, t / 0.2)) : 1.0;
        int py = h.y + yy;
        if (t >= 0 && t <= 1 && std::fabs(u) <= half) {
          int s = std::fabs(u) > half - 0.12 ? 1 : 3;
          if (std::fabs(u) < 0.4 && (yy % 26) < 14 && t > 0.25 && t < 0.85) s = 4;  // superstructure
          if (std::fabs(u) < 0.15 && (yy % 26) == 6 && t > 0.2) s = 0;               // gun wells
          c.SetWrapY(h.x + xx, py, Shade(RampSteel, s));
        } else if (t > 1 && t < 1 + 60.0 / h.h && std::fabs(u) < 0.7 + (t - 1) * 2) {
          if (fine.At(h.x + xx, py) + Dither(xx, py) * 0.5 > 0.75) c.SetWrapY(h.x + xx, py, Shade(RampIce, 1));
        } else if (xx > h.w && xx < h.w + 8 && t >= 0.1 && t <= 1) {
          c.SetWrapY(h.x + xx, py, IndexShadow);
        }
      }
  }
  // Oil rigs: a square deck on four legs, a derrick of girders, a helipad and
  // a flare burning at the end of its boom.
  for (const Rig& r : kRigs) {
    const int half = 34;
    for (int yy = -half - 12; yy <= half + 12; ++yy)
      for (int xx = -half - 12; xx <= half + 12; ++xx) {
        int px = r.x + xx, py = r.y + yy;
        bool deck = std::abs(xx) <= half && std::abs(yy) <= half;
        bool leg = (std::abs(std::abs(xx) - half) < 4 && std::abs(std::abs(yy) - half) < 4);
        if (leg) {
          c.SetWrapY(px, py, Shade(RampGrey, 3));
        } else if (deck) {
          bool grate = (xx + 100) % 8 == 0 || (yy + 100) % 8 == 0;
          int s = grate ? 2 : 4;
          if (std::abs(xx) == half || std::abs(yy) == half) s = 6;
          c.SetWrapY(px, py, Shade(RampConcrete, s));
        } else if (xx > half && xx < half + 10 && yy > -half && yy < half + 8) {
          c.SetWrapY(px, py, IndexShadow);
        }
      }
    // The derrick: a lattice square with crossed braces.
    for (int k = -12; k <= 12; ++k) {
      c.SetWrapY(r.x - 14 + k + 12, r.y - 14, Shade(RampGold, 5));
      c.SetWrapY(r.x - 14 + k + 12, r.y + 10, Shade(RampGold, 5));
      c.SetWrapY(r.x - 14, r.y - 2 + k, Shade(RampGold, 5));
      c.SetWrapY(r.x + 10, r.y - 2 + k, Shade(RampGold, 5));
      c.SetWrapY(r.x - 2 + k, r.y - 2 + k, Shade(RampGold, 3));
      c.SetWrapY(r.x - 2 + k, r.y - 2 - k, Shade(RampGold, 3));
    }
    // The helipad.
    for (int yy = -9; yy <= 9; ++yy)
      for (int xx = -9; xx <= 9; ++xx)
        if (xx * xx + yy * yy <= 81) c.SetWrapY(r.x + 20 + xx, r.y + 20 + yy, Shade(RampGrey, (xx * xx + yy * yy > 60) ? 9 : 2));
    Canvas mark(20, 20);
    DrawText(mark, 7, 6, "H", Shade(RampGrey, 9), 1);
    for (int yy = 0; yy < 20; ++yy)
      for (int xx = 0; xx < 20; ++xx)
        if (mark.Get(xx, yy)) c.SetWrapY(r.x + 10 + xx, r.y + 10 + yy, mark.Get(xx, yy));
    // The flare boom and its flame.
    for (int k = 0; k < 18; ++k) c.SetWrapY(r.x - half - k, r.y - half - k / 2, Shade(RampGrey, 6));
    for (int yy = -4; yy <= 4; ++yy)
      for (int xx = -4; xx <= 4; ++xx)
        if (xx * xx + yy * yy <= 16) c.SetWrapY(r.x - half - 20 + xx, r.y - half - 10 + yy, Shade(RampOrange, 8 - (xx * xx + yy * yy) / 3));
  }
  return c;
}

// --- stage 4: mountains at night and the fortress --------------------------

double FortressOf(double y) { return Band(y, 4600, 5000, 7300, 7700); }
double RoadCentre(double y) { return 250 + 150 * Periodic(y, 13, 0.0) * (1 - FortressOf(y)); }

Canvas NightGround() {
  Canvas c(kWidth, kHeight);
  WrapNoise big(41, 200), mid(42, 50), fine(43, 8), ridge(44, 100);
  auto height = [&](double x, double y) {
    double r = 1 - std::fabs(ridge.At(x, y) * 2 - 1);  // ridged noise: sharp crests
    return 0.5 * big.At(x, y) + 0.35 * r + 0.15 * mid.At(x, y);
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double d = Dither(x, y);
      const double h = height(x, y);
      const double slope = (height(x - 2, y - 2) - height(x + 2, y + 2)) * 12;
      const double fort = FortressOf(y);
      const double road = std::fabs(x - RoadCentre(y)) - 6;
      std::uint8_t v;
      if (road < 0 && fort < 0.5) {
        v = Shade(RampGrey, Floor(2 + fine.At(x, y) + d));
      } else if (fort > 0.5 && x >= 20 && x <= 480 && Progress(y) >= 5000 && Progress(y) <= 7300) {
        // The fortress's courtyard: flagstones in the moonlight.
        bool joint = static_cast<int>(Wrap(y)) % 24 == 0 || x % 32 == 0;
        v = Shade(RampGrey, joint ? 1 : Floor(2 + mid.At(x, y) * 1.2 + d * 0.7));
      } else if (h > 0.8 && slope > -0.2) {
        // Snow on the peaks, blue in the moonlight.
        v = Shade(RampIce, Floor((h - 0.8) * 8 + slope * 0.5 + d * 0.8));
      } else {
        // Rock: the slopes facing the moon catch a violet light.
        double s = 1.0 + h * 4.0 + slope * 1.6 + d;
        v = slope > 0.25 ? Shade(RampPurple, Floor(s - 1.8)) : Shade(RampNavy, Floor(s));
      }
      c.Set(x, y, v);
    }
  // The fortress: an outer wall round the courtyard, towers at its corners
  // and along it, a keep in the middle, lit windows.
  const int top = static_cast<int>(kHeight - 7300), bottom = static_cast<int>(kHeight - 5000);
  auto wallAt = [&](int x, int y) {
    bool outer = (x >= 20 && x <= 480) && (y >= top && y <= bottom);
    bool inside = (x >= 34 && x <= 466) && (y >= top + 14 && y <= bottom - 14);
    return outer && !inside;
  };
  for (int y = top - 20; y <= bottom + 20; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (wallAt(x, y)) {
        int s = (x + y) % 9 == 0 ? 2 : 5;
        if (x <= 22 || y <= top + 2) s = 7;
        if ((x >= 232 && x <= 268) && y > bottom - 16) s = 1;  // the gate
        c.Set(x, y, Shade(RampGrey, s));
      } else if (wallAt(x - 6, y - 6)) {
        c.Set(x, y, IndexShadow);
      }
    }
  Rng rng(4404);
  auto tower = [&](int cx, int cy, int r) {
    for (int yy = -r - 8; yy <= r + 8; ++yy)
      for (int xx = -r - 8; xx <= r + 8; ++xx) {
        double dd = std::sqrt(double(xx * xx + yy * yy));
        double sd = std::sqrt(double((xx - 6) * (xx - 6) + (yy - 6) * (yy - 6)));
        if (dd <= r) {
          int s = dd > r - 2 ? 7 : Floor(3 + (-(xx + yy) / double(r)) * 2 + Dither(xx, yy));
          if (dd < r * 0.45) s = 1;
          c.SetWrapY(cx + xx, cy + yy, Shade(RampGrey, s));
        } else if (sd <= r) {
          c.SetWrapY(cx + xx, cy + yy, IndexShadow);
        }
      }
    c.SetWrapY(cx, cy, Shade(RampGold, 9));
  };
  for (int ty = top; ty <= bottom; ty += 330) {
    tower(27, ty, 16);
    tower(473, ty, 16);
  }
  tower(27, bottom, 16);
  tower(473, bottom, 16);
  // The keep: a block of halls with lit windows.
  for (int k = 0; k < 3; ++k) {
    int kx = 120 + rng.Below(120), ky = top + 200 + k * 650, kw = 140 + rng.Below(60), kh = 180 + rng.Below(80);
    for (int y = ky; y < ky + kh + 8; ++y)
      for (int x = kx; x < kx + kw + 8; ++x) {
        bool in = x < kx + kw && y < ky + kh;
        if (in) {
          int s = (x == kx || y == ky) ? 5 : ((x - kx) % 12 == 0 || (y - ky) % 30 == 0 ? 0 : 2);
          c.Set(x, y, Shade(RampConcrete, s));
          if ((x - kx) % 12 == 6 && (y - ky) % 30 > 12 && (y - ky) % 30 < 18 && rng.Below(3) == 0)
            c.Set(x, y, Shade(RampGold, 10));
        } else if (x >= kx + 8 && y >= ky + 8) {
          c.Set(x, y, IndexShadow);
        }
      }
  }
  // Lights of huts along the road below the fortress, and pines on the slopes.
  for (int i = 0; i < 9000; ++i) {
    int px = rng.Below(kWidth), py = rng.Below(kHeight);
    if (FortressOf(py) > 0.05 || height(px, py) > 0.7 || std::fabs(px - RoadCentre(py)) < 12) continue;
    if (mid.At(px, py) < 0.55) continue;
    for (int k = 0; k < 5; ++k) c.SetWrapY(px, py - k, Shade(RampForest, k < 2 ? 0 : 1));
    c.SetWrapY(px - 1, py - 1, Shade(RampForest, 0));
    c.SetWrapY(px + 1, py - 1, Shade(RampForest, 0));
  }
  for (int i = 0; i < 60; ++i) {
    int py = rng.Below(kHeight);
    if (FortressOf(py) > 0.05) continue;
    int px = static_cast<int>(RoadCentre(py)) + (rng.Below(2) ? 14 : -18);
    for (int yy = 0; yy < 6; ++yy)
      for (int xx = 0; xx < 8; ++xx) c.SetWrapY(px + xx, py + yy, Shade(RampEarth, yy == 0 ? 4 : 2));
    c.SetWrapY(px + 3, py + 3, Shade(RampGold, 10));
  }
  return c;
}

}  // namespace

void MakeCampaignGrounds(std::vector<NamedPicture>& out) {
  out.push_back({"BACK2.PIC", DesertGround()});
  out.push_back({"BACK3.PIC", OceanGround()});
  out.push_back({"BACK4.PIC", NightGround()});
}
