// The enemies' shots: EnemyShot flies the velocity its shooter gives it,
// AimedShot picks a player ship when it is fired and flies towards where that
// ship was. They live in the stage's enemyShots list; the player ships test
// them and use them up, and a bomb's detonation clears them all.
#pragma once

#include "game/objects/game_object.h"

class EnemyShot : public Projectile {
 public:
  EnemyShot(Sprite* sprite, Sprite* shadow, int x, int y, double vx, double vy,
            int damage);
};

class AimedShot : public Projectile {
 public:
  // Aims centre to centre at a ship chosen at random; the course is fixed.
  AimedShot(Sprite* sprite, Sprite* shadow, int x, int y, double speed,
            int damage);
};
