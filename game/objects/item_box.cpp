// Item boxes: opened by player shots, given to the first ship that touches
// them once opened.
#include "game/objects/item_box.h"

#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/objects/object_list.h"
#include "game/objects/player_ship.h"
#include "game/objects/sprite_set.h"
#include "game/stage/stage.h"

namespace {

// Boxes enter at x from 10 to 469.
constexpr int EntryRange = 460;
constexpr int EntryMargin = 10;

}  // namespace

ItemBox::ItemBox(int item) {
  kind = KindItemBox;
  vx = 0.0;
  vy = FallSpeed;
  if (theGame != nullptr) {
    sprite = theGame->boxImage.get();
    shadow = theGame->boxShadow.get();
  }
  x = RandomBelow(EntryRange) + EntryMargin;
  y = -(sprite ? sprite->height : 0);
  opened = 0;
  // A number from a script outside the six items would leave the opened box
  // without a picture; it is held to the nearest item.
  if (item < 0) item = 0;
  if (item > ItemCount - 1) item = ItemCount - 1;
  itemNumber = item;
}

int ItemBox::CheckCollisions() {
  if (theGame == nullptr) return 1;
  if (opened == 0) {
    if (!theGame->stage) return 1;
    ObjectList& shots = theGame->stage->playerShots;
    // Every shot that overlaps in this frame is used up and scores, the later
    // ones tested against the item picture the box shows by then.
    for (GameObject* o = shots.Head(); o != shots.End();) {
      GameObject* following = o->next;
      auto* shot = static_cast<PlayerShot*>(o);
      if (Overlaps(this, shot)) {
        if (shot->owner != nullptr) shot->owner->score += ShotScore;
        shots.Remove(shot);
        opened = 1;
        PlaySound(theGame->itemSound.get());
        if (theGame->itemImages) sprite = theGame->itemImages->Get(itemNumber);
        if (theGame->itemShadows) shadow = theGame->itemShadows->Get(itemNumber);
      }
      o = following;
    }
    return 1;
  }
  // Opened: the first ship in index order that touches it takes it.
  for (int i = 0; theGame->players && i < theGame->playerCount; ++i) {
    PlayerShip& ship = theGame->players[i];
    if (Overlaps(this, &ship)) {
      const bool taken = ship.state != Exploding && ship.state != Out;
      ship.PickUp(itemNumber);
      if (taken && theGame->stage)
        theGame->stage->overlays.AddLabel(ItemLabelText(itemNumber), PixelOf(ship.x) + WidthOf(ship.sprite) / 2,
                                          PixelOf(ship.y));
      return 0;
    }
  }
  return 1;
}

int ItemBox::Update() {
  Move();
  return IsOffScreen() ? 0 : 1;
}

int ItemBox::IsOffScreen() { return y > PlayfieldBottom ? 1 : 0; }
