// The first stage's enemies, all facing down the screen towards the players.
// Pictures 3, 6, 7, 11 and 14 are the escort, the chaser, the diver, the drone
// and the gunship that other enemies launch; 15 is the stage's dreadnought and
// 16 the turrets that ride on it.
#include <cmath>
#include <cstdio>

#include "assets.h"
#include "shape.h"

namespace {

// Paints the first stage's enemy pictures from code and gives them their file names. MakeEnemies
// walks the picture numbers, DrawEnemy picks the painter for each, and the painter lays shapes on
// a Shape of its own and returns what Finish gives. Inside a painter the order of calls matters,
// because later shapes cover earlier ones. Outlines given to PairPoly and SymPoly stay on or left
// of the centre line, so a change of width means moving their points. Dreadnought and Turret must
// change together, as the turret's height is measured from the wells in the wings.
const double kPi = 3.14159265358979;

// A red running light.
void Light(Shape& s, double x, double y, double r = 1.3) { s.Ball(x, y, r, r, RampRed, 6, 13); }

Canvas Dart(int k) {  // light fighter
  Shape s(24, 24, k);
  // The wings run in to x = 11 while the hull painted next starts at 9.5, so the overlap leaves no
  // gap at the joint.
  s.PairPoly({{11, 4}, {11, 15}, {2, 11}, {1.5, 6}}, Paint{RampRed, 5, 3, 2, 2});
  s.SymPoly({{12, 22.5}, {9.5, 14}, {9.5, 3}, {10.5, 1.2}, {12, 1.2}}, Paint{RampHull, 6, 3, 3, 3});
  s.Ball(12, 13, 1.6, 2.6, RampGold, 3, 11);
  s.Poly({{10, 1}, {14, 1}, {12, 0}}, Paint{RampFire, 10, 2, 2, 0});
  return s.Finish();
}

Canvas Wasp(int k) {  // forward-swept wings, purple
  Shape s(28, 26, k);
  s.PairPoly({{12, 8}, {12, 13}, {2, 21}, {1.5, 17}, {5, 12}}, Paint{RampPurple, 6, 3, 2, 2});
  s.PairPoly({{10.5, 2}, {12.5, 2}, {12.5, 7}, {7, 4}}, Paint{RampHull, 5, 2, 2, 0});
  s.SymPoly({{14, 24.5}, {11.5, 18}, {11, 7}, {12, 1.5}, {14, 1.5}}, Paint{RampHull, 7, 3, 3, 3});
  s.Ball(14, 15, 2, 3, RampLime, 2, 7);
  Light(s, 3, 18.5);
  Light(s, 25, 18.5);
  return s.Finish();
}

Canvas Saucer(int k) {
  Shape s(30, 30, k);
  s.Ball(15, 16, 13.5, 11, RampConcrete, 1, 9);
  s.Ball(15, 16, 9, 7, RampHull, 2, 9);
  s.Ball(15, 14, 5, 4.5, RampTeal, 3, 11);
  // Six studs, 60 degrees apart, on an ellipse between the inner disc (9 x 7) and the rim (13.5 x
  // 11). The 0.3 radians turn the ring so that no stud lies level with the centre: the first lands
  // near (25.8, 18.7).
  for (int i = 0; i < 6; ++i) {
    double a = i * kPi / 3 + 0.3;
    s.Ball(15 + 11.3 * std::cos(a), 16 + 9 * std::sin(a), 1.2, 1.2, RampGold, 7, 11);
  }
  return s.Finish();
}

Canvas Escort(int k) {  // small wingman launched by the dreadnought
  Shape s(20, 20, k);
  s.SymPoly({{10, 18.5}, {1.5, 6}, {2.5, 3}, {7, 5}, {8.5, 1.5}, {10, 1.5}}, Paint{RampRed, 6, 3, 3, 3});
  s.SymPoly({{10, 14}, {8, 7}, {10, 4}}, Paint{RampHull, 8, 2, 2, 2});
  s.Ball(10, 9, 1.3, 2, RampIce, 2, 7);
  return s.Finish();
}

Canvas Tank(int k) {  // ground: tracks, hull, turret, gun pointing down
  Shape s(28, 32, k);
  s.Rect(2, 3, 6, 26, Paint{RampGrey, 3, 2, 1, 0});
  s.Rect(20, 3, 6, 26, Paint{RampGrey, 3, 2, 1, 0});
  // Track links every 2 units, each 0.9 high, so the track colour shows between them. The last one
  // runs from 28 to 28.9, just inside the track's end at 29.
  for (int i = 0; i < 13; ++i) {
    s.Rect(2.5, 4 + i * 2, 5, 0.9, Paint{RampGrey, 1, 0, 0, 0});
    s.Rect(20.5, 4 + i * 2, 5, 0.9, Paint{RampGrey, 1, 0, 0, 0});
  }
  s.Rect(6, 5, 16, 22, Paint{RampForest, 6, 3, 3, 2});
  // The barrel starts at y = 16, under the turret painted next. The turret reaches down to 21, so
  // the barrel seems to come out from beneath it.
  s.Rect(13, 16, 2.4, 14.5, Paint{RampHull, 5, 1, 1, 0});
  s.Ball(14, 15, 6, 6, RampForest, 2, 9);
  s.Ball(14, 15, 2.2, 2.2, RampHull, 2, 9);
  return s.Finish();
}

Canvas Bunker(int k) {  // ground turret on a concrete pad
  Shape s(32, 32, k);
  std::vector<Point> oct;
  // Starting at 22.5 degrees puts flat sides, not corners, at the top, bottom, left and right.
  // With radius 14.5 the flats lie 13.4 from the centre, from 2.6 to 29.4 in the 32-unit picture.
  for (int i = 0; i < 8; ++i) {
    double a = kPi / 8 + i * kPi / 4;
    oct.push_back({16 + 14.5 * std::cos(a), 16 + 14.5 * std::sin(a)});
  }
  s.Poly(oct, Paint{RampConcrete, 5, 3, 3, 2});
  s.Ball(16, 16, 9, 9, RampConcrete, 1, 4);
  // Twin barrels mirrored about x = 16. A rectangle is placed by its left edge, so the mirrored x
  // is width - x - w: 32 - 12.2 - 2.4 = 17.4.
  s.Rect(12.2, 18, 2.4, 12, Paint{RampGrey, 5, 1, 1, 0});
  s.Rect(17.4, 18, 2.4, 12, Paint{RampGrey, 5, 1, 1, 0});
  s.Ball(16, 15, 7, 7, RampHull, 2, 10);
  Light(s, 16, 13, 1.6);
  return s.Finish();
}

Canvas Chaser(int k) {  // a spiked seeker orb
  Shape s(20, 20, k);
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4;
    double c = std::cos(a), d = std::sin(a);
    // Each spike is a tip at radius 9.3 and two base corners at radius 5, moved 2.2 to either side
    // along the perpendicular (-d, c). For i = 0 that gives (19.3, 10), (15, 12.2) and (15, 7.8).
    // The base corners are about 5.5 from the centre, so the orb of radius 6 painted afterwards
    // hides them.
    s.Poly({{10 + 9.3 * c, 10 + 9.3 * d}, {10 + 5 * c - 2.2 * d, 10 + 5 * d + 2.2 * c}, {10 + 5 * c + 2.2 * d, 10 + 5 * d - 2.2 * c}},
           Paint{RampPink, 6, 2, 2, 0});
  }
  s.Ball(10, 10, 6, 6, RampPink, 2, 9);
  s.Ball(10, 11, 2.6, 2.6, RampGold, 5, 11);
  // The pupil goes on last, since the gold ball would cover it.
  s.Pixel(10, 12, OutlineColour());
  return s.Finish();
}

