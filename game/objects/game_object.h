// The object model of the playfield: every object a stage shows (background,
// ships, enemies, shots, bombs, item boxes, coins) is a GameObject of this
// one class chain, linked into an ObjectList through its own prev/next.
// Also the bounding-box collision test and the random helper every object
// uses.
#pragma once
#include <cstdint>

class Sprite;
class PlayerShip;

// The kind code an object's most derived constructor writes into `kind`.
// Only KindGuidedShot is ever tested (a dying enemy finds the guided shots
// aimed at it by it); the rest are kept for the record.
enum ObjectKind : std::int32_t {
  KindGameObject = 0,  // also every list sentinel
  KindSpriteObject = 2,
  KindBackground = 3,
  KindMovingObject = 4,
  KindBomb = 5,
  KindItemBox = 7,
  KindCoin = 8,
  KindPlayerShip = 10,
  KindEnemy = 11,
  KindNormalEnemy = 12,
  KindTraceEnemy = 13,
  KindGuidedEnemy = 14,
  KindProjectile = 15,
  KindPlayerShot = 16,
  KindNormalShot = 17,
  KindGuidedShot = 18,
  KindSideMissile = 19,
  KindEnemyShot = 21,
  KindAimedShot = 22,
};

// The playfield ends here; the status panel lies to the right of it.
constexpr double PlayfieldRight = 500.0;
constexpr double PlayfieldBottom = 480.0;

class GameObject {
 public:
  GameObject() = default;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Slots 0 to 4.
  virtual ~GameObject();
  virtual void Draw() {}
  virtual void DrawShadow() {}
  // 0: remove this object from its list.
  virtual int CheckCollisions() { return 1; }
  // 0: remove this object from its list.
  virtual int Update() { return 1; }

  double x = 0.0;
  double y = 0.0;
  std::int32_t kind = KindGameObject;
  GameObject* prev = nullptr;
  GameObject* next = nullptr;
};

class SpriteObject : public GameObject {
 public:
  SpriteObject();
  ~SpriteObject() override;
  // Draws `sprite` at the truncated position, keyed and clipped.
  void Draw() override;

  Sprite* sprite = nullptr;  // not owned
};

class MovingObject : public SpriteObject {
 public:
  MovingObject();
  ~MovingObject() override;
  // Draws `shadow` 10 pixels below the object.
  void DrawShadow() override;
  // Slots 5 and 6. Nonzero: the object is outside the playfield.
  virtual int IsOffScreen() { return 1; }
  virtual void Move();

  double vx = 0.0;
  double vy = 0.0;
  Sprite* shadow = nullptr;  // not owned
};

class Projectile : public MovingObject {
 public:
  Projectile();
  // Moves, then asks to be removed once wholly outside the playfield.
  int Update() override;
  // 1 when the sprite box lies wholly outside the playfield (x 0 to 500,
  // y 0 to 480), and also when the position is not a number.
  int IsOffScreen() override;

  std::int32_t damage = 0;
};

class PlayerShot : public Projectile {
 public:
  PlayerShot();
  ~PlayerShot() override;

  PlayerShip* owner = nullptr;  // the ship that fired it; not owned
};

// 1 when the sprite boxes of a and b overlap, touching edges included; 0
// when either has no sprite or a position that is not a number.
int Overlaps(const SpriteObject& a, const SpriteObject& b);
int Overlaps(const SpriteObject* a, const SpriteObject* b);

// 1 when the box (x, y, w, h) lies wholly outside the playfield, or its
// position is not a number. Projectiles and enemies share this test.
int BoxOffPlayfield(double x, double y, int w, int h);

// A pixel coordinate from a position: truncated toward zero. Values far
// outside the screen (and a position that is not a number) are pinned far
// off-screen instead of overflowing.
int PixelOf(double v);

// A sprite's width and height; 0 for a missing sprite (a picture that did
// not load, or a set that lacks it).
int WidthOf(const Sprite* sprite);
int HeightOf(const Sprite* sprite);

// The game's random numbers: the very sequence the C library's rand() gives
// after srand(seed), but drawn from a generator of the game's own, so that
// nothing else in the program that draws from rand() (a library, on another
// thread or in its drawing) changes what the game draws.
void SeedRandom(unsigned seed);
int NextRandom();  // 0 to 2^31 - 1
// The generator's whole state, kept while a demo draws from it and given
// back after, so that the games after a demo go on from where they were.
struct RandomState {
  std::int32_t words[31] = {};
  int front = 0;
  int rear = 0;
};
RandomState SavedRandom();
void RestoreRandom(const RandomState& saved);
// An integer from 0 to n - 1: the next random number modulo n. n below 1
// answers 0.
int RandomBelow(int n);

// The back buffer a sprite draws onto (its own display's, else the game's);
// null when there is none.
Sprite* BackBufferFor(const Sprite* sprite);
