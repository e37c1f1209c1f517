// The status panel right of the playfield: for each player an energy bar,
// the bombs in stock, the three weapon levels, a frame around the selected
// weapon and the score. Player one uses the upper half, player two the lower.
#pragma once
#include <cstdint>
#include <string>

class PlayerShip;

// Pixel positions of one player's half of the panel.
struct PanelLayout {
  int energyTop;  // the bar is 140 pixels high below this
  int bombTop;
  int normalRow;
  int guidedRow;
  int missileRow;
  int normalFrameTop;
  int guidedFrameTop;
  int scoreTop;
};

extern const PanelLayout panelLayout[2];
// Palette indices of the energy bar, one per group of four points counted
// from the bottom of the bar.
extern const std::uint8_t energyColours[2][10];

constexpr int EnergyBarLeft = 525;
constexpr int EnergyBarRight = 545;
constexpr int EnergyBarHeight = 140;
constexpr int EnergyFull = 40;
constexpr int BombColumnX = 560;
constexpr int BombSpacing = 28;
constexpr int LevelBarLeft = 595;
constexpr int LevelBarWidth = 8;
constexpr int LevelBarHeight = 20;
constexpr int LevelBarSpacing = 10;
constexpr int LevelBarColour = 111;
constexpr int WeaponFrameLeft = 590;
constexpr int WeaponFrameRight = 628;
constexpr int WeaponFrameHeight = 30;
constexpr int WeaponFrameColour = 255;
constexpr int ScoreX = 535;

// The score as the panel shows it: right-aligned in six places, a longer
// number whole.
std::string ScoreText(int score);

// Draws the ship's status onto the display's back buffer; nothing for a
// ship that is out of the game. Energy above 40 shows as a full bar; the
// score is drawn whole however many digits it has.
void DrawStatus(const PlayerShip& ship);
