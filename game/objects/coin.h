// A coin left by a destroyed enemy: it drifts down and scores for the first
// player ship that touches it. Shots pass over it.
#pragma once

#include "game/objects/game_object.h"

class Coin : public MovingObject {
 public:
  static constexpr double FallSpeed = 0.5;

  // The dying enemy sets the position.
  Coin();

  int CheckCollisions() override;
  int Update() override;
  int IsOffScreen() override;  // only the bottom edge can be left
};
