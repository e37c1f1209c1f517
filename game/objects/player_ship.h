// The player ship: one per player, held by the Game (not in a stage list)
// and driven by the stage frame. It flies inside the playfield at fixed
// speeds, fires a volley of normal or guided shots plus side missiles on each
// press of its fire key, launches bombs, loses energy to rams and enemy
// shots, picks up items and coins, explodes over five frames and is then out
// of the game for good.
#pragma once
#include <cstdint>
#include <memory>

#include "game/objects/game_object.h"

class Bomb;
struct SpriteSet;

// Shared with the enemies, which use the first three values.
enum ShipState : std::int32_t {
  Flying = 0,    // normal play
  HitFlash = 1,  // hit in this frame: the silhouette is drawn instead
  Exploding = 2, // energy fell below 0: five explosion pictures
  Out = 3,       // out of the game: not drawn, moved or steered
};

class PlayerShip : public MovingObject {
 public:
  // The clamp keeps the ship's box from x 0 to RightLimit and from y 0 to
  // BottomLimit: the right limit lies left of the 500-pixel edge at which
  // shots and enemies leave the playfield.
  static constexpr double RightLimit = 485.0;
  static constexpr double BottomLimit = 480.0;

  // The main weapons are named by the kind of the shot they fire.
  static constexpr std::int32_t WeaponNormal = 17;
  static constexpr std::int32_t WeaponGuided = 18;

  static constexpr std::int32_t MaxEnergy = 40;
  static constexpr std::int32_t MaxBombs = 5;
  static constexpr std::int32_t MaxNormalLevel = 3;
  static constexpr std::int32_t MaxGuidedLevel = 2;
  static constexpr std::int32_t MaxMissileLevel = 1;
  // Updates from the hit that makes a ship explode to the one it is out on.
  static constexpr std::int32_t ExplosionUpdates = 10;

  PlayerShip();
  ~PlayerShip() override;
  PlayerShip(const PlayerShip&) = delete;
  PlayerShip& operator=(const PlayerShip&) = delete;

  // Puts ship `index` (0 player one, 1 player two) at its start position.
  void Place(int index);

  void Draw() override;
  void DrawShadow() override;
  int CheckCollisions() override;
  int Update() override;
  int IsOffScreen() override;  // the clamp: keeps the ship in the playfield
  void Move() override;
  virtual void Fire();

  void FireNormal();
  void FireGuided();
  void FireMissiles();
  void LaunchBomb();
  void TakeHit(int damage);
  void PickUp(int itemNumber);
  void CollectCoin();

  SpriteSet* explosionFrames = nullptr;  // the five explosion pictures
  Sprite* flashSprite = nullptr;         // silhouette shown in the frame of a hit
  ShipState state = Flying;
  std::int32_t energy = MaxEnergy;
  std::int32_t explosionFrame = 0;
  std::int32_t bombRequest = 0;  // set by the input step, cleared when acted on
  std::int32_t fireRequest = 0;  // likewise
  std::int32_t damageHalfOwed = 0;  // half a point of damage still to take (easy)
  std::unique_ptr<Bomb> activeBomb;
  std::int32_t bombs = 2;
  std::int32_t tilt = 1;  // 0 banking left, 1 level, 2 banking right
  std::int32_t playerIndex = 0;
  std::int32_t score = 0;
  std::int32_t normalLevel = 1;
  std::int32_t guidedLevel = 0;
  std::int32_t missileLevel = 0;
  std::int32_t weapon = WeaponNormal;
};

// An explosion as one quarter picture shown four ways, the quarters meeting
// at (x, y): the exploding ship and the bomb's blast are drawn so.
void DrawExplosionFourWay(Sprite* picture, double x, double y);