Canvas Diver(int k) {  // a narrow dart that drops straight down
  Shape s(22, 30, k);
  s.PairPoly({{9, 4}, {9, 14}, {1.5, 6}, {2, 2}}, Paint{RampOrange, 6, 3, 2, 2});
  s.SymPoly({{11, 28.5}, {8.5, 18}, {8.5, 3}, {10, 1}, {11, 1}}, Paint{RampHull, 7, 3, 3, 4});
  s.Ball(11, 18, 1.5, 3, RampRed, 4, 12);
  s.Poly({{9, 1}, {13, 1}, {11, 0}}, Paint{RampFire, 10, 2, 2, 0});
  return s.Finish();
}

Canvas Bomber(int k) {
  Shape s(48, 36, k);
  s.PairPoly({{21, 8}, {21, 20}, {2, 16}, {1.5, 11}}, Paint{RampHull, 6, 3, 2, 2});
  s.PairPoly({{1.5, 11}, {6, 11}, {6, 17}, {1.5, 16}}, Paint{RampRed, 6, 2, 2, 0});
  // Engine pods lie over the wings, and the flames further down start at y = 4, two units above
  // the pods' top edge at 6.
  s.Rect(11, 6, 5, 16, Paint{RampConcrete, 5, 2, 2, 3});
  s.Rect(32, 6, 5, 16, Paint{RampConcrete, 5, 2, 2, 3});
  s.SymPoly({{24, 34}, {19, 26}, {19, 4}, {21, 1.5}, {24, 1.5}}, Paint{RampHull, 7, 3, 3, 4});
  s.Ball(24, 26, 2.6, 4, RampTeal, 2, 10);
  s.Rect(12, 4, 3, 2, Paint{RampFire, 11, 1, 1, 0});
  s.Rect(33, 4, 3, 2, Paint{RampFire, 11, 1, 1, 0});
  Light(s, 4, 13.5);
  Light(s, 44, 13.5);
  return s.Finish();
}

