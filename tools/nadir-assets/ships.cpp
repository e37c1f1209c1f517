// The palette picture and the two players' ships, each banking left, flying
// level and banking right. Player one flies a steel-blue interceptor,
// player two the same airframe in silver and crimson.
#include <string>

#include "assets.h"
#include "shape.h"

namespace {

struct ShipColours {
  RampId hull;
  RampId wing;
  RampId canopy;
};

const ShipColours kShipColours[2] = {
    {RampSteel, RampBlue, RampTeal},
    {RampGrey, RampRed, RampGold},
};

}  // namespace

Canvas DrawPlayerShip(int player, int bank, int scale) {
  const ShipColours& col = kShipColours[player & 1];
  Shape s(32, 32, scale);
  // A bank foreshortens the wing on the side the ship rolls towards.
  s.warpX = [bank](double x, double) {
    double d = x - 16.0;
    if (bank == 0) return x;
    double k = (d * bank > 0) ? 0.66 : 0.94;
    return 16.0 + d * k - bank * 0.8;
  };
  int wingLift = bank == 0 ? 0 : 1;
  // Exhaust flames below the engines.
  s.Poly({{10.2, 27}, {12.8, 27}, {11.5, 31.4}}, Paint{RampFire, 11, 3, 3, 6});
  s.Poly({{19.2, 27}, {21.8, 27}, {20.5, 31.4}}, Paint{RampFire, 11, 3, 3, 6});
  // Swept wings.
  s.Poly({{14, 12}, {14, 26.5}, {2.5, 28}, {1.5, 25}}, Paint{col.wing, 6 + (bank > 0 ? wingLift : -wingLift), 3, 2, 3});
  s.Poly({{18, 12}, {18, 26.5}, {29.5, 28}, {30.5, 25}}, Paint{col.wing, 6 + (bank < 0 ? wingLift : -wingLift), 3, 2, 3});
  // Wingtip fins.
  s.Poly({{1.5, 19.5}, {3.5, 22}, {3.5, 28.5}, {1.5, 28.5}}, Paint{col.hull, 7, 2, 2, 2});
  s.Poly({{30.5, 19.5}, {28.5, 22}, {28.5, 28.5}, {30.5, 28.5}}, Paint{col.hull, 7, 2, 2, 2});
  // Engine pods.
  s.Rect(9.5, 19, 4, 9, Paint{col.hull, 5, 2, 2, 3});
  s.Rect(18.5, 19, 4, 9, Paint{col.hull, 5, 2, 2, 3});
  // Fuselage with a long nose.
  s.SymPoly({{16, 0.8}, {14.3, 6}, {13.2, 13}, {13.2, 24}, {14.2, 29}, {16, 29}}, Paint{col.hull, 7, 3, 3, 4});
  // Wing stripes.
  s.Poly({{13.2, 17}, {13.2, 19}, {6, 24.5}, {5, 24}}, Paint{col.hull, 9, 1, 1, 0});
  s.Poly({{18.8, 17}, {18.8, 19}, {26, 24.5}, {27, 24}}, Paint{col.hull, 9, 1, 1, 0});
  // Canopy.
  s.Ball(16, 10.5, 1.9, 4.2, col.canopy, 2, 11);
  return s.Finish();
}

void MakePaletteAndShips(std::vector<NamedPicture>& out) {
  // The palette picture: every index once, as a 16 x 16 grid of swatches.
  Canvas pal(128, 128);
  for (int i = 0; i < 256; ++i) pal.FillRect((i % 16) * 8, (i / 16) * 8, 8, 8, static_cast<std::uint8_t>(i));
  out.push_back({"BAE.PIC", pal});
  for (int player = 0; player < 2; ++player)
    for (int bank = -1; bank <= 1; ++bank)
      out.push_back({"PLAYER" + std::to_string(player * 3 + bank + 2) + ".PIC", DrawPlayerShip(player, bank, 1)});
}
