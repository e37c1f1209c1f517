// Explosions, the bomb, the item boxes and their six items, the coin and the
// players' shots.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets.h"
#include "shape.h"

namespace {

const double kPi = 3.14159265358979;

// Smooth periodic noise around a circle, the same either side of the
// vertical and the horizontal axis (only cosines of even multiples of the
// angle): the game draws the ship's and the bomb's blasts as one quarter
// mirrored four ways, and such noise meets its mirror images without a seam.
struct RingNoise {
  double amp[4];
  explicit RingNoise(Rng& rng) {
    for (double& a : amp) a = rng.Range(-1, 1);
  }
  double At(double a) const {
    return 0.5 * amp[0] * std::cos(4 * a) + 0.35 * amp[1] * std::cos(6 * a) + 0.25 * amp[2] * std::cos(10 * a) +
           0.15 * amp[3] * std::cos(14 * a);
  }
};

}  // namespace

namespace {

// The last two frames: the fireball has burst into a ring of smoke puffs,
// lit from the top left and glowing from below where fire still burns in
// them, with embers flung clear; in the last frame the puffs thin into
// wisps and only a few embers still glow.
Canvas DrawDyingBlast(int diameter, int frame, std::uint32_t seed) {
  Canvas c(diameter, diameter);
  Rng rng(seed * 104729u + 7u);
  const double cx = diameter / 2.0, cy = diameter / 2.0;
  const double rim = diameter / 2.0 * 0.92;
  const bool last = frame >= 4;
  struct Puff {
    double x, y, r, heat;
  };
  std::vector<Puff> puffs;
  const int ring = 8 + diameter / 16;
  for (int i = 0; i < ring; ++i) {
    double a = 2 * kPi * i / ring + rng.Range(-0.25, 0.25);
    double d = rim * rng.Range(0.45, 0.66) * (last ? 1.12 : 1.0);
    double r = rim * rng.Range(0.25, 0.34) * (last ? 0.85 : 1.0);
    puffs.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d, r, rng.Unit()});
  }
  for (int i = 0; i < 3; ++i) {  // a few hot puffs still near the centre
    double a = rng.Range(0, 2 * kPi), d = rim * rng.Range(0.1, 0.3);
    puffs.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d, rim * rng.Range(0.16, 0.22) * (last ? 0.7 : 1.0), 0.8 + 0.2 * rng.Unit()});
  }
  RingNoise edge(rng);
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      double px = x + 0.5, py = y + 0.5;
      // The puff this pixel lies deepest in, and how deep (0 edge, 1 centre).
      const Puff* in = nullptr;
      double depth = 0;
      for (const Puff& p : puffs) {
        double dx = px - p.x, dy = py - p.y;
        double r = p.r * (1.0 + 0.18 * edge.At(std::atan2(dy, dx) + p.heat * 6));
        double q = 1.0 - std::sqrt(dx * dx + dy * dy) / r;
        if (q > depth) {
          depth = q;
          in = &p;
        }
      }
      if (!in) continue;
      double dth = Dither(x, y);
      if (last && depth < 0.45 && dth > depth * 2.2) continue;  // wisps fray at their edges
      double lx = depth * 2 - 1;  // puffs glow at their hearts and darken to their rims
      double toCentre = -((px - in->x) * (in->x - cx) + (py - in->y) * (in->y - cy)) /
                        (in->r * std::max(1.0, std::hypot(in->x - cx, in->y - cy)));
      double fire = in->heat * (last ? 0.35 : 1.0) + depth * 0.6 - 0.55;
      if (fire > 0.2 && depth > 0.3) {
        int s = static_cast<int>(std::floor(2 + (fire - 0.2) * 14 + dth));
        c.Set(x, y, Shade(RampFire, std::min(s, last ? 8 : 12)));
      } else if (toCentre > 0.25 && in->heat > 0.3) {
        // The side facing the blast glows a dull red.
        int s = static_cast<int>(std::floor(toCentre * 2 + in->heat * 1.5 + dth));
        c.Set(x, y, last ? Shade(RampEarth, 1 + s) : Shade(RampFire, s));
      } else {
        int s = static_cast<int>(std::floor((last ? 3 : 2.5) + lx * 2.2 + depth * 2 + dth));
        c.Set(x, y, Shade(RampGrey, std::max(1, std::min(s, 8))));
      }
    }
  if (!last) Outline(c, Shade(RampGrey, 0));
  // Embers: short bright streaks flying outwards.
  Rng sparks(seed * 31u + 17u + static_cast<std::uint32_t>(frame));
  int count = last ? 8 + diameter / 12 : 12 + diameter / 8;
  for (int i = 0; i < count; ++i) {
    double a = sparks.Range(0, 2 * kPi);
    double d = rim * (last ? sparks.Range(0.8, 1.05) : sparks.Range(0.65, 0.98));
    double ux = std::cos(a), uy = std::sin(a);
    int len = diameter >= 64 ? 3 : 2;
    for (int k = 0; k < len; ++k) {
      int ex = static_cast<int>(cx + ux * (d - k)), ey = static_cast<int>(cy + uy * (d - k));
      int s = (last ? 11 : 14) - k * 3;
      c.Set(ex, ey, Shade(RampFire, s));
    }
  }
  return c;
}

}  // namespace

