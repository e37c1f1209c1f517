// The status panel's backdrop and the title picture. The panel has a slot
// for everything the game draws over it: the energy gauge, the bomb column,
// the three weapon-level rows and the score, for each of the two players.
#include <algorithm>
#include <cmath>

#include "assets.h"

namespace {

// Where the game draws each player's status, in panel pixels (the panel
// stands at x 500 of the screen).
struct PanelRows {
  int energyTop;    // the gauge is 140 high, x 25 to 44
  int bombTop;      // bombs every 28 pixels at x 60
  int levelRow[3];  // normal shot, guided shot, side missile; bars at x 95 + 10 i
  int frameTop[2];  // weapon frame tops (normal, guided), 31 rows at x 90 to 128
  int scoreTop;     // score text at x 35
};
const PanelRows kRows[2] = {
    {20, 20, {35, 85, 140}, {30, 80}, 195},
    {320, 320, {340, 392, 442}, {335, 387}, 260},
};
const int kLevelCells[3] = {3, 2, 1};
const char* const kLevelLabels[3] = {"SHOT", "GUIDE", "SIDE"};

// A recessed slot: dark inside, shadowed along its top and left edges.
void Slot(Canvas& c, int x, int y, int w, int h) {
  c.FillRect(x, y, w, h, Shade(RampNavy, 0));
  c.FillRect(x, y, w, 1, OutlineColour());
  c.FillRect(x, y, 1, h, OutlineColour());
  c.FillRect(x, y + h, w + 1, 1, Shade(RampSteel, 6));
  c.FillRect(x + w, y, 1, h + 1, Shade(RampSteel, 6));
}

Canvas DrawPanel() {
  Canvas c(140, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 140; ++x) {
      double s = 4.2 - 1.2 * std::fabs(y - 240) / 240.0 + Dither(x, y) * 0.9;
      c.Set(x, y, Shade(RampNavy, static_cast<int>(s)));
    }
  // The left edge meets the playfield in a bright bevel.
  c.FillRect(0, 0, 2, 480, Shade(RampSteel, 8));
  c.FillRect(2, 0, 1, 480, Shade(RampSteel, 4));
  c.FillRect(3, 0, 1, 480, OutlineColour());
  // Rivets down both sides.
  for (int y = 8; y < 480; y += 40) {
    c.Set(8, y, Shade(RampSteel, 9));
    c.Set(9, y + 1, Shade(RampNavy, 0));
    c.Set(133, y, Shade(RampSteel, 9));
    c.Set(134, y + 1, Shade(RampNavy, 0));
  }
  for (int p = 0; p < 2; ++p) {
    const PanelRows& r = kRows[p];
    std::uint8_t label = Shade(p == 0 ? RampGaugeOne : RampGaugeTwo, 8);
    DrawText(c, 7, r.energyTop + 2, p == 0 ? "1P" : "2P", label);
    Slot(c, 24, r.energyTop - 1, 21, 141);
    for (int t = 0; t <= 10; ++t) c.FillRect(46, r.energyTop + t * 14, t % 5 ? 2 : 4, 1, Shade(RampSteel, 7));
    for (int b = 0; b < 5; ++b) Slot(c, 58, r.bombTop + 28 * b - 1, 19, 26);
    for (int row = 0; row < 3; ++row) {
      DrawText(c, 94, r.levelRow[row] - (row < 2 ? 14 : 10), kLevelLabels[row], Shade(RampGrey, 11));
      for (int i = 0; i < kLevelCells[row]; ++i) Slot(c, 94 + 10 * i, r.levelRow[row] - 1, 9, 21);
    }
    DrawText(c, 34, r.scoreTop - 11, "SCORE", label);
    Slot(c, 30, r.scoreTop - 2, 100, 26);
  }
  // The game's name between the two players' halves.
  DrawText(c, 70 - TextWidth("NADIR") / 2, 226, "NADIR", Shade(RampFire, 13));
  DrawText(c, 70 - TextWidth("BLAZE") / 2, 236, "BLAZE", Shade(RampFire, 10));
  return c;
}

// Big bevelled block letters for the game's name.
void DrawLogo(Canvas& c, int x, int y, const std::string& text, int scale) {
  Canvas logo(c.width, c.height);
  Mask m(c.width, c.height);
  for (size_t i = 0; i < text.size(); ++i)
    for (int r = 0; r < 7; ++r)
      for (int k = 0; k < 5; ++k)
        if (GlyphBit(text[i], r, k)) m.AddRect(x + static_cast<int>(i) * 6 * scale + k * scale, y + r * scale, scale, scale);
  PaintMask(logo, m, Paint{RampFire, 10, 3, 4, 9});
  // A thick dark rim and a drop shadow keep it sharp over the stars.
  Outline(logo, Shade(RampRed, 1));
  Outline(logo, OutlineColour());
  for (int j = 0; j < c.height; ++j)
    for (int i = 0; i < c.width; ++i)
      if (logo.Get(i, j) && !logo.Get(i - 4, j - 4)) c.Set(i, j, IndexShadow);
  c.Blit(logo, -4, -4);
}

// Continents and cloud bands on the rising planet, wrapped round the sphere
// and lit from the upper left like the rest of the picture.
void DrawPlanetSurface(Canvas& c, double cx, double cy, double r) {
  const double lx = -0.45, ly = -0.6, lz = 0.66;
  auto lumps = [](double u, double v, double k) {
    return std::sin(3.1 * u + 1.7 * v + k) + 0.6 * std::sin(5.3 * u - 4.1 * v + 2 * k) + 0.4 * std::sin(9.7 * u + 7.9 * v + 3 * k) +
           0.25 * std::sin(17.0 * u - 13.0 * v + k);
  };
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
      double d2 = dx * dx + dy * dy;
      if (d2 > 0.985) continue;  // keep the atmosphere's rim
      double dz = std::sqrt(1.0 - d2);
      double light = std::pow(std::max(0.0, dx * lx + dy * ly + dz * lz), 1.3);
      double u = std::atan2(dx, dz), v = std::asin(std::max(-1.0, std::min(1.0, dy)));
      double dth = Dither(x, y);
      double cloud = lumps(u * 2.2, v * 7.0, 4.0) + 0.5 * std::sin(v * 23.0 + u * 3.0);
      if (cloud > 1.2) {
        c.Set(x, y, Shade(RampIce, static_cast<int>(std::floor(light * 7.5 + dth))));
      } else if (lumps(u, v, 0.0) > 0.9) {
        double high = lumps(u * 2, v * 2, 1.0);
        RampId ramp = high > 0.8 ? RampEarth : RampGrass;
        c.Set(x, y, Shade(ramp, static_cast<int>(std::floor(1 + light * (RampSize(ramp) - 3) + dth))));
      }
    }
}

