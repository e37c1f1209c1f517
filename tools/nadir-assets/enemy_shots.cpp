// The enemies' seventeen shot pictures. Size and colour tell how much a shot
// hurts: one point in small warm or cool pellets, two in pink and violet,
// three in large red, the seven-point shell in white-hot violet.
#include <cmath>

#include "assets.h"

namespace {

const double kPi = 3.14159265358979;

enum ShotShape { ShotBall, ShotNeedle, ShotDiamond, ShotRing, ShotStar, ShotSpiked, ShotShell };

struct ShotDesign {
  ShotShape shape;
  int w, h;
  RampId ramp;
};

// Indexed by shot picture number.
const ShotDesign kShots[StageShotPictures] = {
    {ShotBall, 6, 6, RampGold},         // 0: plain pellet, 1
    {ShotBall, 11, 11, RampPink},       // 1: slow heavy orb, 2
    {ShotNeedle, 4, 10, RampOrange},    // 2: paired needles, 1
    {ShotNeedle, 3, 13, RampIce},       // 3: fast lance, 1
    {ShotDiamond, 8, 8, RampPink},      // 4: row side shot, 2
    {ShotBall, 12, 12, RampRed},        // 5: row centre shot, 3
    {ShotRing, 9, 9, RampTeal},         // 6: drifting mine, 1
    {ShotStar, 9, 9, RampGold},         // 7: aimed star, 1
    {ShotBall, 6, 6, RampLime},         // 8: aimed pellet, 1
    {ShotDiamond, 9, 9, RampPurple},    // 9: spread, 2
    {ShotNeedle, 6, 11, RampPink},      // 10: fast aimed bolt, 2
    {ShotBall, 5, 8, RampOrange},       // 11: twin capsules, 1
    {ShotSpiked, 13, 13, RampRed},      // 12: slow aimed mine, 3
    {ShotShell, 16, 16, RampPurple},    // 13: heavy shell, 7
    {ShotBall, 6, 6, RampIce},          // 14: ring burst, 1 (pale, to show over the river)
    {ShotDiamond, 7, 7, RampGold},      // 15: diagonal, 1
    {ShotRing, 8, 8, RampPurple},       // 16: fan and aimed, 1 or 2
};

Canvas DrawShot(const ShotDesign& d) {
  Canvas c(d.w, d.h);
  double cx = d.w / 2.0, cy = d.h / 2.0;
  int top = RampSize(d.ramp) + 2;  // highlights burn to the ramp's lightest
  switch (d.shape) {
    case ShotBall:
      ShadedBall(c, cx, cy, cx - 1, cy - 1, d.ramp, 3, top);
      break;
    case ShotNeedle:
      ShadedBall(c, cx, cy, cx - 0.6, cy - 1, d.ramp, 4, top);
      break;
    case ShotDiamond: {
      Mask m(d.w, d.h);
      m.AddPolygon({{cx, 0.5}, {d.w - 0.5, cy}, {cx, d.h - 0.5}, {0.5, cy}});
      PaintMask(c, m, Paint{d.ramp, RampSize(d.ramp) - 4, 3, 3, 2});
      c.Set(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, IndexWhite);
      break;
    }
    case ShotRing: {
      ShadedBall(c, cx, cy, cx - 1, cy - 1, d.ramp, 3, top);
      Mask hole(d.w, d.h);
      hole.AddEllipse(cx, cy, cx - 3.2, cy - 3.2);
      FillMask(c, hole, Shade(d.ramp, 1));
      break;
    }
    case ShotStar: {
      std::vector<Point> star;
      for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        double r = (i % 2) ? cx * 0.45 : cx - 0.3;
        star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
      }
      Mask m(d.w, d.h);
      m.AddPolygon(star);
      PaintMask(c, m, Paint{d.ramp, RampSize(d.ramp) - 3, 2, 3, 0});
      c.Set(static_cast<int>(cx), static_cast<int>(cy), IndexWhite);
      break;
    }
    case ShotSpiked: {
      Mask m(d.w, d.h);
      for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + kPi / 8;
        double ca = std::cos(a), sa = std::sin(a);
        m.AddPolygon({{cx + (cx - 0.3) * ca, cy + (cy - 0.3) * sa}, {cx + 3 * ca - 1.5 * sa, cy + 3 * sa + 1.5 * ca}, {cx + 3 * ca + 1.5 * sa, cy + 3 * sa - 1.5 * ca}});
      }
      PaintMask(c, m, Paint{d.ramp, 6, 2, 2, 0});
      ShadedBall(c, cx, cy, cx * 0.55, cy * 0.55, d.ramp, 4, top);
      break;
    }
    case ShotShell: {
      ShadedBall(c, cx, cy, cx - 0.8, cy - 0.8, d.ramp, 2, top);
      ShadedBall(c, cx - 0.5, cy - 0.5, cx * 0.5, cy * 0.5, RampIce, 3, 9);
      break;
    }
  }
  Outline(c, Shade(d.ramp, 0));
  return c;
}

}  // namespace

void MakeEnemyShots(std::vector<NamedPicture>& out) {
  for (int i = 0; i < StageShotPictures; ++i) out.push_back({ShotPictureName(i), DrawShot(kShots[i])});
}
