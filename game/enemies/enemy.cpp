// The enemy classes: construction, damage and the kill, the frame's update
// and collision work, drawing, and the three ways of flying. The fire
// patterns and their cadence are in fire_patterns.cpp.
#include "game/enemies/enemy.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/objects/coin.h"
#include "game/objects/object_list.h"
#include "game/objects/player_shots.h"
#include "game/stage/stage.h"

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

Stage* CurrentStage() { return theGame != nullptr ? theGame->stage.get() : nullptr; }


// A record's values, read without ever going past what the record holds.
int PointOf(const EnemyDef& def, int i) {
  return (def.points && i >= 0 && i < def.pointValues) ? def.points[i] : 0;
}
double SpeedOf(const EnemyDef& def, int i) {
  return (def.speeds && i >= 0 && i < def.speedCount) ? def.speeds[i] : 0.0;
}

// A path the record really holds: at least two waypoints with their speeds.
bool HasFullPath(const EnemyDef& def) {
  int n = def.pointCount;
  return n >= 2 && def.points && def.speeds && def.pointValues >= 2 * n &&
         def.speedCount >= n - 1;
}

// The length of an integer step, exact for every step a screen can hold.
double LengthOf(std::int64_t dx, std::int64_t dy) {
  return std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                   static_cast<double>(dy) * static_cast<double>(dy));
}

}  // namespace

// --- Enemy ---------------------------------------------------------------

Enemy::Enemy() {
  kind = KindEnemy;
  if (Stage* stage = CurrentStage()) explosionFrames = stage->enemyBlastImages.Get(0);
}

Enemy::~Enemy() {
  // The stage deletes its enemies before its shots, so the shots are still
  // there to be let go of.
  if (Stage* stage = CurrentStage()) {
    ObjectList& shots = stage->playerShots;
    for (GameObject* o = shots.Head(); o != shots.End(); o = o->next) {
      if (o->kind != KindGuidedShot) continue;
      auto* shot = static_cast<GuidedShot*>(o);
      if (shot->target == this) shot->target = nullptr;
    }
  }
  explosionFrames = nullptr;
  flashSprite = nullptr;
}

void Enemy::Setup(int k, int startX, int startY, int pattern, int points, int enemyLayer,
                  int coin) {
  Stage* stage = CurrentStage();
  // A picture the stage lacks leaves the enemy without one; it is then off
  // screen at once and removed by its first update.
  sprite = stage != nullptr ? stage->enemyImages.Get(k) : nullptr;
  shadow = stage != nullptr ? stage->enemyShadows.Get(k) : nullptr;
  flashSprite = stage != nullptr ? stage->enemyFlashes.Get(k) : nullptr;
  x = startX;
  y = startY;
  // Bottom edge on the top of the playfield: it flies in from above.
  if (startY <= 0) y = -HeightOf(sprite);
  firePattern = pattern;
  hitPoints = points;
  maxHitPoints = points;
  layer = enemyLayer;
  dropsCoin = coin;
}

Sprite* Enemy::ExplosionPicture(int i) {
  Stage* stage = CurrentStage();
  if (stage == nullptr || explosionFrames == nullptr) return nullptr;
  if (explosionFrames != stage->enemyBlastImages.Get(0)) return nullptr;
  return stage->enemyBlastImages.Get(i);
}

