// The player ship: its update by state, the clamp, the volleys of its two
// main weapons and its side missiles, bombs, rams and hits, pick-ups, and
// drawing. Also Game::CreatePlayers, which builds the ships of a new game.
#include "game/objects/player_ship.h"

#include <cmath>

#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/enemies/enemy.h"
#include "game/objects/bomb.h"
#include "game/objects/difficulty.h"
#include "game/objects/object_list.h"
#include "game/objects/player_shots.h"
#include "game/objects/sprite_set.h"
#include "game/stage/stage.h"

namespace {

constexpr double ShipRightLimit = PlayerShip::RightLimit;
constexpr double ShipBottomLimit = PlayerShip::BottomLimit;

constexpr double StartX[2] = {310.0, 110.0};
constexpr double StartY = 400.0;

constexpr int RamDamage = 5;
constexpr int ItemScore = 5;
constexpr int CoinScore = 10;
constexpr int EnergyItem = 10;
constexpr int ExplosionPictures = 5;
// Each explosion picture shows for two updates, so the fire and smoke burn
// for a quarter of a second before the ship is out.
constexpr int UpdatesPerExplosionPicture = PlayerShip::ExplosionUpdates / ExplosionPictures;
constexpr double NormalShotSpeed = 8.0;
constexpr int NormalShotGap = 2;  // between the two inner shots and their centre line

// Item numbers (the six item pictures, in order).
enum ItemKind : int {
  ItemEnergy = 0,
  ItemBomb = 1,
  ItemPoints = 2,
  ItemMissile = 3,
  ItemNormal = 4,
  ItemGuided = 5,
};

Sprite* Picture(const std::unique_ptr<SpriteSet>& set, int index) {
  return set ? set->Get(index) : nullptr;
}

Sprite* Picture(SpriteSet* set, int index) { return set ? set->Get(index) : nullptr; }


ObjectList* PlayerShots() {
  return theGame && theGame->stage ? &theGame->stage->playerShots : nullptr;
}

// Adds a new shot to the front of the stage's player shots; without a stage
// there is nowhere for it to fly.
void AddShot(GameObject* shot) {
  if (ObjectList* shots = PlayerShots()) {
    shots->Add(shot);
  } else {
    delete shot;
  }
}

void RaiseUpTo(std::int32_t& value, int amount, int maximum) {
  value += amount;
  if (value > maximum) value = maximum;
}

}  // namespace

void Game::CreatePlayers(int count) {
  players.reset();
  // There are start places and pictures for two ships only.
  if (count < 1) count = 1;
  if (count > 2) count = 2;
  playerCount = count;
  players = std::make_unique<PlayerShip[]>(count);
  for (int i = 0; i < count; ++i) players[i].Place(i);
}

void DrawExplosionFourWay(Sprite* picture, double x, double y) {
  Sprite* target = BackBufferFor(picture);
  if (target == nullptr) return;
  // One quarter picture shown four ways, the quarters meeting at (x, y).
  double w = picture->width;
  double h = picture->height;
  picture->BlitKeyedClipped(PixelOf(x - w), PixelOf(y - h), target);
  picture->BlitMirrorLeftRight(PixelOf(x), PixelOf(y - h), target);
  picture->BlitMirrorUpDown(PixelOf(x - w), PixelOf(y), target);
  picture->BlitMirrorBoth(PixelOf(x), PixelOf(y), target);
}

PlayerShip::PlayerShip() {
  kind = KindPlayerShip;
  if (theGame != nullptr) {
    explosionFrames = theGame->playerBlastImages.get();
    flashSprite = Picture(theGame->playerFlashes, 1);
  }
}

PlayerShip::~PlayerShip() {
  activeBomb.reset();
  explosionFrames = nullptr;
  flashSprite = nullptr;
}

void PlayerShip::Place(int index) {
  if (index < 0) index = 0;
  if (index > 1) index = 1;
  x = StartX[index];
  y = StartY;
  playerIndex = index;
  sprite = theGame ? Picture(theGame->playerImages, 3 * index + 1) : nullptr;
}

