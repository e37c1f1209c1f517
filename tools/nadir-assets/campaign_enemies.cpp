// The enemies of stages 2 to 4, all facing down the screen towards the
// players. Each stage lists seventeen pictures in the first stage's order of
// roles, so that the fire patterns that launch enemies find theirs: pictures
// 4, 7, 8, 12 and 15 (the escort, the chaser, the diver, the drone and the
// gunship that other enemies launch) are the first stage's own, and every
// other one is the stage's: fighters, a ground vehicle and an emplacement, a
// bomber, a heavy escort, two carriers, a launcher, the boss (picture 16)
// and the turrets that ride on it (17). The designs are drawn from a few
// families with each stage's shapes and colours: stage 2's desert raiders
// in sand, rust and teal; stage 3's navy in steel, blue and white; stage 4's
// night fortress in purple, black and gold.
#include <cmath>
#include <cstdio>

#include "campaign.h"
#include "shape.h"

namespace {

const double kPi = 3.14159265358979;

// The slots the first stage's pictures fill in every stage.
bool SharedSlot(int index) { return index == 3 || index == 6 || index == 7 || index == 11 || index == 14; }

void Light(Shape& s, double x, double y, RampId ramp = RampRed, double r = 1.3) { s.Ball(x, y, r, r, ramp, 6, 13); }

// A jet seen from above: w x h design units, wings swept by `sweep` (0 for
// straight wings, 1 for a delta), a body, a canopy and running lights.
struct JetDesign {
  int w, h;
  double sweep, span;  // span: wing tip distance from the side (units)
  RampId body, wing, canopy, light;
  bool twinTail;
};

Canvas Jet(const JetDesign& d, int k) {
  Shape s(d.w, d.h, k);
  const double c = d.w / 2.0;
  const double wingTop = d.h * (0.35 - 0.15 * d.sweep), wingRoot = d.h * (0.72 - 0.1 * d.sweep);
  const double tipY = d.h * (0.3 + 0.35 * d.sweep);
  s.PairPoly({{c - 2, wingTop}, {c - 2, wingRoot}, {d.span, tipY + d.h * 0.12}, {d.span, tipY}}, Paint{d.wing, 5, 3, 2, 2});
  if (d.twinTail) s.PairPoly({{c - 3, 2}, {c - 1.5, 2}, {c - 1.5, d.h * 0.22}, {c - 6, d.h * 0.18}}, Paint{d.wing, 4, 2, 2, 0});
  else s.PairPoly({{c - 1.5, 1.5}, {c - 1.5, d.h * 0.2}, {c - 7, d.h * 0.12}, {c - 6, 2}}, Paint{d.body, 4, 2, 2, 0});
  s.SymPoly({{c, d.h - 1.2}, {c - 2.6, d.h * 0.7}, {c - 2.8, d.h * 0.12}, {c - 1.4, 1}, {c, 1}}, Paint{d.body, 6, 3, 3, 3});
  s.Ball(c, d.h * 0.62, 1.5, d.h * 0.1, d.canopy, 3, 11);
  s.Poly({{c - 1.6, 1}, {c + 1.6, 1}, {c, 0}}, Paint{RampFire, 10, 2, 2, 0});
  Light(s, d.span + 1.2, tipY + d.h * 0.06, d.light);
  Light(s, d.w - d.span - 1.2, tipY + d.h * 0.06, d.light);
  return s.Finish();
}

// A rotorcraft: a body, a tail boom up the picture and the blurred disc of
// its rotor.
Canvas Rotor(int k, int size, RampId body, RampId accent) {
  Shape s(size, size + 6, k);
  const double c = size / 2.0;
  s.Rect(c - 1.2, 1, 2.4, size * 0.45, Paint{body, 4, 1, 1, 0});
  s.Rect(c - 5, 2, 10, 2.2, Paint{accent, 5, 1, 1, 0});
  s.Ball(c, size * 0.62, size * 0.2, size * 0.3, body, 2, 10);
  s.Ball(c, size * 0.74, size * 0.1, size * 0.12, RampTeal, 3, 11);
  Canvas pic = s.Finish();
  // The rotor disc: a ring of dithered shades over the body.
  const double cx = c * k, cy = size * 0.6 * k, r = size * 0.48 * k;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      double dd = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      double a = std::atan2(y - cy, x - cx);
      bool blade = std::fabs(std::sin(2 * a)) < 0.08 && dd < r;
      if (blade) pic.Set(x, y, Shade(RampGrey, 9));
      else if (dd < r && dd > r - 1.5) pic.Set(x, y, Shade(RampGrey, 5));
    }
  return pic;
}

