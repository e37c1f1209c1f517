// An item box placed by the stage script: it drifts down closed until a
// player shot opens it, then shows its item and gives it to the first player
// ship that touches it.
#pragma once
#include <cstdint>

#include "game/objects/game_object.h"

class ItemBox : public MovingObject {
 public:
  static constexpr int ItemCount = 6;
  static constexpr double FallSpeed = 0.5;
  static constexpr int ShotScore = 5;  // to the owner of each shot that hits it closed

  // Enters just above the top edge at a random x from 10 to 469.
  explicit ItemBox(int itemNumber);

  int CheckCollisions() override;
  int Update() override;
  int IsOffScreen() override;  // only the bottom edge can be left

  std::int32_t itemNumber = 0;  // 0 to 5
  std::int32_t opened = 0;
};
