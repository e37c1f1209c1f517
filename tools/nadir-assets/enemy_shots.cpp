// The enemies' seventeen shot pictures. Every enemy shot is hot: red,
// magenta or fire orange round a white-hot core, in a dark outline, so that
// it reads against every ground and is never taken for the players' own
// shots (blue, green and teal), the coins (gold) or the items. Size and
// shape tell how much a shot hurts: small pellets and needles one point,
// diamonds and orbs two, large balls and spiked mines three, the heavy
// shell seven.
#include <algorithm>
#include <cmath>

#include "assets.h"

namespace {

const double kPi = 3.14159265358979;

enum ShotShape { ShotBall, ShotNeedle, ShotDiamond, ShotRing, ShotStar, ShotSpiked, ShotShell };

struct ShotDesign {
  ShotShape shape;
  int w, h;      // the picture, outline included
  RampId ramp;   // RampRed, RampPink (magenta) or RampFire
};

// Indexed by shot picture number.
const ShotDesign kShots[StageShotPictures] = {
    {ShotBall, 8, 8, RampFire},        // 0: plain pellet, 1
    {ShotBall, 13, 13, RampPink},      // 1: slow heavy orb, 2
    {ShotNeedle, 7, 12, RampFire},     // 2: paired needles, 1
    {ShotNeedle, 7, 14, RampRed},      // 3: fast lance, 1
    {ShotDiamond, 10, 10, RampPink},   // 4: row side shot, 2
    {ShotBall, 14, 14, RampRed},       // 5: row centre shot, 3
    {ShotRing, 11, 11, RampPink},      // 6: drifting mine, 1
    {ShotStar, 11, 11, RampFire},      // 7: aimed star, 1
    {ShotBall, 8, 8, RampPink},        // 8: aimed pellet, 1
    {ShotDiamond, 11, 11, RampPink},   // 9: spread, 2
    {ShotNeedle, 8, 13, RampPink},     // 10: fast aimed bolt, 2
    {ShotNeedle, 7, 10, RampFire},     // 11: twin capsules, 1
    {ShotSpiked, 15, 15, RampRed},     // 12: slow aimed mine, 3
    {ShotShell, 18, 18, RampPink},     // 13: heavy shell, 7
    {ShotBall, 8, 8, RampFire},        // 14: ring burst, 1
    {ShotDiamond, 9, 9, RampRed},      // 15: diagonal, 1
    {ShotRing, 10, 10, RampRed},       // 16: fan and aimed, 1 or 2
};

// The hot body: the upper shades of the shot's ramp, brightest towards the
// middle, burning to white in a core of the given share of the radius (at
// least CoreShare of it, so that the core stands out 3 : 1 against the
// sand and the tarmac as it does against the grass and the sea).
constexpr double CoreShare = 0.9;
void HotBody(Canvas& c, const Mask& m, RampId ramp, double core) {
  core = std::max(core, CoreShare);
  const double cx = c.width / 2.0, cy = c.height / 2.0;
  const int top = RampSize(ramp) - 1;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      if (!m.At(x, y)) continue;
      double dx = (x + 0.5 - cx) / (cx - 1), dy = (y + 0.5 - cy) / (cy - 1);
      double d = std::sqrt(dx * dx + dy * dy);
      if (d < core) {
        c.Set(x, y, d < core * 0.92 ? IndexWhite : Shade(RampFire, RampSize(RampFire) - 1));
        continue;
      }
      double s = top - (d - core) / (1.0 - core + 1e-9) * 3.0 + (dx + dy < 0 ? 1 : 0);
      c.Set(x, y, Shade(ramp, static_cast<int>(std::floor(s + Dither(x, y)))));
    }
}

Mask Ellipse(int w, int h, double shrinkX = 0.0) {
  Mask m(w, h);
  m.AddEllipse(w / 2.0, h / 2.0, w / 2.0 - 1 - shrinkX, h / 2.0 - 1);
  return m;
}

Canvas DrawShot(const ShotDesign& d) {
  Canvas c(d.w, d.h);
  const double cx = d.w / 2.0, cy = d.h / 2.0;
  switch (d.shape) {
    case ShotBall:
      HotBody(c, Ellipse(d.w, d.h), d.ramp, 0.5);
      break;
    case ShotNeedle:
      HotBody(c, Ellipse(d.w, d.h, 0.3), d.ramp, 0.55);
      break;
    case ShotDiamond: {
      Mask m(d.w, d.h);
      m.AddPolygon({{cx, 1}, {d.w - 1.0, cy}, {cx, d.h - 1.0}, {1, cy}});
      HotBody(c, m, d.ramp, 0.45);
      break;
    }
    case ShotRing: {
      Mask m = Ellipse(d.w, d.h);
      Mask hole(d.w, d.h);
      hole.AddEllipse(cx, cy, 1.2, 1.2);
      m.Subtract(hole);
      HotBody(c, m, d.ramp, 0.6);
      FillMask(c, hole, IndexWhite);
      break;
    }
    case ShotStar: {
      std::vector<Point> star;
      for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        double r = (i % 2) ? (cx - 1) * 0.55 : cx - 1;
        star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
      }
      Mask m(d.w, d.h);
      m.AddPolygon(star);
      HotBody(c, m, d.ramp, 0.5);
      break;
    }
    case ShotSpiked: {
      Mask m = Ellipse(d.w, d.h);
      Mask body(d.w, d.h);
      body.AddEllipse(cx, cy, cx * 0.6, cy * 0.6);
      for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + kPi / 8;
        double ca = std::cos(a), sa = std::sin(a);
        body.AddPolygon({{cx + (cx - 1) * ca, cy + (cy - 1) * sa}, {cx + 3 * ca - 1.8 * sa, cy + 3 * sa + 1.8 * ca}, {cx + 3 * ca + 1.8 * sa, cy + 3 * sa - 1.8 * ca}});
      }
      HotBody(c, body, d.ramp, 0.45);
      break;
    }
    case ShotShell: {
      HotBody(c, Ellipse(d.w, d.h), d.ramp, 0.5);
      // A hot rim band round the core.
      Mask band(d.w, d.h);
      band.AddEllipse(cx, cy, cx * 0.62, cy * 0.62);
      Mask inner(d.w, d.h);
      inner.AddEllipse(cx, cy, cx * 0.5, cy * 0.5);
      band.Subtract(inner);
      FillMask(c, band, Shade(RampFire, RampSize(RampFire) - 2));
      break;
    }
  }
  Outline(c, Shade(RampRed, 0));
  return c;
}

}  // namespace

void MakeEnemyShots(std::vector<NamedPicture>& out) {
  for (int i = 0; i < StageShotPictures; ++i) out.push_back({ShotPictureName(i), DrawShot(kShots[i])});
}
