// The root of the object chain, its default operations, and the shared
// collision and random helpers.
#include "game/objects/game_object.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"

GameObject::~GameObject() {
  prev = nullptr;
  next = nullptr;
}

SpriteObject::SpriteObject() { kind = KindSpriteObject; }

SpriteObject::~SpriteObject() { sprite = nullptr; }

void SpriteObject::Draw() {
  Sprite* target = BackBufferFor(sprite);
  if (target == nullptr) return;
  sprite->BlitKeyedClipped(PixelOf(x), PixelOf(y), target);
}

MovingObject::MovingObject() { kind = KindMovingObject; }

MovingObject::~MovingObject() { shadow = nullptr; }

void MovingObject::DrawShadow() {
  Sprite* target = BackBufferFor(shadow);
  if (target == nullptr) return;
  // The offset is added before truncation.
  shadow->BlitKeyedClipped(PixelOf(x), PixelOf(y + 10.0), target);
}

void MovingObject::Move() {
  x += vx;
  y += vy;
}

Projectile::Projectile() { kind = KindProjectile; }

int Projectile::Update() {
  Move();
  return IsOffScreen() ? 0 : 1;
}

int Projectile::IsOffScreen() {
  int w = sprite != nullptr ? sprite->width : 0;
  int h = sprite != nullptr ? sprite->height : 0;
  return BoxOffPlayfield(x, y, w, h);
}

PlayerShot::PlayerShot() { kind = KindPlayerShot; }

PlayerShot::~PlayerShot() { owner = nullptr; }

int BoxOffPlayfield(double x, double y, int w, int h) {
  // Written as "inside" tests so that a position that is not a number (every
  // comparison false) counts as outside.
  bool inside = x + w >= 0.0 && x <= PlayfieldRight && y + h >= 0.0 && y <= PlayfieldBottom;
  return inside ? 0 : 1;
}

int Overlaps(const SpriteObject& a, const SpriteObject& b) {
  if (a.sprite == nullptr || b.sprite == nullptr) return 0;
  double aw = a.sprite->width, ah = a.sprite->height;
  double bw = b.sprite->width, bh = b.sprite->height;
  // The boxes overlap unless one lies wholly beside the other; touching
  // edges overlap. Each test is the negation of a separation, so that a
  // position that is not a number never overlaps.
  bool overlap = b.x <= a.x + aw && b.x + bw >= a.x && b.y <= a.y + ah && b.y + bh >= a.y;
  return overlap ? 1 : 0;
}

int Overlaps(const SpriteObject* a, const SpriteObject* b) {
  if (a == nullptr || b == nullptr) return 0;
  return Overlaps(*a, *b);
}

int PixelOf(double v) {
  constexpr double Far = 1.0e8;
  if (std::isnan(v)) return -static_cast<int>(Far);
  if (v > Far) return static_cast<int>(Far);
  if (v < -Far) return -static_cast<int>(Far);
  return static_cast<int>(v);  // truncates toward zero
}

namespace {

// The additive generator of the C library's rand(): 34 words seeded by a
// multiplicative one, each new word the sum of the words 31 and 3 before it.
struct AdditiveGenerator {
  static constexpr int Degree = 31;
  static constexpr int Separation = 3;
  std::int32_t state[Degree] = {};
  int front = Separation;  // the word 3 before the one made next
  int rear = 0;            // the word 31 before it

  AdditiveGenerator() { Seed(1); }

  void Seed(unsigned seed) {
    if (seed == 0) seed = 1;
    std::int32_t word = static_cast<std::int32_t>(seed);
    state[0] = word;
    for (int i = 1; i < Degree; ++i) {
      // 16807 * word % 2147483647 without overflowing 31 bits.
      long hi = word / 127773;
      long lo = word % 127773;
      word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
      if (word < 0) word += 2147483647;
      state[i] = word;
    }
    front = Separation;
    rear = 0;
    for (int i = 0; i < Degree * 10; ++i) Next();
  }

  int Next() {
    std::uint32_t sum = static_cast<std::uint32_t>(state[front]) + static_cast<std::uint32_t>(state[rear]);
    state[front] = static_cast<std::int32_t>(sum);
    front = (front + 1) % Degree;
    rear = (rear + 1) % Degree;
    return static_cast<int>(sum >> 1);
  }
};

AdditiveGenerator& Generator() {
  static AdditiveGenerator generator;
  return generator;
}

}  // namespace

void SeedRandom(unsigned seed) { Generator().Seed(seed); }

RandomState SavedRandom() {
  const AdditiveGenerator& g = Generator();
  RandomState saved;
  for (int i = 0; i < AdditiveGenerator::Degree; ++i) saved.words[i] = g.state[i];
  saved.front = g.front;
  saved.rear = g.rear;
  return saved;
}

void RestoreRandom(const RandomState& saved) {
  AdditiveGenerator& g = Generator();
  for (int i = 0; i < AdditiveGenerator::Degree; ++i) g.state[i] = saved.words[i];
  g.front = saved.front % AdditiveGenerator::Degree;
  g.rear = saved.rear % AdditiveGenerator::Degree;
}

int NextRandom() { return Generator().Next(); }

int RandomBelow(int n) {
  if (n < 1) return 0;
  return NextRandom() % n;
}

Sprite* BackBufferFor(const Sprite* sprite) {
  if (sprite == nullptr) return nullptr;
  if (sprite->display != nullptr && sprite->display->backBuffer) {
    return sprite->display->backBuffer.get();
  }
  if (theGame != nullptr && theGame->display && theGame->display->backBuffer) {
    return theGame->display->backBuffer.get();
  }
  return nullptr;
}

int WidthOf(const Sprite* sprite) { return sprite != nullptr ? sprite->width : 0; }
int HeightOf(const Sprite* sprite) { return sprite != nullptr ? sprite->height : 0; }
