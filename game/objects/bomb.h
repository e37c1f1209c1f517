// The player's bomb: held by its ship (not in a list), it falls 60 pixels,
// detonates on its 21st update (10 damage to every enemy, every enemy shot
// cleared), shows its explosion, flashes the screen and is gone after its
// 27th update.
#pragma once
#include <cstdint>

#include "game/objects/game_object.h"

class PlayerShip;
struct SpriteSet;

class Bomb : public MovingObject {
 public:
  static constexpr int Damage = 10;
  static constexpr double FallSpeed = 3.0;
  static constexpr int DetonateAt = 20;    // timer value of the detonating update
  static constexpr int FlashAt = 25;       // timer value of the flash frame
  static constexpr int FlashColour = 232;  // palette index of the flash

  // Centred under the owner's picture, just below it.
  explicit Bomb(PlayerShip* owner);

  void Draw() override;
  // Called by the owner once a frame; 0 when the bomb is finished.
  int Update() override;
  void Detonate();

  std::int32_t timer = 0;  // updates since launch
  SpriteSet* blastFrames = nullptr;
  PlayerShip* owner = nullptr;
};