Canvas Cruiser(int k) {  // the heavy escort that fires rows of shots
  Shape s(56, 56, k);
  s.PairPoly({{22, 10}, {22, 40}, {3, 34}, {2, 20}, {8, 14}}, Paint{RampHull, 5, 3, 2, 3});
  s.PairPoly({{2, 20}, {8, 21}, {8, 34}, {3, 34}}, Paint{RampPurple, 6, 2, 2, 0});
  s.SymPoly({{28, 54}, {21, 44}, {20, 10}, {24, 2}, {28, 2}}, Paint{RampHull, 7, 3, 3, 4});
  s.Rect(24, 14, 8, 24, Paint{RampConcrete, 6, 2, 2, 2});
  // Grilles at y = 16, 22, 28 and 34. The last ends at 37, inside the panel that ends at 38, so a
  // fifth would need a longer panel.
  for (int i = 0; i < 4; ++i) s.Rect(25, 16 + i * 6, 6, 3, Paint{RampGrey, 3, 1, 1, 0});
  s.Ball(28, 44, 3.5, 5, RampPurple, 3, 11);
  s.Ball(12, 28, 3.5, 3.5, RampHull, 2, 10);
  s.Ball(44, 28, 3.5, 3.5, RampHull, 2, 10);
  Light(s, 12, 28, 1.5);
  Light(s, 44, 28, 1.5);
  return s.Finish();
}

Canvas Carrier(int k) {  // launches chasers from an open bay
  Shape s(52, 48, k);
  s.SymPoly({{26, 46}, {12, 40}, {3, 26}, {5, 10}, {14, 2}, {26, 2}}, Paint{RampTeal, 4, 3, 3, 3});
  s.SymPoly({{26, 40}, {16, 34}, {11, 24}, {14, 10}, {26, 7}}, Paint{RampHull, 6, 3, 3, 3});
  // The dark bay goes over the hull plate, and the smaller pink ball over the bay, as a chaser
  // waiting inside.
  s.Ball(26, 30, 7, 6, RampNavy, 1, 6);
  s.Ball(26, 31, 3, 2.5, RampPink, 4, 9);
  s.Rect(23, 9, 6, 12, Paint{RampConcrete, 6, 2, 2, 0});
  Light(s, 8, 24);
  Light(s, 44, 24);
  return s.Finish();
}