// A ground or sea vehicle: a hull (tracks, wheels or a pointed bow) and a
// turret with its gun pointing down.
enum HullKind { HullTracks, HullWheels, HullBoat };
Canvas Vehicle(int k, int w, int h, HullKind kind, RampId hull, RampId turret) {
  Shape s(w, h, k);
  const double c = w / 2.0;
  if (kind == HullBoat) {
    s.SymPoly({{c, h - 0.5}, {2, h * 0.72}, {1.5, 1.5}, {c, 1.5}}, Paint{hull, 5, 3, 3, 2});
    s.SymPoly({{c, h * 0.78}, {4.5, h * 0.62}, {4.5, 4}, {c, 4}}, Paint{hull, 8, 2, 2, 1});
    s.Rect(c - 4, h * 0.25, 8, h * 0.2, Paint{RampGrey, 7, 2, 2, 0});
  } else {
    const RampId track = RampGrey;
    s.Rect(1.5, 2, 5, h - 4, Paint{track, 3, 2, 1, 0});
    s.Rect(w - 6.5, 2, 5, h - 4, Paint{track, 3, 2, 1, 0});
    if (kind == HullTracks) {
      for (int i = 0; i * 2 + 3 < h - 3; ++i) {
        s.Rect(2, 3 + i * 2, 4, 0.9, Paint{track, 1, 0, 0, 0});
        s.Rect(w - 6, 3 + i * 2, 4, 0.9, Paint{track, 1, 0, 0, 0});
      }
    } else {
      for (double wy : {h * 0.2, h * 0.5, h * 0.8}) {
        s.Ball(4, wy, 2.6, 3, RampGrey, 1, 5);
        s.Ball(w - 4, wy, 2.6, 3, RampGrey, 1, 5);
      }
    }
    s.Rect(5, 4, w - 10, h - 8, Paint{hull, 6, 3, 3, 2});
  }
  s.Rect(c - 1.2, h * 0.5, 2.4, h * 0.48, Paint{RampHull, 5, 1, 1, 0});
  s.Ball(c, h * 0.45, w * 0.2, w * 0.2, turret, 2, 9);
  s.Ball(c, h * 0.45, w * 0.07, w * 0.07, RampHull, 2, 9);
  return s.Finish();
}

// A fixed gun on its base: a polygon of `sides`, `barrels` guns down.
Canvas Emplacement(int k, int size, int sides, int barrels, RampId base, RampId dome) {
  Shape s(size, size, k);
  const double c = size / 2.0;
  std::vector<Point> poly;
  for (int i = 0; i < sides; ++i) {
    double a = kPi / sides + i * 2 * kPi / sides;
    poly.push_back({c + (c - 1.5) * std::cos(a), c + (c - 1.5) * std::sin(a)});
  }
  s.Poly(poly, Paint{base, 5, 3, 3, 2});
  s.Ball(c, c, c * 0.6, c * 0.6, base, 1, 4);
  for (int b = 0; b < barrels; ++b) {
    double x = c - (barrels - 1) * 2.6 + b * 5.2;
    s.Rect(x - 1.2, c + 1, 2.4, c - 2, Paint{RampGrey, 5, 1, 1, 0});
  }
  s.Ball(c, c - 1, c * 0.45, c * 0.45, dome, 2, 10);
  Light(s, c, c - 2.5, RampRed, 1.5);
  return s.Finish();
}

