// The scrolling background: the stage's first background picture drawn
// twice, one copy above the other, moving down the playfield by `speed`
// pixels a frame and wrapping so that it repeats without a seam.
#pragma once
#include <cstdint>

#include "game/objects/game_object.h"

class ScrollingBackground : public SpriteObject {
 public:
  // picture may be null (a script without a background picture): the
  // background then draws nothing. Its bottom edge starts on the bottom of
  // the screen.
  ScrollingBackground(Sprite* picture, int speed);
  ~ScrollingBackground() override;
  // Two unkeyed, clipped copies at y and y + the picture's height.
  void Draw() override;
  // Moves down by speed; once the top edge is below the top of the screen,
  // moves back up by one picture height. Never asks to be removed.
  int Update() override;

  std::int32_t speed = 1;  // pixels per frame; negative scrolls upwards
};
