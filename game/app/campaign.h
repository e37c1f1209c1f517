// The campaign: the stages of the data folder played one after another
// (STAGE1.SRT, STAGE2.SRT ... for as long as the next one is there), what the
// ships carry from one stage into the next, and the "Continue?" countdown
// after a Game Over from the second stage on. The Game's mode machine calls
// these; the rules of one stage stay in game/stage/.
#pragma once
#include <cstdint>
#include <string>

// Stages a game can hold: STAGE1.SRT up to STAGE9.SRT.
constexpr int MostStages = 9;
// Continues a game may use, from the second stage on.
constexpr int ContinuesPerGame = 3;
// The countdown of "Continue? 9": a number a second, down to 0.
constexpr int ContinueFirstNumber = 9;
constexpr int ContinueTicksPerNumber = 40;

// "STAGE3.SRT" for 3.
std::string StageScriptName(int number);
// "STAGE3.MUS" for 3.
std::string StageMusicName(int number);
// True when the current folder (the data folder) holds the file.
bool DataFileExists(const std::string& name);

// What a ship takes from one stage into the next, and what a continue gives
// back: its place in the game, score, weapon levels and bombs.
struct ShipCarry {
  bool inGame = true;
  std::int32_t score = 0;
  std::int32_t normalLevel = 1;
  std::int32_t guidedLevel = 0;
  std::int32_t missileLevel = 0;
  std::int32_t bombs = 2;
  std::int32_t weapon = 17;
};

// The countdown shown after a Game Over: one tick a 40th of a second.
struct ContinuePrompt {
  int ticks = 0;  // ticks shown so far
  // The number on the screen now (9 down to 0).
  int Number() const { return ContinueFirstNumber - ticks / ContinueTicksPerNumber; }
  // True once the last number has had its second.
  bool Expired() const { return ticks >= (ContinueFirstNumber + 1) * ContinueTicksPerNumber; }
};