Canvas Drone(int k) {  // tiny hovering drone, many of them
  Shape s(16, 16, k);
  s.PairPoly({{1.5, 5}, {6, 6}, {6, 10}, {1.5, 11}}, Paint{RampGold, 6, 2, 2, 0});
  s.Ball(8, 8, 4.8, 4.8, RampHull, 2, 10);
  s.Ball(8, 9, 2, 2, RampRed, 5, 13);
  return s.Finish();
}

Canvas MissileSite(int k) {  // ground launcher with a rack of rockets
  Shape s(36, 36, k);
  s.Rect(1.5, 1.5, 33, 33, Paint{RampEarth, 5, 3, 3, 2});
  s.Rect(5, 5, 26, 26, Paint{RampConcrete, 4, 2, 2, 1});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      // Cell corners at x = 9, 16, 23 and y = 9, 19. The tubes are centred 2 right and 3 below
      // them, so the rack spans 8.2 to 27.8 across and 8.2 to 25.8 down, inside the concrete pad.
      // The red tip sits 2 lower, towards the players.
      double x = 9 + i * 7, y = 9 + j * 10;
      s.Ball(x + 2, y + 3, 2.8, 3.8, RampGrey, 3, 12);
      s.Ball(x + 2, y + 5, 1.2, 1.4, RampRed, 5, 13);
    }
  s.Rect(3, 3, 3, 3, Paint{RampGold, 9, 1, 1, 0});
  s.Rect(30, 30, 3, 3, Paint{RampGold, 9, 1, 1, 0});
  return s.Finish();
}

Canvas Hive(int k) {  // the second carrier: releases drones and gunships
  Shape s(48, 48, k);
  std::vector<Point> hex;
  // Starting at 30 degrees points the hexagon's corners up and down and leaves its sides upright.
  // The inner hexagon uses the same angles so that the border keeps an even width.
  for (int i = 0; i < 6; ++i) {
    double a = kPi / 6 + i * kPi / 3;
    hex.push_back({24 + 22.5 * std::cos(a), 24 + 22.5 * std::sin(a)});
  }
  s.Poly(hex, Paint{RampGold, 4, 3, 3, 3});
  std::vector<Point> inner;
  for (int i = 0; i < 6; ++i) {
    double a = kPi / 6 + i * kPi / 3;
    inner.push_back({24 + 15 * std::cos(a), 24 + 15 * std::sin(a)});
  }
  s.Poly(inner, Paint{RampHull, 5, 2, 2, 2});
  // These cells start at 0 degrees, so each faces the middle of a side and not a corner. They
  // reach 9 + 3 = 12 from the centre, and the inner plate's sides are 13 away, so they just fit.
  for (int i = 0; i < 6; ++i) {
    double a = i * kPi / 3;
    s.Ball(24 + 9 * std::cos(a), 24 + 9 * std::sin(a), 3, 3, RampOrange, 2, 9);
  }
  s.Ball(24, 24, 4.5, 4.5, RampRed, 3, 13);
  return s.Finish();
}

Canvas Gunship(int k) {  // slow, armoured, fires heavy shells
  Shape s(36, 32, k);
  s.PairPoly({{13, 6}, {13, 24}, {2, 22}, {1.5, 10}}, Paint{RampEarth, 6, 3, 2, 2});
  s.PairPoly({{3, 20}, {7, 20}, {7, 30.5}, {3, 30.5}}, Paint{RampGrey, 6, 2, 2, 0});
  s.SymPoly({{18, 30}, {12, 24}, {11, 5}, {14, 1.5}, {18, 1.5}}, Paint{RampHull, 6, 3, 3, 3});
  s.Ball(18, 17, 5, 5, RampEarth, 2, 10);
  // Painted after the round mount, so this barrel lies on top of it, unlike the tank's.
  s.Rect(16.8, 20, 2.4, 10, Paint{RampGrey, 8, 1, 1, 0});
  s.Ball(18, 10, 2, 2.6, RampGold, 3, 11);
  return s.Finish();
}

