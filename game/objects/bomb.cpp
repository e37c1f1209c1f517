// The bomb's timeline, its detonation and its drawing.
#include "game/objects/bomb.h"

#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/enemies/enemy.h"
#include "game/objects/object_list.h"
#include "game/objects/player_ship.h"
#include "game/objects/sprite_set.h"
#include "game/stage/stage.h"

Bomb::Bomb(PlayerShip* shipOwner) {
  kind = KindBomb;
  timer = 0;
  vx = 0.0;
  vy = FallSpeed;
  if (theGame != nullptr) {
    sprite = theGame->bombImage.get();
    shadow = theGame->bombShadow.get();
    blastFrames = theGame->bombBlastImages.get();
  }
  owner = shipOwner;

  // Centred under the ship, just below its picture.
  int bw = WidthOf(sprite);
  if (owner != nullptr) {
    int ow = WidthOf(owner->sprite);
    int oh = HeightOf(owner->sprite);
    x = owner->x + (ow - bw) / 2;
    y = owner->y + oh;
  }
}

// Updates 1 to 20 fall, 21 detonates, 22 to 25 step through the blast
// pictures, 26 holds the last one and 27 ends the bomb.
int Bomb::Update() {
  if (timer > FlashAt) return 0;
  if (timer > DetonateAt && timer < FlashAt) {
    sprite = blastFrames ? blastFrames->Get(timer - DetonateAt) : nullptr;
  }
  if (timer == DetonateAt) Detonate();
  if (timer < DetonateAt) Move();
  timer += 1;
  return 1;
}

void Bomb::Detonate() {
  PlaySound(SoundBombExplode);
  sprite = blastFrames ? blastFrames->Get(0) : nullptr;
  if (theGame == nullptr || !theGame->stage) return;
  Stage& stage = *theGame->stage;
  // Every enemy in the list, wherever it is; exploding ones ignore it.
  for (GameObject* o = stage.enemies.Head(); o != stage.enemies.End();) {
    GameObject* following = o->next;
    static_cast<Enemy*>(o)->TakeDamage(Damage, owner);
    o = following;
  }
  stage.enemyShots.Clear();
}

void Bomb::Draw() {
  if (timer <= DetonateAt) {
    SpriteObject::Draw();
  } else if (timer == FlashAt) {
    // The flash replaces the background and the shadows: the bomb is drawn
    // between them and the objects.
    Sprite* target = BackBufferFor(sprite);
    if (target == nullptr && theGame && theGame->display) {
      target = theGame->display->backBuffer.get();
    }
    if (target != nullptr) target->Fill(FlashColour);
  } else if (sprite != nullptr) {
    DrawExplosionFourWay(sprite, x, y);
  }
}
