// The three shots a player ship fires: normal shots that fly the straight
// line the ship gives them, guided shots that home on one enemy, and side
// missiles that leave the ship's flanks horizontally. They live in the
// stage's playerShots list; enemies and item boxes test them and use them up.
#pragma once

#include "game/objects/game_object.h"

class Enemy;
class PlayerShip;

class NormalShot : public PlayerShot {
 public:
  static constexpr int Damage = 2;
  NormalShot(PlayerShip* owner, int x, int y, double vx, double vy);
};

class GuidedShot : public PlayerShot {
 public:
  static constexpr int Damage = 1;
  static constexpr double Speed = 7.0;
  // Picks its target at once among the stage's enemies (any of them).
  GuidedShot(PlayerShip* owner, int x, int y);

  // Heads straight for the target's centre; flies on straight without one.
  void Move() override;

  // Cleared by the enemy's destructor, so it never dangles.
  Enemy* target = nullptr;
};

class SideMissile : public PlayerShot {
 public:
  static constexpr int Damage = 1;
  static constexpr double Speed = 5.0;
  static constexpr int SideLeft = 3;
  static constexpr int SideRight = 4;
  // Starts flush against the owner's left (3) or right (4) flank,
  // vertically centred on it.
  SideMissile(PlayerShip* owner, int side);

  // The picture faces its direction of flight.
  void Draw() override;
};