Canvas DrawTitle() {
  Canvas c(640, 480);
  Rng rng(77);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) c.Set(x, y, Shade(RampNavy, static_cast<int>(y / 480.0 * 3.2 + Dither(x, y))));
  // Nebula haze.
  for (int i = 0; i < 2400; ++i) {
    double a = rng.Range(0, 6.283), d = rng.Range(0, 1) * rng.Range(0, 1) * 150;
    int x = static_cast<int>(470 + std::cos(a) * d * 1.6), y = static_cast<int>(300 + std::sin(a) * d);
    c.FillRect(x, y, 2, 2, Shade(RampPurple, static_cast<int>(2.5 - d / 90 + rng.Unit())));
  }
  for (int i = 0; i < 420; ++i) {
    int x = rng.Below(640), y = rng.Below(480);
    int b = rng.Below(100);
    if (b < 70) c.Set(x, y, Shade(RampGrey, 6 + rng.Below(6)));
    else if (b < 92) c.Set(x, y, Shade(RampIce, 3 + rng.Below(5)));
    else {
      c.Set(x, y, IndexWhite);
      c.Set(x - 1, y, Shade(RampIce, 3));
      c.Set(x + 1, y, Shade(RampIce, 3));
      c.Set(x, y - 1, Shade(RampIce, 3));
      c.Set(x, y + 1, Shade(RampIce, 3));
    }
  }
  // A planet rising at the bottom left, with a thin bright atmosphere.
  ShadedBall(c, 140, 640, 330, 330, RampIce, 0, 5);
  ShadedBall(c, 140, 640, 326, 326, RampTeal, 0, 9);
  DrawPlanetSurface(c, 140, 640, 326);
  // The dreadnought looming at the bottom right, the two fighters climbing.
  c.Blit(DrawEnemy(15, 2), 410, 290);
  Canvas one = DrawPlayerShip(0, 1, 5);
  Canvas two = DrawPlayerShip(1, -1, 3);
  c.Blit(one, 60, 150);
  c.Blit(two, 250, 290);
  // The menu's ground: a dark plate where the six entries are printed, 30
  // rows apart from row 100.
  constexpr int PlateWidth = 224, PlateHeight = 196;
  Canvas plate(PlateWidth, PlateHeight);
  for (int y = 0; y < PlateHeight; ++y)
    for (int x = 0; x < PlateWidth; ++x)
      plate.Set(x, y, Shade(RampNavy, static_cast<int>(1.6 + y / static_cast<double>(PlateHeight) + Dither(x, y) * 0.5)));
  plate.FillRect(0, 0, PlateWidth, 2, Shade(RampSteel, 8));
  plate.FillRect(0, 0, 2, PlateHeight, Shade(RampSteel, 8));
  plate.FillRect(0, PlateHeight - 2, PlateWidth, 2, Shade(RampSteel, 3));
  plate.FillRect(PlateWidth - 2, 0, 2, PlateHeight, Shade(RampSteel, 3));
  Outline(plate, OutlineColour());
  c.Blit(plate, 384, 88, false);
  DrawLogo(c, 320 - TextWidth("NADIR BLAZE", 7) / 2, 22, "NADIR BLAZE", 7);
  return c;
}

}  // namespace

void MakePanelAndTitle(std::vector<NamedPicture>& out) {
  out.push_back({"STATUS.PIC", DrawPanel()});
  out.push_back({"STARWAR.PIC", DrawTitle()});
}