Canvas Dreadnought(int k) {  // the stage's boss, 176 x 132
  Shape s(176, 132, k);
  // Drawn on a 120 x 96 plan, stretched to the picture.
  const double fx = 176.0 / 120, fy = 132.0 / 96;
  // Takes the points by value, so it can stretch them in place and hand back the copy. For example
  // (60, 94) becomes (88, 129.25).
  auto map = [&](std::vector<Point> pts) {
    for (Point& p : pts) p = {p.x * fx, p.y * fy};
    return pts;
  };
  // The radii stretch separately, so a round ball on the plan comes out slightly wide: 6 x 6
  // becomes 8.8 x 8.25.
  auto ball = [&](double x, double y, double rx, double ry, RampId ramp, int lo, int hi) {
    s.Ball(x * fx, y * fy, rx * fx, ry * fy, ramp, lo, hi);
  };
  auto rect = [&](double x, double y, double w, double h, const Paint& p) { s.Rect(x * fx, y * fy, w * fx, h * fy, p); };
  // Outer wings with engine blocks.
  s.PairPoly(map({{50, 14}, {50, 66}, {6, 58}, {2, 36}, {14, 22}}), Paint{RampHull, 5, 3, 2, 3});
  s.PairPoly(map({{2, 36}, {12, 36}, {12, 60}, {6, 58}}), Paint{RampPurple, 4, 2, 2, 2});
  s.PairPoly(map({{18, 24}, {30, 20}, {30, 62}, {18, 60}}), Paint{RampConcrete, 5, 2, 2, 3});
  // Five slanted vents down each engine block, 7 plan units apart. The 7.0 keeps the coordinates
  // doubles; a plain int there would be a narrowing error inside the braces.
  for (int i = 0; i < 5; ++i)
    s.PairPoly(map({{20, 27 + i * 7.0}, {28, 25 + i * 7.0}, {28, 28 + i * 7.0}, {20, 30 + i * 7.0}}), Paint{RampGrey, 2, 1, 1, 0});
  // Armour plates along the wings.
  for (int i = 0; i < 3; ++i) s.PairPoly(map({{33, 24 + i * 12.0}, {47, 22 + i * 12.0}, {47, 31 + i * 12.0}, {33, 33 + i * 12.0}}), Paint{RampHull, 7, 2, 2, 1});
  // Exhausts at the rear (top of the picture).
  s.PairPoly(map({{20, 19}, {28, 17}, {27, 12}, {21, 13}}), Paint{RampTeal, 8, 3, 3, 4});
  // Central hull.
  s.SymPoly(map({{60, 94}, {46, 80}, {40, 40}, {44, 8}, {52, 2}, {60, 2}}), Paint{RampHull, 7, 3, 3, 4});
  s.SymPoly(map({{60, 80}, {52, 70}, {50, 30}, {54, 12}, {60, 10}}), Paint{RampConcrete, 6, 2, 2, 3});
  for (int i = 0; i < 4; ++i) rect(55, 16 + i * 8.0, 10, 3, Paint{RampGrey, 3, 1, 1, 0});
  // Launch bay, gun mounts and the bridge.
  ball(60, 58, 9, 8, RampNavy, 1, 6);
  ball(60, 59, 4.5, 4, RampPurple, 4, 11);
  ball(40, 44, 6, 6, RampHull, 2, 10);
  ball(80, 44, 6, 6, RampHull, 2, 10);
  rect(38.8, 46, 2.4, 14, Paint{RampGrey, 7, 1, 1, 0});
  rect(78.8, 46, 2.4, 14, Paint{RampGrey, 7, 1, 1, 0});
  ball(60, 26, 5, 8, RampTeal, 3, 11);
  ball(8, 46, 1.8, 1.8, RampIce, 2, 7);
  ball(112, 46, 1.8, 1.8, RampIce, 2, 7);
  ball(60, 86, 1.6, 1.6, RampIce, 2, 7);
  // The wells are cut from the finished picture, pixel by pixel, after all the shapes are down.
  // Their centres are in picture pixels, not plan units, and mirror each other: 176 - 26 = 150.
  Canvas c = s.Finish();
  // Two open turret wells in the wings, rimmed: the turrets that ride with
  // the dreadnought show through them.
  for (double wx : {26.0, 150.0})
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // Measured from the middle of the pixel. Beside the left well, pixel (26, 70) is 0.7 away
        // and is cleared, while (38, 70) is 12.5 away and becomes rim. Rim is set only where the
        // picture already has a non-zero index.
        double d = std::hypot(x + 0.5 - wx, y + 0.5 - 70.0);
        if (d <= 11.5) c.Set(x, y, IndexTransparent);
        else if (d <= 13 && c.Get(x, y)) c.Set(x, y, OutlineColour());
      }
  return c;
}

