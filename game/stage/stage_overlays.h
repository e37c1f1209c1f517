// What the stage draws over its playfield to frame the play: the title card
// of the lead-in ("STAGE 1" and the stage's name), "WARNING" blinking before
// the boss, the health bar of a big enemy, the labels of items picked up
// floating up, the white flash of a big enemy's end, and the dark plates of
// "Game Over!!", "Stage Clear!!" and "PAUSED". Presentation only: nothing
// here changes what happens in the stage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Sprite;
class Stage;

// The title card shows for this many frames from the lead-in's start.
constexpr int TitleCardFrames = 120;
// "WARNING" blinks for this many frames before the boss event.
constexpr int WarningFrames = 80;
// An enemy with at least this many hit points has its health bar shown.
constexpr int HealthBarHitPoints = 200;
constexpr int PlayfieldFlashFrames = 3;
constexpr int LabelFrames = 32;

struct FloatingLabel {
  std::string text;
  int x = 0, y = 0;  // where it started: centred above this point
  int age = 0;       // frames since it started
};

class StageOverlays {
 public:
  // One stage frame has run: labels rise and age, the flash burns down.
  void Tick();
  // A white playfield for the next few frames.
  void Flash() { flashFrames = PlayfieldFlashFrames; }
  // A label rising from above the point (x, y) of the playfield.
  void AddLabel(const char* text, int x, int y);

  // Drawn just above the background: the flash.
  void DrawUnder(Stage& stage, Sprite* back) const;
  // Drawn above every sprite, below the status panel.
  void DrawOver(Stage& stage, Sprite* back) const;

  // The frame of the first BOSS event, or no boss.
  static constexpr int NoBoss = -2147483647;
  int bossFrame = NoBoss;
  int flashFrames = 0;
  std::vector<FloatingLabel> labels;
};

// The entry of the game's palette nearest to a colour (for fills, which
// take a palette index).
int NearestIndex(const Sprite* target, int red, int green, int blue);

// Large text on a dark plate across the middle of the playfield, above
// everything drawn: the endings and the pause. The second line is smaller
// (none when empty).
void DrawPlate(Sprite* target, const char* text, std::uint32_t colour, const char* second);

// What a picked-up item says: "+ENERGY", "BOMB", "SHOT UP" ...
const char* ItemLabelText(int itemNumber);
