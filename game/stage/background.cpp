// The scrolling background.
#include "game/stage/background.h"

#include "engine/graphics/sprite.h"

ScrollingBackground::ScrollingBackground(Sprite* picture, int speedPerFrame) {
  kind = KindBackground;
  sprite = picture;
  speed = speedPerFrame;
  x = 0.0;
  y = PlayfieldBottom - (picture != nullptr ? picture->height : 0);
}

ScrollingBackground::~ScrollingBackground() = default;

void ScrollingBackground::Draw() {
  Sprite* target = BackBufferFor(sprite);
  if (target == nullptr) return;
  sprite->BlitClipped(PixelOf(x), PixelOf(y), target);
  sprite->BlitClipped(PixelOf(x), PixelOf(y + sprite->height), target);
}

int ScrollingBackground::Update() {
  y += speed;
  // Kept in (-height, 0] while it scrolls down; scrolling up it drifts on.
  if (y > 0.0) y -= (sprite != nullptr ? sprite->height : 0);
  return 1;
}