int PlayerShip::Update() {
  // The bomb goes on even once the ship is out: it finishes its timeline.
  if (activeBomb && activeBomb->Update() == 0) activeBomb.reset();
  if (state == Out) return 0;

  if (state == Exploding) {
    explosionFrame += 1;
    if (explosionFrame < ExplosionPictures * UpdatesPerExplosionPicture) {
      sprite = Picture(explosionFrames, explosionFrame / UpdatesPerExplosionPicture);
      return 1;
    }
    // The fifth picture stays: an out ship still marks where it exploded.
    state = Out;
    return 0;
  }

  if (state == HitFlash) state = Flying;

  int k = 3 * playerIndex + tilt;
  if (theGame != nullptr) {
    sprite = Picture(theGame->playerImages, k);
    shadow = Picture(theGame->playerShadows, k);
    flashSprite = Picture(theGame->playerFlashes, k);
  }
  Move();
  if (fireRequest == 1) Fire();
  if (bombRequest == 1) LaunchBomb();
  return 1;
}

void PlayerShip::Move() {
  if (state == Out) return;
  x += vx;
  y += vy;
  IsOffScreen();
  // The input step sets the velocity afresh for every frame.
  vx = 0.0;
  vy = 0.0;
}

int PlayerShip::IsOffScreen() {
  if (state == Out) return 0;
  int w = WidthOf(sprite);
  int h = HeightOf(sprite);
  if (x < 0.0) x = 0.0;
  if (x > ShipRightLimit - w) x = ShipRightLimit - w;
  if (y < 0.0) y = 0.0;
  if (y > ShipBottomLimit - h) y = ShipBottomLimit - h;
  return 1;
}

void PlayerShip::Fire() {
  if (state == Out) return;
  // One volley per press: holding the key fires no more.
  fireRequest = 0;
  if (weapon == WeaponNormal) FireNormal();
  if (weapon == WeaponGuided) FireGuided();
  FireMissiles();
}

void PlayerShip::FireNormal() {
  PlaySound(theGame ? theGame->normalShotSound.get() : nullptr);
  double c = x + WidthOf(sprite) / 2;
  int m = PixelOf(y + HeightOf(sprite) / 2);
  double bw = WidthOf(theGame ? Picture(theGame->bulletImages, 0) : nullptr);
  // The outer shots of level 3 fly at the same speed, 30 degrees either side.
  double angledVy = std::sqrt(3.0) * -4.0;
  double angledVx = 4.0;

  switch (normalLevel) {
    case 1:
      AddShot(new NormalShot(this, PixelOf(c), m, 0.0, -NormalShotSpeed));
      break;
    case 2:
    case 3:
      AddShot(new NormalShot(this, PixelOf(c - 0.5 * bw - NormalShotGap), m, 0.0,
                             -NormalShotSpeed));
      AddShot(new NormalShot(this, PixelOf(c + 0.5 * bw + NormalShotGap), m, 0.0,
                             -NormalShotSpeed));
      if (normalLevel == 3) {
        AddShot(new NormalShot(this, PixelOf(c - 1.5 * bw), m, -angledVx, angledVy));
        AddShot(new NormalShot(this, PixelOf(c + 1.5 * bw), m, angledVx, angledVy));
      }
      break;
    default:
      break;
  }
}

void PlayerShip::FireGuided() {
  PlaySound(theGame ? theGame->guidedShotSound.get() : nullptr);
  double c = x + WidthOf(sprite) / 2;
  int m = PixelOf(y + HeightOf(sprite) / 2);
  double gw = WidthOf(theGame ? Picture(theGame->bulletImages, 1) : nullptr);

  switch (guidedLevel) {
    case 1:
      AddShot(new GuidedShot(this, PixelOf(c), m));
      break;
    case 2:
      // Two shots 4 pixels apart, each with a target of its own.
      AddShot(new GuidedShot(this, PixelOf(c - 0.5 * gw - 2), m));
      AddShot(new GuidedShot(this, PixelOf(c - 0.5 * gw + 2), m));
      break;
    default:
      break;
  }
}

