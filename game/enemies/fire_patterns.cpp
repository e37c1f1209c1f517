// The enemies' 19 fire patterns: on which frames an enemy fires (its
// cadence) and what one volley creates. Shots go to the front of the stage's
// enemyShots list, launched enemies to the front of its enemies list. A shot
// or launched enemy whose picture the stage does not have is left out; the
// rest of the volley is still fired.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/enemies/enemy.h"
#include "game/objects/enemy_shots.h"
#include "game/objects/object_list.h"
#include "game/stage/stage.h"

namespace {

// Pattern 4 also fires every fourth frame while a ship is this close across.
constexpr int ProximityRange = 10;
// Pattern 5 fires only while the enemy's top edge is in this band.
constexpr double BandTop = 100.0;
constexpr double BandBottom = 150.0;

// The fan of pattern 17 is laid out with this value of pi and not a finer one.
constexpr double FanPi = 3.1415926535;
constexpr double PerDegree = 0.005555555555555556;  // 1 / 180

enum ShotClass { ShotStraight, ShotAimed };

// Where a shot starts, relative to the firing enemy.
enum Placement {
  PlaceCentreMiddle,  // centred across, top edge on the enemy's middle line
  PlaceCentreCentre,  // centred both ways
  PlacePair,          // two shots at the middle line, one shot width apart
};

struct ShotRow {
  int pattern;
  ShotClass shotClass;
  int picture;  // into the stage's enemyShotImages
  Placement placement;
  double vx;  // for an aimed shot: its speed
  double vy;
  int damage;
};

// The patterns whose volley is a shot or two, in firing order.
constexpr ShotRow shotRows[] = {
    {1, ShotStraight, 0, PlaceCentreMiddle, 0.0, 3.0, 1},
    {2, ShotStraight, 1, PlaceCentreMiddle, 0.0, 1.0, 2},
    {3, ShotStraight, 2, PlacePair, 0.0, 4.0, 1},
    {4, ShotStraight, 3, PlaceCentreMiddle, 0.0, 5.0, 1},
    {6, ShotStraight, 6, PlaceCentreMiddle, 0.0, 1.0, 1},
    {7, ShotAimed, 7, PlaceCentreCentre, 5.0, 0.0, 1},
    {8, ShotAimed, 8, PlaceCentreMiddle, 4.0, 0.0, 1},
    {9, ShotStraight, 9, PlaceCentreMiddle, -0.5, 1.0, 2},
    {9, ShotStraight, 9, PlaceCentreMiddle, 0.5, 1.0, 2},
    {10, ShotAimed, 10, PlaceCentreMiddle, 6.0, 0.0, 2},
    {11, ShotStraight, 11, PlacePair, 0.0, 4.0, 1},
    {12, ShotAimed, 12, PlaceCentreMiddle, 1.0, 0.0, 3},
    {13, ShotStraight, 13, PlaceCentreMiddle, 0.0, 3.0, 7},
    {15, ShotStraight, 15, PlaceCentreMiddle, 3.0, 3.0, 1},
    {16, ShotAimed, 16, PlaceCentreMiddle, 4.0, 0.0, 1},
};

// When each pattern fires: a volley every `every` frames at frame `phase`
// of the round, or `burst` frames long, one volley every `step` frames of
// it; and what one volley is, in a few words.
struct Cadence {
  int every;
  int phase;
  int burst;
  int step;
  const char* volley;
};
constexpr Cadence cadences[20] = {
    {1, 0, 1, 1, "never fires"},
    {60, 4, 1, 1, "shot down"},
    {80, 10, 1, 1, "slow heavy shot down"},
    {60, 20, 1, 1, "pair down"},
    {60, 0, 1, 1, "fast shot down"},
    {10, 0, 1, 1, "row of five in y 100-150"},
    {40, 0, 1, 1, "slow shot down"},
    {150, 0, 20, 4, "aimed bursts of five"},
    {50, 0, 1, 1, "aimed shot"},
    {60, 0, 1, 1, "two shots spreading"},
    {50, 0, 6, 2, "fast aimed bursts of three"},
    {10, 0, 1, 1, "pair down"},
    {80, 0, 1, 1, "slow heavy aimed shot"},
    {90, 0, 1, 1, "very heavy shot down"},
    {80, 0, 1, 1, "ring of eight"},
    {60, 0, 1, 1, "shot down-right"},
    {90, 0, 1, 1, "aimed shot"},
    {80, 0, 1, 1, "fan of 11 + pair + 2 escorts"},
    {80, 0, 1, 1, "launches chasers and divers"},
    {100, 0, 1, 1, "launches heavy chasers"},
};

// The pictures of the volleys that are not rows of the table above.
constexpr int RowBigPicture = 5, RowSmallPicture = 4;
constexpr int RingPicture = 14;
constexpr int FanPicture = 16;
constexpr int FanPairPicture = 11;

// Enemy pictures of the launched enemies, and the patterns they fire.
constexpr int EscortPattern = 4;
constexpr int DiverPattern = 7;
constexpr int GunshipPattern = 13;
constexpr int EscortPicture = 3;
constexpr int EscortOffsetPicture = 6;  // the escorts' start uses this width
constexpr int SeekerPicture = 6;
constexpr int DiverPicture = 7;
constexpr int HeavySeekerPicture = 11;
constexpr int SlowGunshipPicture = 14;


// One volley's view of the firing enemy and its stage.
class Volley {
 public:
  Volley(Enemy& enemy, Stage& stage)
      : stage(stage), ex(enemy.x), ey(enemy.y), ew(WidthOf(enemy.sprite)),
        eh(HeightOf(enemy.sprite)) {}

