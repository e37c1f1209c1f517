// The game palette: 256 distinct colours laid out as shading ramps that all
// the art draws with, around the entries the game gives fixed meanings (the
// transparent black, the shadow, the flashes, the panel's bars and gauges).
#pragma once
#include <cstdint>

struct Rgb {
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
};

// Entries with a fixed meaning in the game.
constexpr int IndexTransparent = 0;   // black, the colour key of every picture
constexpr int IndexShadow = 207;      // the checkerboard shadows
constexpr int IndexWhite = 255;       // hit-flash silhouettes, weapon frame
constexpr int IndexBombFlash = 232;   // the bomb's full-screen flash
constexpr int IndexLevelBar = 111;    // weapon level bars
// Energy gauges, bottom group first.
constexpr int GaugeOne[10] = {84, 191, 190, 189, 188, 187, 186, 185, 184, 183};
constexpr int GaugeTwo[10] = {60, 59, 199, 198, 197, 196, 195, 194, 193, 192};

// Shading ramps, each ordered from darkest to lightest.
enum RampId {
  RampGrey,      // cool neutral greys
  RampSteel,     // player one's hull
  RampBlue,      // player one's trim, deep water
  RampRed,       // player two's trim, warning lights
  RampOrange,
  RampGold,      // coins, highlights
  RampGrass,
  RampForest,
  RampEarth,
  RampSand,
  RampTeal,
  RampPurple,
  RampPink,
  RampHull,      // enemy armour, olive-grey metal
  RampConcrete,
  RampNavy,      // space, panel backgrounds
  RampFire,      // explosions: dark red to near white
  RampLime,
  RampIce,
  RampGaugeOne,  // the fixed gauge entries of player one
  RampGaugeTwo,  // and of player two
  RampWarm,      // warm greys, fills what is left
  RampCount
};

struct GamePalette {
  Rgb colours[256];
  int rampSize[RampCount];
  std::uint8_t rampIndex[RampCount][32];
};

// The one palette, built on first use; the same on every run.
const GamePalette& ThePalette();

// The palette index of shade s (clamped to the ramp) of a ramp.
std::uint8_t Shade(RampId ramp, int s);
// Number of shades in a ramp.
int RampSize(RampId ramp);
// Near-black outline colour used around every sprite.
std::uint8_t OutlineColour();