void PlayerShip::FireMissiles() {
  if (missileLevel != 1) return;
  AddShot(new SideMissile(this, SideMissile::SideLeft));
  AddShot(new SideMissile(this, SideMissile::SideRight));
}

void PlayerShip::LaunchBomb() {
  if (state == Out) return;
  bombRequest = 0;
  // A request while a bomb is active is dropped without cost.
  if (activeBomb || bombs <= 0) return;
  activeBomb = std::make_unique<Bomb>(this);
  bombs -= 1;
}

int PlayerShip::CheckCollisions() {
  if (state == Out) return 0;
  if (state == Exploding) return 1;
  if (theGame == nullptr || !theGame->stage) return 1;
  Stage& stage = *theGame->stage;

  // The walks go on when the ship starts exploding: later enemies are still
  // rammed and later shots still used up.
  for (GameObject* o = stage.enemies.Head(); o != stage.enemies.End();) {
    GameObject* following = o->next;
    auto* enemy = static_cast<Enemy*>(o);
    if (Overlaps(this, enemy) && enemy->state != Exploding) {
      enemy->TakeDamage(RamDamage, this);
      TakeHit(RamDamage);
    }
    o = following;
  }
  for (GameObject* o = stage.enemyShots.Head(); o != stage.enemyShots.End();) {
    GameObject* following = o->next;
    auto* shot = static_cast<Projectile*>(o);
    if (Overlaps(this, shot)) {
      TakeHit(shot->damage);
      stage.enemyShots.Remove(shot);
    }
    o = following;
  }
  return 1;
}

void PlayerShip::TakeHit(int damage) {
  if (state == Exploding || state == Out) return;
  state = HitFlash;
  // In halves, so that easy's half damage adds up over the hits.
  const int halves = damage * CurrentDifficulty().damageTaken + damageHalfOwed;
  energy -= halves / 2;
  damageHalfOwed = halves % 2;
  PlaySound(theGame ? theGame->playerHitSound.get() : nullptr);
  // 0 energy still flies; the ship explodes below it.
  if (energy < 0) {
    state = Exploding;
    explosionFrame = 0;
    sprite = Picture(explosionFrames, 0);
    PlaySound(SoundBombExplode);
  }
}

void PlayerShip::PickUp(int itemNumber) {
  if (state == Exploding || state == Out) return;
  PlaySound(theGame ? theGame->itemSound.get() : nullptr);
  score += ItemScore;
  switch (itemNumber) {
    case ItemEnergy:
      RaiseUpTo(energy, EnergyItem, MaxEnergy);
      break;
    case ItemBomb:
      RaiseUpTo(bombs, 1, MaxBombs);
      break;
    case ItemPoints:
      break;
    case ItemMissile:
      RaiseUpTo(missileLevel, 1, MaxMissileLevel);
      break;
    case ItemNormal:
      RaiseUpTo(normalLevel, 1, MaxNormalLevel);
      break;
    case ItemGuided:
      RaiseUpTo(guidedLevel, 1, MaxGuidedLevel);
      break;
    default:
      break;
  }
}

void PlayerShip::CollectCoin() {
  // An exploding ship still collects coins.
  if (state == Out) return;
  PlaySound(theGame ? theGame->itemSound.get() : nullptr);
  score += CoinScore;
}

void PlayerShip::Draw() {
  switch (state) {
    case Flying:
    case HitFlash: {
      // Unclipped: the clamp keeps the ship inside the screen.
      Sprite* picture = state == Flying ? sprite : flashSprite;
      if (Sprite* target = BackBufferFor(picture)) {
        picture->BlitKeyed(PixelOf(x), PixelOf(y), target);
      }
      break;
    }
    case Exploding:
      DrawExplosionFourWay(sprite, x, y);
      break;
    default:
      break;
  }
}

void PlayerShip::DrawShadow() {
  if (state != Flying && state != HitFlash) return;
  MovingObject::DrawShadow();
}