// A large craft: a wide hull with side pods, armour bands and a bay (for
// the carriers) or a gun ridge (for the heavy escorts and bombers).
Canvas Heavy(int k, int w, int h, RampId hull, RampId accent, bool bay) {
  Shape s(w, h, k);
  const double c = w / 2.0;
  s.PairPoly({{c - 4, h * 0.2}, {c - 4, h * 0.78}, {2, h * 0.66}, {1.5, h * 0.35}, {c * 0.35, h * 0.24}}, Paint{hull, 5, 3, 2, 3});
  s.PairPoly({{1.5, h * 0.35}, {c * 0.25, h * 0.36}, {c * 0.25, h * 0.64}, {2, h * 0.66}}, Paint{accent, 5, 2, 2, 0});
  s.SymPoly({{c, h - 1.0}, {c - w * 0.16, h * 0.82}, {c - w * 0.17, h * 0.15}, {c - w * 0.08, 1.5}, {c, 1.5}}, Paint{hull, 7, 3, 3, 4});
  for (int i = 0; i < 4; ++i) s.Rect(c - w * 0.1, h * (0.25 + i * 0.12), w * 0.2, h * 0.05, Paint{RampGrey, 3, 1, 1, 0});
  if (bay) {
    s.Ball(c, h * 0.62, w * 0.13, h * 0.12, RampNavy, 1, 6);
    s.Ball(c, h * 0.63, w * 0.06, h * 0.05, accent, 4, 9);
  } else {
    s.Ball(c, h * 0.8, w * 0.06, h * 0.08, accent, 3, 11);
    s.Ball(w * 0.22, h * 0.5, w * 0.06, w * 0.06, RampHull, 2, 10);
    s.Ball(w * 0.78, h * 0.5, w * 0.06, w * 0.06, RampHull, 2, 10);
  }
  Light(s, 4, h * 0.5);
  Light(s, w - 4, h * 0.5);
  return s.Finish();
}

// A missile launcher: a pad with rockets in rows.
Canvas Launcher(int k, int size, RampId pad, RampId rockets, int rows) {
  Shape s(size, size, k);
  s.Rect(1.5, 1.5, size - 3, size - 3, Paint{pad, 4, 3, 3, 2});
  s.Rect(5, 5, size - 10, size - 10, Paint{RampConcrete, 3, 2, 2, 1});
  const int cols = 3;
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) {
      double x = 8 + i * (size - 16) / (cols - 1.0), y = 9 + j * (size - 18) / std::max(1.0, rows - 1.0);
      s.Ball(x, y, 2.4, 3.4, rockets, 3, 11);
      s.Ball(x, y + 2, 1, 1.2, RampRed, 5, 13);
    }
  return s.Finish();
}

// Cuts round wells of radius r into a boss at its turret places, rimmed.
void Wells(Canvas& c, const std::vector<Point>& centres, double r) {
  for (const Point& w : centres)
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        double d = std::hypot(x + 0.5 - w.x, y + 0.5 - w.y);
        if (d <= r) c.Set(x, y, IndexTransparent);
        else if (d <= r + 1.5 && c.Get(x, y)) c.Set(x, y, OutlineColour());
      }
}

// Stage 2's boss: the sand crawler, a tracked landship 192 x 144 with two
// turret wells on its flanks.
Canvas SandCrawler(int k) {
  Shape s(192, 144, k);
  s.Rect(4, 6, 30, 132, Paint{RampGrey, 3, 2, 1, 0});
  s.Rect(158, 6, 30, 132, Paint{RampGrey, 3, 2, 1, 0});
  for (int i = 0; i < 32; ++i) {
    s.Rect(5, 8 + i * 4, 28, 1.5, Paint{RampGrey, 1, 0, 0, 0});
    s.Rect(159, 8 + i * 4, 28, 1.5, Paint{RampGrey, 1, 0, 0, 0});
  }
  s.SymPoly({{96, 142}, {40, 128}, {28, 100}, {28, 20}, {44, 4}, {96, 4}}, Paint{RampOrange, 4, 3, 3, 3});
  s.SymPoly({{96, 120}, {56, 110}, {48, 80}, {50, 24}, {62, 14}, {96, 14}}, Paint{RampEarth, 6, 2, 2, 3});
  for (int i = 0; i < 5; ++i) s.Rect(70, 24 + i * 14, 52, 5, Paint{RampHull, 4, 1, 1, 0});
  s.Ball(96, 96, 18, 16, RampHull, 2, 10);
  s.Rect(93, 100, 6, 40, Paint{RampGrey, 6, 1, 1, 0});
  s.Ball(96, 96, 7, 7, RampTeal, 3, 11);
  s.Ball(96, 30, 9, 6, RampTeal, 2, 10);
  Light(s, 36, 124, RampRed, 2);
  Light(s, 156, 124, RampRed, 2);
  Canvas c = s.Finish();
  Wells(c, {{38.0 * k, 72.0 * k}, {154.0 * k, 72.0 * k}}, 11.5 * k);
  return c;
}

