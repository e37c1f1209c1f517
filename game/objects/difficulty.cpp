// The three difficulty records.
#include "game/objects/difficulty.h"

#include "game/app/game.h"

namespace {

constexpr Difficulty Records[DifficultyCount] = {
    {"easy", 1, 0.75},    // half the damage, shots a quarter slower
    {"normal", 2, 1.0},
    {"hard", 2, 1.25},    // shots a quarter faster
};

}  // namespace

const Difficulty& DifficultyOf(int level) {
  if (level < 0 || level >= DifficultyCount) level = DifficultyNormal;
  return Records[level];
}

const Difficulty& CurrentDifficulty() {
  return DifficultyOf(theGame != nullptr ? static_cast<DifficultyLevel>(theGame->settings.difficulty) : DifficultyNormal);
}
