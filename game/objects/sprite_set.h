// An owned array of sprites that keeps its count: the asset catalogue's and
// the stage's picture sets. Index checks are the caller's: Get answers null
// for an index outside the set, so that a number from a script can never
// reach outside it.
#pragma once
#include <memory>

#include "engine/graphics/sprite.h"

struct SpriteSet {
  std::unique_ptr<Sprite[]> sprites;
  int count = 0;

  SpriteSet() = default;
  explicit SpriteSet(int n) : sprites(n > 0 ? new Sprite[n] : nullptr), count(n > 0 ? n : 0) {}

  Sprite& operator[](int i) { return sprites[i]; }
  const Sprite& operator[](int i) const { return sprites[i]; }
  Sprite* Get(int i) { return (i >= 0 && i < count) ? &sprites[i] : nullptr; }
  bool Empty() const { return count == 0; }
};