// Stage 3's boss: the battleship, 170 x 200, its guns in two wells forward.
Canvas Battleship(int k) {
  Shape s(170, 200, k);
  s.SymPoly({{85, 199}, {30, 170}, {12, 120}, {10, 40}, {30, 6}, {85, 2}}, Paint{RampSteel, 4, 3, 3, 3});
  s.SymPoly({{85, 186}, {40, 160}, {26, 118}, {26, 44}, {42, 16}, {85, 12}}, Paint{RampSteel, 7, 2, 2, 2});
  s.SymPoly({{85, 130}, {62, 120}, {58, 60}, {66, 40}, {85, 36}}, Paint{RampGrey, 7, 3, 3, 3});
  for (int i = 0; i < 4; ++i) s.Rect(68, 48 + i * 18, 34, 6, Paint{RampGrey, 3, 1, 1, 0});
  s.Ball(85, 34, 10, 8, RampHull, 2, 9);
  s.Rect(82, 36, 6, 22, Paint{RampGrey, 5, 1, 1, 0});
  s.Ball(85, 150, 12, 10, RampHull, 2, 10);
  s.Rect(80, 152, 3, 34, Paint{RampGrey, 6, 1, 1, 0});
  s.Rect(87, 152, 3, 34, Paint{RampGrey, 6, 1, 1, 0});
  s.Ball(85, 92, 6, 10, RampBlue, 4, 12);
  Light(s, 20, 100, RampRed, 2);
  Light(s, 150, 100, RampRed, 2);
  Canvas c = s.Finish();
  Wells(c, {{44.0 * k, 118.0 * k}, {126.0 * k, 118.0 * k}}, 11.5 * k);
  return c;
}

// Stage 4's boss: the citadel engine, a flying fortress 200 x 150 with
// turret wells under its wings.
Canvas Citadel(int k) {
  Shape s(200, 150, k);
  s.PairPoly({{80, 30}, {80, 110}, {4, 96}, {2, 60}, {20, 40}}, Paint{RampPurple, 3, 3, 2, 3});
  s.PairPoly({{2, 60}, {16, 60}, {16, 94}, {4, 96}}, Paint{RampGold, 4, 2, 2, 1});
  for (int i = 0; i < 4; ++i) s.PairPoly({{30 + i * 12.0, 48}, {38 + i * 12.0, 46}, {38 + i * 12.0, 100}, {30 + i * 12.0, 98}}, Paint{RampNavy, 5, 1, 1, 1});
  s.SymPoly({{100, 148}, {78, 128}, {66, 60}, {74, 12}, {88, 2}, {100, 2}}, Paint{RampGrey, 4, 3, 3, 4});
  s.SymPoly({{100, 128}, {86, 116}, {80, 60}, {86, 22}, {100, 18}}, Paint{RampPurple, 5, 2, 2, 3});
  s.Ball(100, 92, 14, 14, RampNavy, 1, 6);
  s.Ball(100, 92, 7, 7, RampRed, 4, 13);
  s.Ball(100, 40, 8, 12, RampGold, 3, 11);
  for (double x : {24.0, 176.0}) Light(s, x, 78, RampGold, 2);
  Canvas c = s.Finish();
  Wells(c, {{44.0 * k, 78.0 * k}, {156.0 * k, 78.0 * k}}, 11.5 * k);
  return c;
}

// The turret that rides in a boss's well; the picture reaches down to the
// boss's bottom edge below the well, so that both enter from the same row.
Canvas BossTurret(int k, int height, RampId base, RampId dome) {
  Shape s(28, height, k);
  std::vector<Point> oct;
  for (int i = 0; i < 8; ++i) {
    double a = kPi / 8 + i * kPi / 4;
    oct.push_back({14 + 12.5 * std::cos(a), 14 + 12.5 * std::sin(a)});
  }
  s.Poly(oct, Paint{base, 4, 3, 3, 2});
  s.Rect(10.2, 15, 2.4, 12, Paint{RampGrey, 6, 1, 1, 0});
  s.Rect(15.4, 15, 2.4, 12, Paint{RampGrey, 6, 1, 1, 0});
  s.Ball(14, 13, 7.5, 7.5, base, 2, 10);
  s.Ball(14, 11, 2.6, 2, dome, 3, 11);
  return s.Finish();
}