Canvas DrawExplosion(int diameter, int frame, std::uint32_t seed, bool quarter) {
  // A whole blast ends in a ring of smoke puffs; the quarter blast (mirrored
  // four ways by the game) burns out as one cloud whose every part meets its
  // mirror images smoothly.
  if (frame >= 3 && !quarter) return DrawDyingBlast(diameter, frame, seed);
  Rng rng(seed * 7919u + 13u);
  RingNoise edge(rng), inner(rng);
  // Growth, heat and smoke over the five frames.
  const double grow[5] = {0.34, 0.62, 0.84, 0.96, 1.0};
  const double heat[5] = {1.0, 0.95, 0.75, 0.45, 0.2};
  const double smoke[5] = {0.0, 0.05, 0.25, 0.55, 0.85};
  const double full = diameter;
  Canvas c(diameter, diameter);
  double cx = full / 2, cy = full / 2;
  double radius = full / 2 * grow[frame] * 0.92;
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double d = std::sqrt(dx * dx + dy * dy);
      double a = std::atan2(dy, dx);
      double r = radius * (1.0 + 0.14 * edge.At(a));
      if (d > r) continue;
      double t = d / r;  // 0 centre, 1 rim
      double turb = 0.18 * inner.At(a) * std::sin(d * 0.35) + 0.12 * edge.At(a) * std::cos(d * 0.2);
      double hot = heat[frame] * (1.15 - t * 0.9) + turb;
      // Later frames burn out from the inside and leave a smoky ring.
      double sm = smoke[frame] * (0.6 + 0.8 * t) + turb * 0.5;
      double dth = Dither(x, y);
      if (frame >= 3 && t < smoke[frame] * 0.55 + turb) continue;  // holes in the dying cloud
      if (sm > hot) {
        // Smoke: dark greys, lighter towards the top-left where the light is.
        int s = static_cast<int>(std::floor(1 + (1.0 - t) * 2.5 + turb * 5 + dth));
        c.Set(x, y, Shade(RampGrey, s < 1 ? 1 : s > 6 ? 6 : s));
      } else {
        int s = static_cast<int>(std::floor(hot * 15 + dth));
        c.Set(x, y, Shade(RampFire, s));
      }
    }
  // Sparks flung out past the rim.
  Rng sparks(seed * 31u + 5u);
  int count = frame == 0 ? 4 : 10;
  for (int i = 0; i < count; ++i) {
    double a = sparks.Range(0, 2 * kPi);
    double d = radius * sparks.Range(0.9, 1.25);
    int sx = static_cast<int>(cx + std::cos(a) * d), sy = static_cast<int>(cy + std::sin(a) * d);
    if (frame < 4) c.Set(sx, sy, Shade(RampFire, 14 - frame * 2));
  }
  Outline(c, Shade(RampFire, 0));
  if (!quarter) return c;
  Canvas q(diameter / 2, diameter / 2);
  q.Blit(c, 0, 0, false);
  return q;
}

