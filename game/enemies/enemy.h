// The hostile ships of a stage. Enemy holds everything they share: picture,
// shadow and hit-flash silhouette, hit points and damage, the five-frame
// explosion (for an enemy larger than its explosion picture, a chain of
// blasts over its body for a second), the score for the kill, the optional coin, and the fire pattern
// with its cadence (fire_patterns.cpp). The three subclasses differ only in
// how they fly: NormalEnemy a straight line, TraceEnemy a path of waypoints,
// GuidedEnemy a chase after one player ship. Every enemy lives in the current
// stage's enemies list and reaches the stage through theGame.
#pragma once
#include <cstdint>
#include <vector>

#include "game/objects/game_object.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage_script.h"

class Enemy : public MovingObject {
 public:
  // Fire patterns 1 to 19 exist; every other number never fires.
  static constexpr int FirePatternCount = 19;
  static constexpr int ExplosionFrameCount = 5;
  static constexpr int KillScore = 10;
  // A big enemy's chain: this many blasts, one every ChainSpacing frames,
  // each showing the five explosion pictures for two frames apiece; the
  // last, drawn ChainLastScale times as large, ends the chain at
  // ChainFrames (about a second).
  static constexpr int ChainBlasts = 8;
  static constexpr int ChainSpacing = 4;
  static constexpr int ChainPictureFrames = 2;
  static constexpr int ChainBlastFrames = ExplosionFrameCount * ChainPictureFrames;
  static constexpr int ChainLastScale = 3;
  static constexpr int ChainFrames = (ChainBlasts - 1) * ChainSpacing + ChainBlastFrames;

  Enemy();
  // Lets go of the guided shots aimed at this enemy, so none keeps pointing
  // at a deleted one.
  ~Enemy() override;
  Enemy(const Enemy&) = delete;
  Enemy& operator=(const Enemy&) = delete;

  // The common part of every construction: pictures from index k of the
  // stage's enemy sets, the start point and the four numbers. A start y of 0
  // or less puts the enemy just above the top edge.
  void Setup(int k, int startX, int startY, int firePattern, int hitPoints, int layer,
             int dropsCoin);

  // Damage from a player shot, a ramming ship or a bomb; owner is credited
  // with the kill (may be null: nobody scores).
  void TakeDamage(int damage, PlayerShip* owner);

  void Draw() override;
  void DrawShadow() override;
  int CheckCollisions() override;
  int Update() override;
  int IsOffScreen() override;
  virtual void Fire();

  // The cadence of the fire pattern, asked once per frame after the move.
  bool ReadyToFire();

  // 1 while the enemy explodes as a chain of blasts.
  int InChain() const { return state == Exploding && chainFrame >= 0; }
  // Where blast b of the chain is drawn (its top-left corner), and its scale.
  void ChainBlastPlace(int b, int* px, int* py, int* scale);

  Sprite* explosionFrames = nullptr;  // first of the stage's explosion pictures
  Sprite* flashSprite = nullptr;      // silhouette drawn in the frame of a hit
  ShipState state = Flying;           // Flying, HitFlash or Exploding, never Out
  std::int32_t hitPoints = 0;         // explodes when they fall below 0
  std::int32_t maxHitPoints = 0;      // as it came (for the health bar)
  std::int32_t explosionFrame = 0;
  std::int32_t layer = LayerAir;      // AIR casts a shadow, LAND none (EnemyLayer)
  std::int32_t dropsCoin = 1;         // exactly 1 leaves a coin
  std::int32_t frameCount = 0;        // updates in which it moved
  std::int32_t firePattern = 0;
  std::int32_t chainFrame = -1;       // frames since a chain's first blast; -1: no chain

 private:
  // Wider and taller than the explosion picture: it ends in a chain.
  bool ExplodesInChain();
  // Picture i of the stage's explosion set; null when the set lacks it.
  Sprite* ExplosionPicture(int i);
};

class NormalEnemy : public Enemy {
 public:
  // From a NORMAL script record: start, a point on the course, speed.
  explicit NormalEnemy(const EnemyDef& def);
  // Used by the fire patterns that launch enemies.
  NormalEnemy(int k, int startX, int startY, int targetX, int targetY, double speed,
              int firePattern, int hitPoints, int layer, int dropsCoin);
  ~NormalEnemy() override;

 private:
  void SetCourse(int startX, int startY, int targetX, int targetY, double speed);
};

class TraceEnemy : public Enemy {
 public:
  // A waypoint counts as reached within this many pixels on both axes.
  static constexpr int ArrivalDistance = 4;

  // From a TRACE script record; the waypoints and speeds stay the record's.
  explicit TraceEnemy(const EnemyDef& def);
  ~TraceEnemy() override;

  int Update() override;
  void Move() override;
  void AimAtNextWaypoint();

  std::int32_t waypointIndex = 0;         // the waypoint reached last; 0 is the start
  std::int32_t legCount = 0;              // also the number of the last waypoint
  const std::int32_t* waypoints = nullptr;  // x, y pairs, borrowed from the record
  const double* legSpeeds = nullptr;        // legCount speeds, borrowed likewise
};

class GuidedEnemy : public Enemy {
 public:
  // From a GUIDED script record.
  explicit GuidedEnemy(const EnemyDef& def);
  // Used by the fire patterns that launch enemies.
  GuidedEnemy(int k, int startX, int startY, double speed, int firePattern, int hitPoints,
              int layer, int dropsCoin);
  ~GuidedEnemy() override;

  // Chases the target centre to centre; drifts right once the target is out.
  void Move() override;

  PlayerShip* target = nullptr;  // chosen at creation, never changed

 private:
  void PickTarget();
};

// Builds the enemy a script record describes, or answers null when the record
// cannot make one: a movement kind other than NORMAL, TRACE or GUIDED, a
// picture the stage does not have, or a path of fewer than two waypoints.
Enemy* CreateEnemy(const EnemyDef& def);

// What a fire pattern draws on and how often it fires, read from the very
// tables the patterns fire by, for the tools that check and draw a stage.
struct FirePatternFacts {
  std::vector<int> shots;    // enemy shot pictures (0-based) its volleys use,
                             // the launched enemies' own volleys' included
  std::vector<int> enemies;  // enemy pictures of the enemies it launches
  int every = 0;             // a volley every this many frames; 0: never fires
  bool whenLinedUp = false;  // and more while a ship is lined up below
  const char* volley = "never fires";  // what one volley is, in a few words
};
FirePatternFacts FirePatternFactsOf(int pattern);