void Enemy::TakeDamage(int damage, PlayerShip* owner) {
  if (state == Exploding) return;
  // Held within the range of int whatever a script gives as hit points.
  std::int64_t left = static_cast<std::int64_t>(hitPoints) - damage;
  if (left < std::numeric_limits<std::int32_t>::min()) left = std::numeric_limits<std::int32_t>::min();
  if (left > std::numeric_limits<std::int32_t>::max()) left = std::numeric_limits<std::int32_t>::max();
  hitPoints = static_cast<std::int32_t>(left);
  state = HitFlash;
  // At exactly 0 hit points the enemy still flies: it dies at the next point.
  if (hitPoints >= 0) return;

  state = Exploding;
  if (owner != nullptr) owner->score += KillScore;
  PlaySound(theGame != nullptr ? theGame->enemyExplodeSound.get() : nullptr);
  Stage* stage = CurrentStage();
  if (dropsCoin == 1 && stage != nullptr) {
    // Centred on the enemy's picture (the one it had when it was hit).
    const Sprite* coinPicture = theGame->coinImage.get();
    int cw = WidthOf(coinPicture), ch = HeightOf(coinPicture);
    auto* coin = new Coin();
    coin->x = PixelOf(x + (WidthOf(sprite) - cw) / 2);
    coin->y = PixelOf(y + (HeightOf(sprite) - ch) / 2);
    stage->coins.Add(coin);
  }
  explosionFrame = 0;
  // A big enemy keeps its own picture under the chain of blasts.
  if (ExplodesInChain()) {
    chainFrame = 0;
    return;
  }
  // Without explosion pictures it keeps its own for the five frames.
  if (Sprite* first = ExplosionPicture(0)) sprite = first;
}

bool Enemy::ExplodesInChain() {
  const Sprite* blast = ExplosionPicture(0);
  if (blast == nullptr || sprite == nullptr) return false;
  // Wider and taller: the explosion picture would not cover it.
  return sprite->width > blast->width && sprite->height > blast->height;
}

namespace {

// Where the chain's blasts burst, as fractions of the room the body leaves
// around one blast: spread over it, never twice in one corner.
constexpr double ChainPlaces[Enemy::ChainBlasts - 1][2] = {
    {0.25, 0.30}, {0.80, 0.65}, {0.45, 0.85}, {0.85, 0.15},
    {0.10, 0.70}, {0.60, 0.35}, {0.30, 0.55},
};

}  // namespace

void Enemy::ChainBlastPlace(int b, int* px, int* py, int* scale) {
  const Sprite* blast = ExplosionPicture(0);
  const int bw = WidthOf(blast), bh = HeightOf(blast);
  const int w = WidthOf(sprite), h = HeightOf(sprite);
  if (b >= ChainBlasts - 1) {
    // The last and largest, on the body's centre.
    *scale = ChainLastScale;
    *px = PixelOf(x) + (w - bw * ChainLastScale) / 2;
    *py = PixelOf(y) + (h - bh * ChainLastScale) / 2;
    return;
  }
  *scale = 1;
  *px = PixelOf(x) + static_cast<int>((w - bw) * ChainPlaces[b][0]);
  *py = PixelOf(y) + static_cast<int>((h - bh) * ChainPlaces[b][1]);
}

int Enemy::CheckCollisions() {
  // Shots fly over an exploding enemy.
  if (state == Exploding) return 1;
  Stage* stage = CurrentStage();
  if (stage == nullptr || sprite == nullptr) return 1;
  ObjectList& shots = stage->playerShots;
  GameObject* o = shots.Head();
  while (o != shots.End()) {
    GameObject* following = o->next;
    auto* shot = static_cast<PlayerShot*>(o);
    // Every shot that overlaps is used up, also those that reach the enemy
    // after the one that destroyed it in this frame.
    if (Overlaps(this, shot)) {
      TakeDamage(shot->damage, shot->owner);
      shots.Remove(shot);
    }
    o = following;
  }
  return 1;
}

int Enemy::Update() {
  switch (state) {
    case Exploding:
      if (chainFrame >= 0) {
        chainFrame += 1;
        if (chainFrame >= ChainFrames) return 0;
        if (chainFrame % ChainSpacing == 0 && chainFrame / ChainSpacing < ChainBlasts) {
          PlaySound(theGame != nullptr ? theGame->enemyExplodeSound.get() : nullptr);
          // The last blast whitens the playfield.
          Stage* stage = CurrentStage();
          if (chainFrame / ChainSpacing == ChainBlasts - 1 && stage != nullptr)
            stage->FlashPlayfield();
        }
        return 1;
      }
      explosionFrame += 1;
      if (explosionFrame < ExplosionFrameCount) {
        if (Sprite* frame = ExplosionPicture(explosionFrame)) sprite = frame;
        return 1;
      }
      return 0;
    case HitFlash:
      // The silhouette was shown for one frame.
      state = Flying;
      [[fallthrough]];
    case Flying:
      Move();
      if (IsOffScreen()) return 0;
      frameCount += 1;
      if (ReadyToFire()) Fire();
      return 1;
    default:
      return 1;
  }
}