Canvas Turret(int k) {  // a gun turret riding in a well of the dreadnought's wing
  // The picture reaches down to the dreadnought's bottom edge (the turret
  // fills its top), so that both enter from the same row above the screen.
  Shape s(28, 76, k);
  // A well's centre is at y = 70 and the turret's at y = 14, so this picture starts 56 rows down
  // the dreadnought and ends at 56 + 76 = 132, its bottom edge. Moving the wells or changing
  // either height breaks that match.
  std::vector<Point> oct;
  // The flats lie 11.55 from the centre, just beyond the well's 11.5, so a centred turret fills
  // the hole.
  for (int i = 0; i < 8; ++i) {
    double a = kPi / 8 + i * kPi / 4;
    oct.push_back({14 + 12.5 * std::cos(a), 14 + 12.5 * std::sin(a)});
  }
  s.Poly(oct, Paint{RampConcrete, 4, 3, 3, 2});
  s.Rect(10.2, 15, 2.4, 12, Paint{RampGrey, 6, 1, 1, 0});
  s.Rect(15.4, 15, 2.4, 12, Paint{RampGrey, 6, 1, 1, 0});
  s.Ball(14, 13, 7.5, 7.5, RampHull, 2, 10);
  s.Ball(14, 11, 2.6, 2, RampTeal, 3, 11);
  return s.Finish();
}

}  // namespace

// The case numbers are the picture numbers, so reordering them changes which enemy lands in which
// file.
Canvas DrawEnemy(int index, int scale) {
  switch (index) {
    case 0: return Dart(scale);
    case 1: return Wasp(scale);
    case 2: return Saucer(scale);
    case 3: return Escort(scale);
    case 4: return Tank(scale);
    case 5: return Bunker(scale);
    case 6: return Chaser(scale);
    case 7: return Diver(scale);
    case 8: return Bomber(scale);
    case 9: return Cruiser(scale);
    case 10: return Carrier(scale);
    case 11: return Drone(scale);
    case 12: return MissileSite(scale);
    case 13: return Hive(scale);
    case 14: return Gunship(scale);
    case 15: return Dreadnought(scale);
    // Picture 16, and also any number outside the list.
    default: return Turret(scale);
  }
}

// Counts files from 1 with two digits: index 0 gives ENEMY01.PIC and 16 gives ENEMY17.PIC.
std::string EnemyPictureName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "ENEMY%02d.PIC", index + 1);
  return name;
}

// Unlike the enemies, shots are numbered from 0: index 0 gives ESHOT00.PIC.
std::string ShotPictureName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "ESHOT%02d.PIC", index);
  return name;
}

std::string BlastPictureName(int index) { return "EBLAST" + std::to_string(index + 1) + ".PIC"; }

const char* const BackgroundPictureName = "BACK1.PIC";

// Appends without clearing, so pictures already in the list stay. Enemies are drawn at scale 1,
// then the blast frames follow.
void MakeEnemies(std::vector<NamedPicture>& out) {
  for (int i = 0; i < StageEnemyPictures; ++i) out.push_back({EnemyPictureName(i), DrawEnemy(i, 1)});
  for (int f = 0; f < StageBlastPictures; ++f) out.push_back({BlastPictureName(f), DrawExplosion(40, f, 3, false)});
}
