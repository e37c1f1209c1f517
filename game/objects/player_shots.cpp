// The player's shots: straight normal shots, guided shots that home on one
// enemy, and side missiles that leave the ship's flanks.
#include "game/objects/player_shots.h"

#include <cmath>

#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/enemies/enemy.h"
#include "game/objects/object_list.h"
#include "game/objects/player_ship.h"
#include "game/objects/sprite_set.h"
#include "game/stage/stage.h"

namespace {

// Pictures of the bullet set the player's shots use.
constexpr int NormalShotPicture = 0;
constexpr int GuidedShotPicture = 2;
constexpr int SideMissilePicture = 3;

void SetPictures(MovingObject& shot, int index) {
  if (theGame == nullptr) return;
  if (theGame->bulletImages) shot.sprite = theGame->bulletImages->Get(index);
  if (theGame->bulletShadows) shot.shadow = theGame->bulletShadows->Get(index);
}


}  // namespace

NormalShot::NormalShot(PlayerShip* shipOwner, int startX, int startY, double velocityX,
                       double velocityY) {
  kind = KindNormalShot;
  owner = shipOwner;
  x = startX;
  y = startY;
  vx = velocityX;
  vy = velocityY;
  SetPictures(*this, NormalShotPicture);
  damage = Damage;
}

GuidedShot::GuidedShot(PlayerShip* shipOwner, int startX, int startY) {
  kind = KindGuidedShot;
  owner = shipOwner;
  x = startX;
  y = startY;
  vx = 0.0;
  vy = -Speed;
  SetPictures(*this, GuidedShotPicture);
  damage = Damage;

  // Any enemy in the list may be chosen, also one that is exploding or still
  // above the playfield.
  if (theGame == nullptr || !theGame->stage) return;
  ObjectList& enemies = theGame->stage->enemies;
  if (enemies.count <= 0) return;
  GameObject* chosen = enemies.Head();
  for (int steps = RandomBelow(enemies.count); steps > 0 && chosen != enemies.End(); --steps) {
    chosen = chosen->next;
  }
  if (chosen != enemies.End()) target = static_cast<Enemy*>(chosen);
}

void GuidedShot::Move() {
  if (target != nullptr) {
    // The course is set afresh every frame, centre to centre, with no turning
    // limit: the shot swings back through a target that no longer moves.
    double dx = (target->x + WidthOf(target->sprite) / 2) - x - WidthOf(sprite) / 2;
    double dy = (target->y + HeightOf(target->sprite) / 2) - y - HeightOf(sprite) / 2;
    double length = std::sqrt(dx * dx + dy * dy);
    vx = dx / length * Speed;
    vy = dy / length * Speed;
  }
  x += vx;
  y += vy;
}

SideMissile::SideMissile(PlayerShip* shipOwner, int side) {
  kind = KindSideMissile;
  owner = shipOwner;
  SetPictures(*this, SideMissilePicture);
  damage = Damage;

  int mw = WidthOf(sprite);
  int mh = HeightOf(sprite);
  double ox = shipOwner ? shipOwner->x : 0.0;
  double oy = shipOwner ? shipOwner->y : 0.0;
  int ow = shipOwner ? WidthOf(shipOwner->sprite) : 0;
  int oh = shipOwner ? HeightOf(shipOwner->sprite) : 0;

  // Flush against the flank, vertically centred on the ship.
  y = oy + (oh - mh) / 2;
  vy = 0.0;
  if (side == SideLeft) {
    vx = -Speed;
    x = ox - mw;
  } else {
    vx = Speed;
    x = ox + ow;
  }
}

void SideMissile::Draw() {
  Sprite* target = BackBufferFor(sprite);
  if (target == nullptr) return;
  // The picture points left; mirrored, it faces a flight to the right.
  if (vx < 0.0) {
    sprite->BlitKeyedClipped(PixelOf(x), PixelOf(y), target);
  } else {
    sprite->BlitMirrorLeftRight(PixelOf(x), PixelOf(y), target);
  }
}
