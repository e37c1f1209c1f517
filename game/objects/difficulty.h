// The difficulty: one record of what changes between easy, normal and hard,
// read by the enemies' shots (their speed) and the player ships (the damage
// they take from shots and rams). Normal is the game as it always played.
#pragma once

#include "engine/settings/settings.h"

struct Difficulty {
  const char* name;       // as the settings and the high-score table say it
  int damageTaken;        // the damage a ship takes, in halves of what it is dealt
  double shotSpeed;       // enemy shots fly at this times their speed
};

// The record of a level (normal for a value out of range).
const Difficulty& DifficultyOf(int level);
// The record of the running game's settings (normal without a game).
const Difficulty& CurrentDifficulty();