Canvas Stage2(int index, int k) {
  switch (index) {
    case 0: return Jet({22, 24, 0.8, 2, RampHull, RampTeal, RampGold, RampRed, false}, k);
    case 1: return Jet({30, 26, 0.2, 1.5, RampEarth, RampOrange, RampTeal, RampRed, true}, k);
    case 2: return Rotor(k, 30, RampHull, RampOrange);
    case 4: return Vehicle(k, 26, 34, HullWheels, RampOrange, RampEarth);
    case 5: return Emplacement(k, 32, 6, 1, RampEarth, RampTeal);
    case 8: return Heavy(k, 50, 40, RampEarth, RampTeal, false);
    case 9: return Heavy(k, 58, 54, RampHull, RampOrange, false);
    case 10: return Heavy(k, 54, 50, RampOrange, RampTeal, true);
    case 12: return Launcher(k, 36, RampEarth, RampGrey, 2);
    case 13: return Heavy(k, 48, 48, RampTeal, RampGold, true);
    case 15: return SandCrawler(k);
    default: return BossTurret(k, 86, RampEarth, RampTeal);
  }
}

Canvas Stage3(int index, int k) {
  switch (index) {
    case 0: return Jet({24, 26, 1.0, 2.5, RampSteel, RampBlue, RampIce, RampRed, false}, k);
    case 1: return Jet({30, 30, 0.5, 1.5, RampGrey, RampSteel, RampTeal, RampGold, true}, k);
    case 2: return Rotor(k, 32, RampSteel, RampBlue);
    case 4: return Vehicle(k, 26, 44, HullBoat, RampSteel, RampGrey);
    case 5: return Emplacement(k, 34, 4, 2, RampConcrete, RampBlue);
    case 8: return Heavy(k, 56, 42, RampSteel, RampBlue, false);
    case 9: return Vehicle(k, 40, 70, HullBoat, RampGrey, RampSteel);
    case 10: return Heavy(k, 60, 52, RampGrey, RampTeal, true);
    case 12: return Launcher(k, 38, RampSteel, RampIce, 3);
    case 13: return Heavy(k, 50, 50, RampBlue, RampIce, true);
    case 15: return Battleship(k);
    default: return BossTurret(k, 96, RampSteel, RampBlue);
  }
}

Canvas Stage4(int index, int k) {
  switch (index) {
    case 0: return Jet({24, 24, 0.6, 1.5, RampNavy, RampPurple, RampGold, RampGold, false}, k);
    case 1: return Jet({32, 28, 1.0, 2, RampGrey, RampPurple, RampRed, RampGold, true}, k);
    case 2: return Rotor(k, 30, RampPurple, RampGold);
    case 4: return Vehicle(k, 28, 34, HullTracks, RampPurple, RampGrey);
    case 5: return Emplacement(k, 34, 8, 3, RampGrey, RampPurple);
    case 8: return Heavy(k, 54, 40, RampNavy, RampGold, false);
    case 9: return Heavy(k, 60, 58, RampPurple, RampRed, false);
    case 10: return Heavy(k, 56, 52, RampGrey, RampPurple, true);
    case 12: return Launcher(k, 36, RampGrey, RampPurple, 3);
    case 13: return Heavy(k, 52, 52, RampPurple, RampGold, true);
    case 15: return Citadel(k);
    default: return BossTurret(k, 86, RampGrey, RampGold);
  }
}

std::string CampaignEnemyName(int stage, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "ENEMY%d%02d.PIC", stage, index + 1);
  return name;
}

}  // namespace

Canvas DrawCampaignEnemy(int stage, int index, int scale) {
  if (SharedSlot(index)) return Canvas();
  if (stage == 2) return Stage2(index, scale);
  if (stage == 3) return Stage3(index, scale);
  return Stage4(index, scale);
}

void MakeCampaignEnemies(std::vector<NamedPicture>& out) {
  for (int stage = 2; stage <= 4; ++stage)
    for (int i = 0; i < StageEnemyPictures; ++i)
      if (!SharedSlot(i)) out.push_back({CampaignEnemyName(stage, i), DrawCampaignEnemy(stage, i, 1)});
}
