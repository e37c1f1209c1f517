// Coins: they drift down and score for the first ship that touches them.
#include "game/objects/coin.h"

#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/objects/player_ship.h"

// Falls at a fixed speed until CheckCollisions or Update answers 0, on which the list's walk
// deletes it.
Coin::Coin() {
  kind = KindCoin;
  vx = 0.0;
  vy = FallSpeed;
  if (theGame != nullptr) {
    sprite = theGame->coinImage.get();
    shadow = theGame->coinShadow.get();
  }
}

int Coin::CheckCollisions() {
  if (theGame == nullptr) return 1;
  for (int i = 0; theGame->players && i < theGame->playerCount; ++i) {
    PlayerShip& ship = theGame->players[i];
    if (Overlaps(this, &ship)) {
      ship.CollectCoin();
      // Leaving at the first overlap lets one coin pay only one ship, the lowest index.
      return 0;
    }
  }
  return 1;
}

int Coin::Update() {
  Move();
  return IsOffScreen() ? 0 : 1;
}

// y is the top edge: 480 stays, 480.5 goes.
int Coin::IsOffScreen() { return y > PlayfieldBottom ? 1 : 0; }