  Sprite* ShotPicture(int k) { return stage.enemyShotImages.Get(k); }
  int ShotWidth(int k) { return WidthOf(ShotPicture(k)); }
  // A launched enemy's picture width; 0 when the stage lacks it.
  int EnemyWidth(int k) { return WidthOf(stage.enemyImages.Get(k)); }

  int CentredX(int ws) const { return PixelOf(ex + (ew - ws) / 2); }
  int MiddleY() const { return PixelOf(ey + eh / 2); }
  int CentredY(int hs) const { return PixelOf(ey + (eh - hs) / 2); }
  // The start across of an enemy with picture width w launched from here.
  double LaunchX(int w) const { return ex + (ew / 2 - w) / 2; }

  void Straight(int k, int shotX, int shotY, double vx, double vy, int damage) {
    Sprite* picture = ShotPicture(k);
    if (picture == nullptr) return;
    stage.enemyShots.Add(
        new EnemyShot(picture, stage.enemyShotShadows.Get(k), shotX, shotY, vx, vy, damage));
  }

  void Aimed(int k, int shotX, int shotY, double speed, int damage) {
    Sprite* picture = ShotPicture(k);
    if (picture == nullptr) return;
    stage.enemyShots.Add(
        new AimedShot(picture, stage.enemyShotShadows.Get(k), shotX, shotY, speed, damage));
  }

  // Two straight shots side by side, symmetric about the enemy's centre
  // line, the left one first.
  void Pair(int k, double vx, double vy, int damage) {
    int ws = ShotWidth(k);
    Straight(k, PixelOf(ex + ew / 2 - 1.5 * ws), MiddleY(), vx, vy, damage);
    Straight(k, PixelOf(ex + ew / 2 + ws / 2), MiddleY(), vx, vy, damage);
  }

  void Row(const ShotRow& row) {
    if (row.placement == PlacePair) {
      Pair(row.picture, row.vx, row.vy, row.damage);
      return;
    }
    Sprite* picture = ShotPicture(row.picture);
    int shotX = CentredX(WidthOf(picture));
    int shotY = row.placement == PlaceCentreCentre ? CentredY(HeightOf(picture)) : MiddleY();
    if (row.shotClass == ShotAimed) {
      Aimed(row.picture, shotX, shotY, row.vx, row.damage);
    } else {
      Straight(row.picture, shotX, shotY, row.vx, row.vy, row.damage);
    }
  }