void Enemy::Draw() {
  if (InChain()) {
    Sprite* target = BackBufferFor(sprite);
    if (target == nullptr) return;
    const int last = (ChainBlasts - 1) * ChainSpacing;
    // The body burns until the last blast takes it, lit white now and then.
    if (chainFrame < last) {
      if (flashSprite != nullptr && chainFrame % 6 < 2)
        flashSprite->BlitKeyedClipped(PixelOf(x), PixelOf(y), target);
      else
        sprite->BlitKeyedClipped(PixelOf(x), PixelOf(y), target);
    }
    for (int b = 0; b < ChainBlasts; ++b) {
      const int step = chainFrame - b * ChainSpacing;
      if (step < 0 || step >= ChainBlastFrames) continue;
      Sprite* picture = ExplosionPicture(step / ChainPictureFrames);
      if (picture == nullptr) continue;
      int px = 0, py = 0, scale = 1;
      ChainBlastPlace(b, &px, &py, &scale);
      if (scale == 1)
        picture->BlitKeyedClipped(px, py, target);
      else
        picture->BlitScaled(px, py, static_cast<float>(scale), target);
    }
    return;
  }
  if (state == Flying || state == Exploding) {
    SpriteObject::Draw();
  } else if (state == HitFlash) {
    Sprite* target = BackBufferFor(flashSprite);
    if (target != nullptr) flashSprite->BlitKeyedClipped(PixelOf(x), PixelOf(y), target);
  }
}

void Enemy::DrawShadow() {
  // Ground enemies and explosions cast none.
  if (layer != LayerLand && (state == Flying || state == HitFlash)) MovingObject::DrawShadow();
}

int Enemy::IsOffScreen() {
  if (sprite == nullptr) return 1;
  return BoxOffPlayfield(x, y, sprite->width, sprite->height);
}

// --- NormalEnemy ---------------------------------------------------------

NormalEnemy::NormalEnemy(const EnemyDef& def) {
  kind = KindNormalEnemy;
  int startX = PointOf(def, 0), startY = PointOf(def, 1);
  Setup(def.image, startX, startY, def.firePattern, def.hitPoints, def.layer, def.dropsCoin);
  SetCourse(startX, startY, PointOf(def, 2), PointOf(def, 3), SpeedOf(def, 0));
}

NormalEnemy::NormalEnemy(int k, int startX, int startY, int targetX, int targetY, double speed,
                         int pattern, int points, int enemyLayer, int coin) {
  kind = KindNormalEnemy;
  Setup(k, startX, startY, pattern, points, enemyLayer, coin);
  SetCourse(startX, startY, targetX, targetY, speed);
}

NormalEnemy::~NormalEnemy() = default;

void NormalEnemy::SetCourse(int startX, int startY, int targetX, int targetY, double speed) {
  // From the given points: the lift of a start y of 0 or less does not count.
  std::int64_t dx = static_cast<std::int64_t>(targetX) - startX;
  std::int64_t dy = static_cast<std::int64_t>(targetY) - startY;
  double length = LengthOf(dx, dy);
  if (length == 0.0) {
    // No direction at all: the enemy leaves at its first update.
    vx = NotANumber;
    vy = NotANumber;
  } else {
    vx = static_cast<double>(dx) * speed / length;
    vy = static_cast<double>(dy) * speed / length;
  }
  // The big formation announces itself.
  if (firePattern == 5) PlaySound(SoundBattle);
}

// --- TraceEnemy ----------------------------------------------------------

TraceEnemy::TraceEnemy(const EnemyDef& def) {
  kind = KindTraceEnemy;
  Setup(def.image, PointOf(def, 0), PointOf(def, 1), def.firePattern, def.hitPoints, def.layer,
        def.dropsCoin);
  waypointIndex = 0;
  if (HasFullPath(def)) {
    legCount = def.pointCount - 1;
    waypoints = def.points.get();
    legSpeeds = def.speeds.get();
  } else {
    // Nowhere to go: removed by its first update.
    legCount = 0;
  }
  AimAtNextWaypoint();
}

