// The enemies' shots: straight shots with the shooter's velocity, and shots
// aimed once at a player ship.
#include "game/objects/enemy_shots.h"

#include <cmath>
#include <cstdint>

#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/objects/difficulty.h"
#include "game/objects/player_ship.h"

EnemyShot::EnemyShot(Sprite* picture, Sprite* shadowPicture, int startX, int startY,
                     double velocityX, double velocityY, int shotDamage) {
  kind = KindEnemyShot;
  sprite = picture;
  shadow = shadowPicture;
  x = startX;
  y = startY;
  const double speed = CurrentDifficulty().shotSpeed;
  vx = velocityX * speed;
  vy = velocityY * speed;
  damage = shotDamage;
}

AimedShot::AimedShot(Sprite* picture, Sprite* shadowPicture, int startX, int startY,
                     double aimedSpeed, int shotDamage) {
  const double speed = aimedSpeed * CurrentDifficulty().shotSpeed;
  kind = KindAimedShot;
  sprite = picture;
  shadow = shadowPicture;
  x = startX;
  y = startY;
  damage = shotDamage;

  if (theGame == nullptr || !theGame->players || theGame->playerCount < 1) {
    // No ship to aim at: it falls straight down.
    vy = speed;
    return;
  }
  // Any ship, also one that is out: it is aimed at where that ship exploded.
  const PlayerShip& ship = theGame->players[RandomBelow(theGame->playerCount)];
  int pw = WidthOf(ship.sprite);
  int ph = HeightOf(ship.sprite);
  int sw = WidthOf(sprite);
  int sh = HeightOf(sprite);
  std::int32_t dx = static_cast<std::int32_t>(ship.x + pw / 2 - x - sw / 2);
  std::int32_t dy = static_cast<std::int32_t>(ship.y + ph / 2 - y - sh / 2);
  // Coinciding centres give a length of 0 and a position that is not a
  // number at the first move, which removes the shot.
  double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  vx = dx / length * speed;
  vy = dy / length * speed;
}