  void LaunchNormal(int k, int startX, int startY, int targetX, int targetY, double speed,
                    int pattern, int hitPoints, int coin) {
    if (stage.enemyImages.Get(k) == nullptr) return;
    stage.enemies.Add(new NormalEnemy(k, startX, startY, targetX, targetY, speed, pattern,
                                      hitPoints, LayerAir, coin));
  }

  void LaunchGuided(int k, int startX, int startY, double speed, int pattern, int hitPoints,
                    int coin) {
    if (stage.enemyImages.Get(k) == nullptr) return;
    stage.enemies.Add(
        new GuidedEnemy(k, startX, startY, speed, pattern, hitPoints, LayerAir, coin));
  }

  Stage& stage;
  double ex, ey;
  int ew, eh;
};

// Pattern 5: a big shot in the middle and two small ones on each side, a
// small shot's width apart; the small ones outrun the big one.
void FireRow(Volley& v) {
  constexpr int Big = RowBigPicture, Small = RowSmallPicture;
  int w5 = v.ShotWidth(Big), w4 = v.ShotWidth(Small);
  int y = v.MiddleY();
  v.Straight(Big, v.CentredX(w5), y, 0.0, 4.0, 3);
  double leftStart = v.ex + (v.ew - w5) / 2;
  double rightStart = v.ex + v.ew / 2 + w5 / 2;
  v.Straight(Small, PixelOf(leftStart - 2 * w4), y, 0.0, 5.0, 2);
  v.Straight(Small, PixelOf(leftStart - 4 * w4), y, 0.0, 5.0, 2);
  v.Straight(Small, PixelOf(rightStart + w4), y, 0.0, 5.0, 2);
  v.Straight(Small, PixelOf(rightStart + 3 * w4), y, 0.0, 5.0, 2);
}

// Pattern 14: eight shots from one point, at speed 4 in the eight
// directions, starting straight up and turning anticlockwise on screen.
void FireRing(Volley& v) {
  constexpr int Picture = RingPicture;
  const double a = 4.0 / std::sqrt(2.0);
  const double velocities[8][2] = {{0.0, -4.0}, {-a, -a}, {-4.0, 0.0}, {-a, a},
                                   {0.0, 4.0},  {a, a},   {4.0, 0.0},  {a, -a}};
  Sprite* picture = v.ShotPicture(Picture);
  int shotX = v.CentredX(WidthOf(picture));
  int shotY = v.CentredY(HeightOf(picture));
  for (const auto& velocity : velocities) {
    v.Straight(Picture, shotX, shotY, velocity[0], velocity[1], 1);
  }
}

// Pattern 17: a fan of eleven shots opening downwards, a pair straight
// down, and two escorts that part to the left and to the right.
void FireFan(Volley& v) {
  int shotX = v.CentredX(v.ShotWidth(FanPicture));
  int shotY = v.MiddleY();
  for (int degrees = 15; degrees < 180; degrees += 15) {
    double theta = degrees * FanPi * PerDegree;
    v.Straight(FanPicture, shotX, shotY, 3.0 * std::cos(theta), 3.0 * std::sin(theta), 2);
  }
  v.Pair(FanPairPicture, 0.0, 4.0, 1);

  double across = v.LaunchX(v.EnemyWidth(EscortOffsetPicture));
  double middle = v.ey + v.eh / 2;
  int startX = PixelOf(across), startY = PixelOf(middle);
  v.LaunchNormal(EscortPicture, startX, startY, PixelOf(across - 5), PixelOf(middle + 1), 1.0,
                 EscortPattern, 2, 0);
  v.LaunchNormal(EscortPicture, startX, startY, PixelOf(across + 5), PixelOf(middle + 1), 1.0,
                 EscortPattern, 2, 0);
}

// Pattern 18: a seeker every time, and one time in three a diver that
// goes straight down.
void FireCarrier(Volley& v) {
  int startY = PixelOf(v.ey + v.eh / 2);
  v.LaunchGuided(SeekerPicture, PixelOf(v.LaunchX(v.EnemyWidth(SeekerPicture))), startY, 2.0, 0,
                 1, 1);
  if (RandomBelow(3) == 0) {
    int startX = PixelOf(v.LaunchX(v.EnemyWidth(DiverPicture)));
    v.LaunchNormal(DiverPicture, startX, startY, startX, 500, 2.0, DiverPattern, 5, 0);
  }
}

// Pattern 19: a slower, tougher seeker every time, and one time in three a
// slow gunship that drifts off to the left.
void FireHeavyCarrier(Volley& v) {
  double middle = v.ey + v.eh / 2;
  int startY = PixelOf(middle);
  v.LaunchGuided(HeavySeekerPicture, PixelOf(v.LaunchX(v.EnemyWidth(HeavySeekerPicture))), startY,
                 1.0, 0, 3, 1);
  if (RandomBelow(3) == 0) {
    double across = v.LaunchX(v.EnemyWidth(SlowGunshipPicture));
    v.LaunchNormal(SlowGunshipPicture, PixelOf(across), startY, PixelOf(across - 20),
                   PixelOf(middle + 5), 0.5, GunshipPattern, 5, 0);
  }
}

// Pattern 4's extra shots: a ship (in or out of the game) lined up with the
// enemy, left edges within ProximityRange.
bool ShipLinedUp(double ex) {
  if (theGame == nullptr || !theGame->players) return false;
  for (int i = 0; i < theGame->playerCount; ++i) {
    if (std::abs(PixelOf(theGame->players[i].x - ex)) <= ProximityRange) return true;
  }
  return false;
}

}  // namespace

