// Builds the palette: fixed entries first, then every ramp poured into the
// free slots in order. Ramps are interpolated through a few key colours, with
// shadows leaning cool and highlights warm as pixel artists do.
#include "palette.h"

#include <cmath>
#include <vector>

namespace {

struct RampDesign {
  RampId id;
  int size;
  std::vector<Rgb> keys;  // dark to light
};

Rgb Mix(Rgb a, Rgb b, double t) {
  auto ch = [t](int x, int y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
  };
  return Rgb{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// Colour at position t (0..1) along a polyline of key colours.
Rgb AlongKeys(const std::vector<Rgb>& keys, double t) {
  if (keys.size() == 1) return keys[0];
  double pos = t * static_cast<double>(keys.size() - 1);
  int k = static_cast<int>(pos);
  if (k >= static_cast<int>(keys.size()) - 1) return keys.back();
  return Mix(keys[k], keys[k + 1], pos - k);
}

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

GamePalette Build() {
  GamePalette p{};
  bool used[256] = {};
  auto fix = [&](int index, Rgb c) {
    p.colours[index] = c;
    used[index] = true;
  };
  fix(IndexTransparent, Rgb{0, 0, 0});
  fix(IndexShadow, Rgb{14, 12, 30});
  fix(IndexWhite, Rgb{255, 255, 255});
  fix(IndexBombFlash, Rgb{255, 246, 196});
  fix(IndexLevelBar, Rgb{90, 250, 120});

  // Gauges read bottom to top: player one from deep blue to bright cyan,
  // player two from deep red through orange to yellow.
  const std::vector<Rgb> oneKeys = {{20, 40, 150}, {30, 110, 230}, {60, 200, 250}, {190, 250, 255}};
  const std::vector<Rgb> twoKeys = {{150, 20, 20}, {230, 80, 20}, {250, 170, 30}, {255, 245, 140}};
  p.rampSize[RampGaugeOne] = 10;
  p.rampSize[RampGaugeTwo] = 10;
  for (int i = 0; i < 10; ++i) {
    fix(GaugeOne[i], AlongKeys(oneKeys, i / 9.0));
    fix(GaugeTwo[i], AlongKeys(twoKeys, i / 9.0));
    p.rampIndex[RampGaugeOne][i] = static_cast<std::uint8_t>(GaugeOne[i]);
    p.rampIndex[RampGaugeTwo][i] = static_cast<std::uint8_t>(GaugeTwo[i]);
  }

  const std::vector<RampDesign> designs = {
      {RampGrey, 16, {{16, 16, 24}, {92, 94, 108}, {176, 178, 188}, {240, 240, 246}}},
      {RampSteel, 12, {{22, 28, 52}, {70, 90, 130}, {150, 172, 206}, {232, 240, 252}}},
      {RampBlue, 14, {{8, 14, 60}, {20, 60, 170}, {60, 130, 240}, {170, 215, 255}}},
      {RampRed, 14, {{48, 6, 20}, {150, 16, 24}, {255, 0, 0}, {255, 150, 130}}},
      {RampOrange, 12, {{70, 22, 10}, {190, 80, 16}, {250, 150, 40}, {255, 220, 150}}},
      {RampGold, 12, {{62, 48, 8}, {176, 140, 20}, {245, 215, 50}, {255, 250, 190}}},
      {RampGrass, 14, {{14, 40, 22}, {46, 100, 36}, {110, 170, 50}, {200, 230, 120}}},
      {RampForest, 10, {{8, 26, 20}, {22, 64, 40}, {50, 110, 60}, {100, 160, 90}}},
      {RampEarth, 12, {{36, 20, 14}, {96, 62, 36}, {160, 112, 70}, {214, 176, 128}}},
      {RampSand, 10, {{100, 80, 50}, {180, 150, 100}, {230, 210, 160}, {250, 240, 210}}},
      {RampTeal, 12, {{6, 36, 44}, {16, 110, 120}, {60, 200, 200}, {180, 255, 245}}},
      {RampPurple, 12, {{30, 10, 50}, {90, 30, 140}, {170, 80, 230}, {230, 190, 255}}},
      {RampPink, 10, {{70, 10, 50}, {180, 30, 120}, {250, 90, 190}, {255, 200, 235}}},
      {RampHull, 12, {{26, 30, 22}, {72, 82, 58}, {134, 146, 108}, {210, 218, 180}}},
      {RampConcrete, 10, {{50, 48, 46}, {110, 106, 98}, {160, 154, 142}, {206, 200, 188}}},
      {RampNavy, 12, {{4, 4, 14}, {12, 16, 44}, {30, 40, 90}, {70, 90, 150}}},
      {RampFire, 16, {{60, 8, 4}, {180, 30, 8}, {250, 120, 20}, {255, 220, 80}, {255, 255, 230}}},
      {RampLime, 8, {{30, 70, 10}, {100, 200, 20}, {0, 255, 0}, {210, 255, 160}}},
      {RampIce, 8, {{90, 120, 150}, {160, 200, 225}, {220, 240, 250}}},
  };
  int next = 1;
  auto nextFree = [&]() {
    while (next < 256 && used[next]) ++next;
    return next;
  };
  auto pour = [&](RampId id, int size, const std::vector<Rgb>& keys) {
    p.rampSize[id] = size;
    for (int i = 0; i < size; ++i) {
      int slot = nextFree();
      if (slot >= 256) return;
      fix(slot, AlongKeys(keys, size == 1 ? 0.0 : i / static_cast<double>(size - 1)));
      p.rampIndex[id][i] = static_cast<std::uint8_t>(slot);
    }
  };
  int poured = 0;
  for (const RampDesign& s : designs) {
    pour(s.id, s.size, s.keys);
    poured += s.size;
  }
  int left = 0;
  for (int i = 0; i < 256; ++i) left += used[i] ? 0 : 1;
  pour(RampWarm, left, {{40, 32, 30}, {130, 116, 104}, {226, 214, 200}});

  // No two entries alike: nudge a repeat until it is unique, so that no
  // picture loses an index when it is mapped onto the display palette.
  for (int i = 1; i < 256; ++i) {
    for (bool clash = true; clash;) {
      clash = false;
      for (int j = 0; j < i; ++j) {
        if (Same(p.colours[i], p.colours[j])) {
          Rgb& c = p.colours[i];
          c.b = static_cast<std::uint8_t>(c.b < 128 ? c.b + 1 : c.b - 1);
          clash = true;
          break;
        }
      }
    }
  }
  return p;
}

}  // namespace

const GamePalette& ThePalette() {
  static const GamePalette palette = Build();
  return palette;
}

std::uint8_t Shade(RampId ramp, int s) {
  const GamePalette& p = ThePalette();
  int n = p.rampSize[ramp];
  if (n <= 0) return IndexWhite;
  if (s < 0) s = 0;
  if (s >= n) s = n - 1;
  return p.rampIndex[ramp][s];
}

int RampSize(RampId ramp) { return ThePalette().rampSize[ramp]; }

std::uint8_t OutlineColour() { return Shade(RampNavy, 1); }