TraceEnemy::~TraceEnemy() {
  waypoints = nullptr;
  legSpeeds = nullptr;
}

void TraceEnemy::AimAtNextWaypoint() {
  int i = waypointIndex;
  if (i >= legCount || waypoints == nullptr) return;
  int dx = PixelOf(waypoints[2 * (i + 1)] - x);
  int dy = PixelOf(waypoints[2 * (i + 1) + 1] - y);
  double length = LengthOf(dx, dy);
  if (length == 0.0) return;
  vx = dx * legSpeeds[i] / length;
  vy = dy * legSpeeds[i] / length;
}

void TraceEnemy::Move() {
  int i = waypointIndex;
  if (i < legCount && waypoints != nullptr) {
    int dx = PixelOf(x - waypoints[2 * (i + 1)]);
    int dy = PixelOf(y - waypoints[2 * (i + 1) + 1]);
    if (std::abs(dx) <= ArrivalDistance && std::abs(dy) <= ArrivalDistance) {
      waypointIndex = i + 1;
      AimAtNextWaypoint();
    }
  }
  // The course is set only on arrival; drift in between stays uncorrected.
  x += vx;
  y += vy;
}

int TraceEnemy::Update() {
  // The step that reached the last waypoint was this enemy's last.
  if (waypointIndex < legCount) return Enemy::Update();
  return 0;
}

// --- GuidedEnemy ---------------------------------------------------------

GuidedEnemy::GuidedEnemy(const EnemyDef& def) {
  kind = KindGuidedEnemy;
  PickTarget();
  Setup(def.image, PointOf(def, 0), PointOf(def, 1), def.firePattern, def.hitPoints, def.layer,
        def.dropsCoin);
  vx = SpeedOf(def, 0);
  vy = 0.0;
}

GuidedEnemy::GuidedEnemy(int k, int startX, int startY, double speed, int pattern, int points,
                         int enemyLayer, int coin) {
  kind = KindGuidedEnemy;
  PickTarget();
  Setup(k, startX, startY, pattern, points, enemyLayer, coin);
  vx = speed;
  vy = 0.0;
}

GuidedEnemy::~GuidedEnemy() { target = nullptr; }

void GuidedEnemy::PickTarget() {
  if (theGame == nullptr || !theGame->players || theGame->playerCount < 1) return;
  target = &theGame->players[RandomBelow(theGame->playerCount)];
}

void GuidedEnemy::Move() {
  // With its target out of the game (or none at all) it flies level to the
  // right at its speed until it leaves the playfield.
  if (target == nullptr || target->state == Out) {
    x += vx;
    y += vy;
    return;
  }
  double speed = vx;
  int dx = PixelOf(WidthOf(target->sprite) / 2 + target->x - x - WidthOf(sprite) / 2);
  int dy = PixelOf(HeightOf(target->sprite) / 2 + target->y - y - HeightOf(sprite) / 2);
  double length = LengthOf(dx, dy);
  if (length == 0.0) {
    // Centres on top of each other: the step has no direction, and the
    // enemy is taken off by the same update.
    x = NotANumber;
    y = NotANumber;
    return;
  }
  x += dx * speed / length;
  y += dy * speed / length;
}

// --- from a script record ------------------------------------------------

Enemy* CreateEnemy(const EnemyDef& def) {
  Stage* stage = CurrentStage();
  if (stage == nullptr || stage->enemyImages.Get(def.image) == nullptr) return nullptr;
  switch (def.kind) {
    case MovementNormal:
      if (!def.points || !def.speeds || def.pointValues < 4 || def.speedCount < 1) return nullptr;
      return new NormalEnemy(def);
    case MovementTrace:
      if (!HasFullPath(def)) return nullptr;
      return new TraceEnemy(def);
    case MovementGuided:
      if (!def.points || !def.speeds || def.pointValues < 2 || def.speedCount < 1) return nullptr;
      return new GuidedEnemy(def);
    default:
      return nullptr;
  }
}