bool Enemy::ReadyToFire() {
  if (firePattern < 1 || firePattern > FirePatternCount) return false;
  const Cadence& c = cadences[firePattern];
  const int n = frameCount;
  const bool due = c.burst <= 1 ? n % c.every == c.phase : n % c.every < c.burst && n % c.step == 0;
  if (firePattern == 4) return due || (n % 4 == 1 && ShipLinedUp(x));
  if (firePattern == 5) return y >= BandTop && y <= BandBottom && due;
  return due;
}

FirePatternFacts FirePatternFactsOf(int pattern) {
  FirePatternFacts facts;
  if (pattern < 1 || pattern > Enemy::FirePatternCount) return facts;
  const Cadence& c = cadences[pattern];
  facts.every = c.every;
  facts.whenLinedUp = pattern == 4;
  facts.volley = c.volley;
  auto addShot = [&facts](int k) {
    for (int have : facts.shots)
      if (have == k) return;
    facts.shots.push_back(k);
  };
  for (const ShotRow& row : shotRows) {
    if (row.pattern == pattern) addShot(row.picture);
  }
  // What a launched enemy fires with its own pattern.
  auto launch = [&](int picture, int ownPattern) {
    facts.enemies.push_back(picture);
    for (const ShotRow& row : shotRows) {
      if (row.pattern == ownPattern) addShot(row.picture);
    }
  };
  switch (pattern) {
    case 5: addShot(RowBigPicture); addShot(RowSmallPicture); break;
    case 14: addShot(RingPicture); break;
    case 17:
      addShot(FanPicture);
      addShot(FanPairPicture);
      launch(EscortPicture, EscortPattern);
      // The escorts' start is worked out from this picture's width.
      facts.enemies.push_back(EscortOffsetPicture);
      break;
    case 18: launch(SeekerPicture, 0); launch(DiverPicture, DiverPattern); break;
    case 19: launch(HeavySeekerPicture, 0); launch(SlowGunshipPicture, GunshipPattern); break;
    default: break;
  }
  std::sort(facts.shots.begin(), facts.shots.end());
  std::sort(facts.enemies.begin(), facts.enemies.end());
  return facts;
}

void Enemy::Fire() {
  Stage* stage = theGame != nullptr ? theGame->stage.get() : nullptr;
  if (stage == nullptr || firePattern < 1 || firePattern > FirePatternCount) return;
  Volley volley(*this, *stage);
  switch (firePattern) {
    case 5: FireRow(volley); return;
    case 14: FireRing(volley); return;
    case 17: FireFan(volley); return;
    case 18: FireCarrier(volley); return;
    case 19: FireHeavyCarrier(volley); return;
    default:
      for (const ShotRow& row : shotRows) {
        if (row.pattern == firePattern) volley.Row(row);
      }
  }
}