namespace {

Canvas DrawBomb() {
  Shape s(16, 24, 1);
  // Tail fins (the bomb falls nose first, down the screen).
  s.PairPoly({{3, 1}, {7, 4}, {7, 8}, {3, 6}}, Paint{RampHull, 5, 2, 2, 0});
  s.Rect(7, 1, 2, 7, Paint{RampHull, 6, 1, 1, 0});
  s.Ball(8, 14, 5.6, 8.6, RampHull, 1, 10);
  // Warning band and nose.
  s.Rect(3, 10, 10, 2.2, Paint{RampGold, 8, 2, 2, 0});
  s.Ball(8, 19.5, 3, 3, RampRed, 3, 12);
  return s.Finish();
}

Canvas DrawBox() {
  Canvas c(24, 24);
  Mask m(24, 24);
  m.AddRect(1, 1, 22, 22);
  PaintMask(c, m, Paint{RampEarth, 7, 3, 3, 2});
  // Hazard corners and a question mark plate.
  for (int i = 0; i < 6; ++i) {
    std::uint8_t col = ((i / 2) & 1) ? Shade(RampGrey, 2) : Shade(RampGold, 9);
    c.Set(2 + i, 2, col);
    c.Set(2, 2 + i, col);
    c.Set(21 - i, 21, col);
    c.Set(21, 21 - i, col);
  }
  Mask plate(24, 24);
  plate.AddRect(6, 5, 12, 14);
  PaintMask(c, plate, Paint{RampConcrete, 3, 1, 1, 0});
  DrawText(c, 10, 8, "?", Shade(RampGold, 11));
  DrawText(c, 9, 7, "?", Shade(RampGold, 11));
  Outline(c, OutlineColour());
  return c;
}

// An item: a shaded orb in its own colour with a white mark.
Canvas DrawItem(int number) {
  // Cool and gold colours only: hot reds, magentas and oranges are the
  // enemies' shots.
  const RampId ramps[6] = {RampGrass, RampSteel, RampGold, RampPurple, RampBlue, RampTeal};
  Canvas c(24, 24);
  ShadedBall(c, 12, 12, 10.5, 10.5, ramps[number], 2, RampSize(ramps[number]) - 1);
  std::uint8_t mark = IndexWhite;
  std::uint8_t edge = Shade(ramps[number], 1);
  Canvas glyph(24, 24);
  switch (number) {
    case 0:  // energy: a cross
      glyph.FillRect(10, 5, 4, 14, mark);
      glyph.FillRect(5, 10, 14, 4, mark);
      break;
    case 1: {  // bomb: a small bomb with a lit fuse
      Mask b(24, 24);
      b.AddEllipse(11, 14, 5, 5);
      FillMask(glyph, b, Shade(RampGrey, 2));
      glyph.Set(9, 12, Shade(RampGrey, 8));
      glyph.FillRect(14, 7, 2, 3, mark);
      glyph.Set(16, 6, Shade(RampGold, 11));
      glyph.Set(17, 5, Shade(RampFire, 14));
      break;
    }
    case 2: {  // points: a star
      std::vector<Point> star;
      for (int i = 0; i < 10; ++i) {
        double a = -kPi / 2 + i * kPi / 5;
        double r = (i % 2) ? 3.4 : 8.2;
        star.push_back({12 + r * std::cos(a), 12.6 + r * std::sin(a)});
      }
      Mask m(24, 24);
      m.AddPolygon(star);
      FillMask(glyph, m, mark);
      break;
    }
    case 3:  // side missiles: arrows to both sides
      DrawText(glyph, 4, 9, "<", mark);
      DrawText(glyph, 15, 9, ">", mark);
      glyph.FillRect(7, 11, 10, 3, mark);
      break;
    case 4:  // normal-shot power: P
      DrawText(glyph, 7, 5, "P", mark, 2);
      break;
    case 5:  // guided-shot power: G
      DrawText(glyph, 7, 5, "G", mark, 2);
      break;
  }
  Outline(glyph, edge);
  c.Blit(glyph, 0, 0);
  Outline(c, OutlineColour());
  return c;
}

Canvas DrawCoin() {
  Canvas c(14, 14);
  ShadedBall(c, 7, 7, 6, 6, RampGold, 4, 11);
  Mask ring(14, 14);
  ring.AddEllipse(7, 7, 4, 4);
  Mask hole(14, 14);
  hole.AddEllipse(7, 7, 3, 3);
  ring.Subtract(hole);
  FillMask(c, ring, Shade(RampGold, 4));
  c.FillRect(6, 5, 2, 4, Shade(RampGold, 10));
  Outline(c, OutlineColour());
  return c;
}

// A glowing bolt: a ramp core in a capsule.
Canvas DrawBolt(int w, int h, RampId ramp) {
  Canvas c(w, h);
  ShadedBall(c, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, ramp, 3, RampSize(ramp) + 2);
  Outline(c, Shade(ramp, 1));
  return c;
}

Canvas DrawSideMissile() {
  Shape s(16, 7, 1);
  s.Poly({{12, 3.5}, {15.6, 1.2}, {15.6, 5.8}}, Paint{RampTeal, 10, 3, 3, 0});  // ion exhaust
  s.Poly({{1, 3.5}, {4, 1.5}, {12, 1.5}, {12, 5.5}, {4, 5.5}}, Paint{RampGrey, 10, 3, 3, 2});
  s.Poly({{9, 1.5}, {12, 0.3}, {12, 1.6}}, Paint{RampBlue, 8, 1, 1, 0});
  s.Poly({{9, 5.5}, {12, 6.7}, {12, 5.4}}, Paint{RampBlue, 8, 1, 1, 0});
  s.Poly({{1, 3.5}, {4, 1.5}, {4, 5.5}}, Paint{RampBlue, 9, 2, 2, 0});
  return s.Finish();
}

}  // namespace

void MakeEffects(std::vector<NamedPicture>& out) {
  // The ship's and the bomb's blast: quarters of a blast 280 pixels across,
  // over half the playfield's width.
  for (int f = 0; f < 5; ++f)
    out.push_back({"BIGBLOW" + std::to_string(f + 1) + ".PIC", DrawExplosion(280, f, 1, true)});
  out.push_back({"BOMB.PIC", DrawBomb()});
  for (int i = 0; i < 6; ++i) out.push_back({"ITEM" + std::to_string(i + 1) + ".PIC", DrawItem(i)});
  out.push_back({"BOX.PIC", DrawBox()});
  out.push_back({"COIN.PIC", DrawCoin()});
  out.push_back({"BULLET01.PIC", DrawBolt(6, 14, RampIce)});
  out.push_back({"BULLET02.PIC", DrawBolt(8, 16, RampLime)});
  out.push_back({"BULLET03.PIC", DrawBolt(9, 9, RampLime)});
  out.push_back({"BULLET04.PIC", DrawSideMissile()});
  out.push_back({"BULLET05.PIC", DrawBolt(10, 18, RampTeal)});
  out.push_back({"BULLET06.PIC", DrawBolt(12, 12, RampGold)});
}
