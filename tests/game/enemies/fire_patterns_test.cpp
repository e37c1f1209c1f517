// The fire patterns: on which frames each fires, and what one volley
// creates, worked out by hand from the pictures' sizes in the test world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "enemy_world.h"
#include "game/objects/enemy_shots.h"
#include "game/objects/object_list.h"

namespace {

class FirePatterns : public EnemyWorld {
 protected:
  // A level enemy of picture 0 (20 x 16) that never moves by itself.
  NormalEnemy* AddFiringEnemy(int pattern, double x, double y) {
    auto* enemy = new NormalEnemy(0, 100, 200, 100, 201, 1.0, pattern, 1, LayerAir, 0);
    enemy->x = x;
    enemy->y = y;
    stage().enemies.Add(enemy);
    return enemy;
  }

  // The frames from 1 to last on which the enemy would fire.
  static std::vector<int> FiringFrames(Enemy& enemy, int last) {
    std::vector<int> frames;
    for (int n = 1; n <= last; ++n) {
      enemy.frameCount = n;
      if (enemy.ReadyToFire()) frames.push_back(n);
    }
    return frames;
  }
};

TEST_F(FirePatterns, EachPatternFiresOnItsOwnFrames) {
  struct Case {
    int pattern;
    std::vector<int> frames;  // every firing frame from 1 to 320
  };
  const Case cases[] = {
      {1, {4, 64, 124, 184, 244, 304}},
      {2, {10, 90, 170, 250}},
      {3, {20, 80, 140, 200, 260, 320}},
      {4, {60, 120, 180, 240, 300}},  // no ship lined up
      {5, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190,
           200, 210, 220, 230, 240, 250, 260, 270, 280, 290, 300, 310, 320}},
      {6, {40, 80, 120, 160, 200, 240, 280, 320}},
      // Bursts: n = 0 is never asked, so the first burst has four shots.
      {7, {4, 8, 12, 16, 152, 156, 160, 164, 168, 300, 304, 308, 312, 316}},
      {8, {50, 100, 150, 200, 250, 300}},
      {9, {60, 120, 180, 240, 300}},
      {10, {2, 4, 50, 52, 54, 100, 102, 104, 150, 152, 154, 200, 202, 204, 250, 252, 254, 300, 302, 304}},
      {11, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190,
            200, 210, 220, 230, 240, 250, 260, 270, 280, 290, 300, 310, 320}},
      {12, {80, 160, 240, 320}},
      {13, {90, 180, 270}},
      {14, {80, 160, 240, 320}},
      {15, {60, 120, 180, 240, 300}},
      {16, {90, 180, 270}},
      {17, {80, 160, 240, 320}},
      {18, {80, 160, 240, 320}},
      {19, {100, 200, 300}},
      {0, {}},
      {20, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Inside pattern 5's band.
    NormalEnemy* enemy = AddFiringEnemy(c.pattern, 100.0, 120.0);
    EXPECT_EQ(FiringFrames(*enemy, 320), c.frames);
  }
}

TEST_F(FirePatterns, PatternFourAlsoFiresEveryFourthFrameAtALinedUpShip) {
  struct Case {
    double shipX;
    int shipState;
    bool linedUp;
  };
  const Case cases[] = {
      {110.0, Flying, true},    // 10 to the right
      {90.0, Flying, true},     // 10 to the left
      {110.9, Flying, true},    // 10.9 truncates to 10
      {111.0, Flying, false},   // 11
      {88.5, Flying, false},    // -11.5 truncates to -11
      {89.5, Flying, true},     // -10.5 truncates toward zero, to -10
      {100.0, Out, true},       // a ship out of the game counts where it was left
      {105.0, Exploding, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shipX);
    ParkShips();
    ship(1).x = c.shipX;
    ship(1).state = static_cast<ShipState>(c.shipState);
    NormalEnemy* enemy = AddFiringEnemy(4, 100.0, 200.0);
    std::vector<int> expected;
    for (int n = 1; n <= 130; ++n) {
      if (n % 60 == 0 || (c.linedUp && n % 4 == 1)) expected.push_back(n);
    }
    EXPECT_EQ(FiringFrames(*enemy, 130), expected);
  }
}

TEST_F(FirePatterns, PatternFiveFiresOnlyInsideItsBand) {
  const struct {
    double y;
    bool fires;
  } cases[] = {{99.9, false}, {100.0, true}, {125.0, true}, {150.0, true}, {150.1, false},
               {-20.0, false}, {400.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    NormalEnemy* enemy = AddFiringEnemy(5, 100.0, c.y);
    enemy->frameCount = 10;
    EXPECT_EQ(enemy->ReadyToFire(), c.fires);
    enemy->frameCount = 15;
    EXPECT_FALSE(enemy->ReadyToFire());
  }
}

// One expected shot. For an aimed shot only the length of the velocity is
// known (the ship is chosen at random): vx holds the speed.
struct Shot {
  int kind;
  int picture;
  int x, y;
  double vx, vy;
  int damage;
};

constexpr int S = KindEnemyShot;
constexpr int A = KindAimedShot;

TEST_F(FirePatterns, EachVolleyPlacesItsShots) {
  // The enemy is picture 0, 20 x 16, at (100.5, 200.75): its middle line is
  // y = 208; shot picture k is (4 + k) x (3 + k).
  const double a = 4.0 / std::sqrt(2.0);
  struct Case {
    int pattern;
    std::vector<Shot> shots;  // in creation order
  };
  const Case cases[] = {
      {1, {{S, 0, 108, 208, 0, 3, 1}}},
      {2, {{S, 1, 107, 208, 0, 1, 2}}},
      {3, {{S, 2, 101, 208, 0, 4, 1}, {S, 2, 113, 208, 0, 4, 1}}},
      {4, {{S, 3, 106, 208, 0, 5, 1}}},
      {5,
       {{S, 5, 105, 208, 0, 4, 3},
        {S, 4, 89, 208, 0, 5, 2},
        {S, 4, 73, 208, 0, 5, 2},
        {S, 4, 122, 208, 0, 5, 2},
        {S, 4, 138, 208, 0, 5, 2}}},
      {6, {{S, 6, 105, 208, 0, 1, 1}}},
      {7, {{A, 7, 104, 203, 5, 0, 1}}},  // centred both ways
      {8, {{A, 8, 104, 208, 4, 0, 1}}},
      {9, {{S, 9, 103, 208, -0.5, 1, 2}, {S, 9, 103, 208, 0.5, 1, 2}}},
      {10, {{A, 10, 103, 208, 6, 0, 2}}},
      {11, {{S, 11, 88, 208, 0, 4, 1}, {S, 11, 117, 208, 0, 4, 1}}},
      {12, {{A, 12, 102, 208, 1, 0, 3}}},
      {13, {{S, 13, 101, 208, 0, 3, 7}}},
      {14,
       {{S, 14, 101, 200, 0, -4, 1},
        {S, 14, 101, 200, -a, -a, 1},
        {S, 14, 101, 200, -4, 0, 1},
        {S, 14, 101, 200, -a, a, 1},
        {S, 14, 101, 200, 0, 4, 1},
        {S, 14, 101, 200, a, a, 1},
        {S, 14, 101, 200, 4, 0, 1},
        {S, 14, 101, 200, a, -a, 1}}},
      {15, {{S, 15, 100, 208, 3, 3, 1}}},
      {16, {{A, 16, 100, 208, 4, 0, 1}}},
      {0, {}},
      {20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    stage().enemyShots.Clear();
    NormalEnemy* enemy = AddFiringEnemy(c.pattern, 100.5, 200.75);
    int enemiesBefore = stage().enemies.count;
    enemy->Fire();
    EXPECT_EQ(stage().enemies.count, enemiesBefore);
    std::vector<GameObject*> made = InOrder(stage().enemyShots);
    ASSERT_EQ(made.size(), c.shots.size());
    for (size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE(i);
      const Shot& want = c.shots[i];
      auto* shot = static_cast<Projectile*>(made[i]);
      EXPECT_EQ(shot->kind, want.kind);
      EXPECT_EQ(shot->sprite, stage().enemyShotImages.Get(want.picture));
      EXPECT_EQ(shot->shadow, stage().enemyShotShadows.Get(want.picture));
      EXPECT_EQ(shot->x, want.x);
      EXPECT_EQ(shot->y, want.y);
      if (want.kind == A) {
        EXPECT_NEAR(std::hypot(shot->vx, shot->vy), want.vx, 1e-9);
      } else {
        EXPECT_DOUBLE_EQ(shot->vx, want.vx);
        EXPECT_DOUBLE_EQ(shot->vy, want.vy);
      }
      EXPECT_EQ(shot->damage, want.damage);
    }
  }
}

TEST_F(FirePatterns, TheRingLeavesOnePointInEightDirections) {
  NormalEnemy* enemy = AddFiringEnemy(14, 100.5, 200.75);
  enemy->Fire();
  std::vector<GameObject*> shots = InOrder(stage().enemyShots);
  ASSERT_EQ(shots.size(), 8u);
  const double d = 4.0 / std::sqrt(2.0);
  const double offsets[8][2] = {{0, -4}, {-d, -d}, {-4, 0}, {-d, d}, {0, 4}, {d, d}, {4, 0}, {d, -d}};
  stage().enemyShots.UpdateAll();
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(shots[i]->x, 101 + offsets[i][0], 1e-12) << i;
    EXPECT_NEAR(shots[i]->y, 200 + offsets[i][1], 1e-12) << i;
  }
}

TEST_F(FirePatterns, TheFanOpensDownwardsWithAPairAndTwoEscorts) {
  NormalEnemy* enemy = AddFiringEnemy(17, 100.5, 200.75);
  enemy->Fire();
  std::vector<GameObject*> shots = InOrder(stage().enemyShots);
  ASSERT_EQ(shots.size(), 13u);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    auto* shot = static_cast<Projectile*>(shots[i]);
    double theta = 15.0 * (i + 1) * 3.1415926535 * 0.005555555555555556;
    EXPECT_EQ(shot->kind, KindEnemyShot);
    EXPECT_EQ(shot->sprite, stage().enemyShotImages.Get(16));
    EXPECT_EQ(shot->x, 100);  // (20 - 20) / 2
    EXPECT_EQ(shot->y, 208);
    EXPECT_DOUBLE_EQ(shot->vx, 3.0 * std::cos(theta));
    EXPECT_DOUBLE_EQ(shot->vy, 3.0 * std::sin(theta));
    EXPECT_GT(shot->vy, 0.0);
    EXPECT_EQ(shot->damage, 2);
  }
  // Straight down in the middle of the fan.
  EXPECT_NEAR(shots[5]->x + static_cast<Projectile*>(shots[5])->vx, 100.0, 1e-9);
  const int pairX[2] = {88, 117};
  for (int i = 0; i < 2; ++i) {
    auto* shot = static_cast<Projectile*>(shots[11 + i]);
    EXPECT_EQ(shot->sprite, stage().enemyShotImages.Get(11));
    EXPECT_EQ(shot->x, pairX[i]);
    EXPECT_EQ(shot->y, 208);
    EXPECT_DOUBLE_EQ(shot->vx, 0.0);
    EXPECT_DOUBLE_EQ(shot->vy, 4.0);
    EXPECT_EQ(shot->damage, 1);
  }

  // The escorts start at (100.5 + (10 - 12) / 2, 208.75), truncated: the
  // width of enemy picture 6, not their own, sets the offset.
  std::vector<GameObject*> enemies = InOrder(stage().enemies);
  ASSERT_EQ(enemies.size(), 3u);
  const double across[2] = {-5.0, 5.0};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* escort = static_cast<Enemy*>(enemies[1 + i]);
    EXPECT_EQ(escort->kind, KindNormalEnemy);
    EXPECT_EQ(escort->sprite, stage().enemyImages.Get(3));
    EXPECT_EQ(escort->x, 99);
    EXPECT_EQ(escort->y, 208);
    EXPECT_DOUBLE_EQ(escort->vx, across[i] / std::sqrt(26.0));
    EXPECT_DOUBLE_EQ(escort->vy, 1.0 / std::sqrt(26.0));
    EXPECT_EQ(escort->firePattern, 4);
    EXPECT_EQ(escort->hitPoints, 2);
    EXPECT_EQ(escort->layer, LayerAir);
    EXPECT_EQ(escort->dropsCoin, 0);
    EXPECT_EQ(escort->frameCount, 0);
  }
}

// The carriers draw RandomBelow(2) for the seeker's target, then
// RandomBelow(3): a seed is found for each outcome of the second draw.
unsigned SeedWhoseSecondDrawIs(bool zero) {
  for (unsigned seed = 1;; ++seed) {
    SeedRandom(seed);
    NextRandom();
    if ((NextRandom() % 3 == 0) == zero) return seed;
  }
}

TEST_F(FirePatterns, CarriersLaunchASeekerAndOneTimeInThreeASecondEnemy) {
  struct Launch {
    int kind, picture, x, y;
    double vx, vy;
    int pattern, hitPoints, dropsCoin;
  };
  struct Case {
    int pattern;
    bool secondDrawZero;
    std::vector<Launch> launched;  // in creation order
  };
  // The carrier is picture 0, 20 x 16, at (100.5, 200.75).
  const Case cases[] = {
      {18, true,
       {{KindGuidedEnemy, 6, 99, 208, 2.0, 0.0, 0, 1, 1},
        {KindNormalEnemy, 7, 98, 208, 0.0, 2.0, 7, 5, 0}}},
      {18, false, {{KindGuidedEnemy, 6, 99, 208, 2.0, 0.0, 0, 1, 1}}},
      {19, true,
       {{KindGuidedEnemy, 11, 97, 208, 1.0, 0.0, 0, 3, 1},
        {KindNormalEnemy, 14, 96, 208, -20 * 0.5 / std::sqrt(425.0), 5 * 0.5 / std::sqrt(425.0),
         13, 5, 0}}},
      {19, false, {{KindGuidedEnemy, 11, 97, 208, 1.0, 0.0, 0, 3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern * 10 + c.secondDrawZero);
    stage().enemies.Clear();
    stage().enemyShots.Clear();
    NormalEnemy* carrier = AddFiringEnemy(c.pattern, 100.5, 200.75);
    SeedRandom(SeedWhoseSecondDrawIs(c.secondDrawZero));
    carrier->Fire();
    EXPECT_EQ(stage().enemyShots.count, 0);
    std::vector<GameObject*> enemies = InOrder(stage().enemies);
    ASSERT_EQ(enemies.size(), 1 + c.launched.size());
    for (size_t i = 0; i < c.launched.size(); ++i) {
      SCOPED_TRACE(i);
      const Launch& want = c.launched[i];
      auto* enemy = static_cast<Enemy*>(enemies[1 + i]);
      EXPECT_EQ(enemy->kind, want.kind);
      EXPECT_EQ(enemy->sprite, stage().enemyImages.Get(want.picture));
      EXPECT_EQ(enemy->shadow, stage().enemyShadows.Get(want.picture));
      EXPECT_EQ(enemy->flashSprite, stage().enemyFlashes.Get(want.picture));
      EXPECT_EQ(enemy->x, want.x);
      EXPECT_EQ(enemy->y, want.y);
      EXPECT_DOUBLE_EQ(enemy->vx, want.vx);
      EXPECT_DOUBLE_EQ(enemy->vy, want.vy);
      EXPECT_EQ(enemy->firePattern, want.pattern);
      EXPECT_EQ(enemy->hitPoints, want.hitPoints);
      EXPECT_EQ(enemy->layer, LayerAir);
      EXPECT_EQ(enemy->dropsCoin, want.dropsCoin);
      if (want.kind == KindGuidedEnemy) {
        EXPECT_NE(static_cast<GuidedEnemy*>(enemy)->target, nullptr);
      }
    }
  }
}

TEST_F(FirePatterns, ACarrierAboveTheScreenLaunchesFromJustAboveTheTop) {
  NormalEnemy* carrier = AddFiringEnemy(18, 100.0, -30.0);
  SeedRandom(SeedWhoseSecondDrawIs(true));
  carrier->Fire();
  std::vector<GameObject*> enemies = InOrder(stage().enemies);
  ASSERT_EQ(enemies.size(), 3u);
  EXPECT_EQ(enemies[1]->y, -enemyHeights[6]);
  EXPECT_EQ(enemies[2]->y, -enemyHeights[7]);
}

TEST_F(FirePatterns, PicturesTheStageLacksAreLeftOutOfTheVolley) {
  struct Case {
    int shotPictures, enemyPictures, pattern;
    int shots, enemies;  // created by one volley
  };
  const Case cases[] = {
      {11, 15, 11, 0, 0},   // no picture 11: no pair
      {11, 15, 9, 2, 0},    // picture 9 is there
      {5, 15, 5, 4, 0},     // the centre picture 5 is missing, the side shots fly
      {16, 15, 17, 2, 2},   // no fan picture 16: the pair and the escorts remain
      {17, 3, 17, 13, 0},   // no escort picture 3
      {17, 7, 18, 0, 1},    // the seeker (6) but no diver (7)
      {17, 6, 18, 0, 0},    // neither
      {17, 12, 19, 0, 1},   // the heavy seeker (11) but no gunship (14)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern * 1000 + c.shotPictures * 10 + c.enemyPictures);
    stage().enemies.Clear();
    stage().enemyShots.Clear();
    MakeShotPictures(c.shotPictures);
    MakeEnemyPictures(c.enemyPictures);
    NormalEnemy* enemy = AddFiringEnemy(c.pattern, 100.5, 200.75);
    SeedRandom(SeedWhoseSecondDrawIs(true));
    enemy->Fire();
    EXPECT_EQ(stage().enemyShots.count, c.shots);
    EXPECT_EQ(stage().enemies.count - 1, c.enemies);
  }
}

}  // namespace

namespace {

// The pictures the tools are told a pattern needs are the ones its volleys
// use: fired many times (the carriers launch their second enemy one time in
// three), every shot picture and launched enemy's picture is among them,
// and each of them is used, directly or by a launched enemy's own volley.
TEST_F(FirePatterns, WhatThePatternsAreSaidToNeedIsWhatTheyUse) {
  for (int pattern = 1; pattern <= Enemy::FirePatternCount; ++pattern) {
    const FirePatternFacts facts = FirePatternFactsOf(pattern);
    EXPECT_GT(facts.every, 0) << pattern;
    std::vector<int> shots, enemies;
    auto note = [](std::vector<int>& seen, int k) {
      for (int have : seen)
        if (have == k) return;
      seen.push_back(k);
    };
    for (int volley = 0; volley < 30; ++volley) {
      stage().enemies.Clear();
      stage().enemyShots.Clear();
      NormalEnemy* enemy = AddFiringEnemy(pattern, 200, 120);
      enemy->Fire();
      for (GameObject* o : InOrder(stage().enemyShots)) {
        for (int k = 0; k < stage().enemyShotImages.count; ++k)
          if (static_cast<MovingObject*>(o)->sprite == &stage().enemyShotImages[k]) note(shots, k);
      }
      for (GameObject* o : InOrder(stage().enemies)) {
        if (o == enemy) continue;
        auto* launched = static_cast<Enemy*>(o);
        for (int k = 0; k < stage().enemyImages.count; ++k)
          if (launched->sprite == &stage().enemyImages[k]) note(enemies, k);
        // What the launched enemy fires counts too.
        for (int n = 0; n < 200; ++n) {
          launched->frameCount = n;
          if (!launched->ReadyToFire()) continue;
          const int before = stage().enemyShots.count;
          launched->Fire();
          if (stage().enemyShots.count > before) break;
        }
        for (GameObject* s : InOrder(stage().enemyShots)) {
          for (int k = 0; k < stage().enemyShotImages.count; ++k)
            if (static_cast<MovingObject*>(s)->sprite == &stage().enemyShotImages[k]) note(shots, k);
        }
      }
    }
    std::sort(shots.begin(), shots.end());
    std::vector<int> said = facts.shots;
    std::sort(said.begin(), said.end());
    EXPECT_EQ(shots, said) << "shots of pattern " << pattern;
    for (int k : enemies) {
      EXPECT_NE(std::find(facts.enemies.begin(), facts.enemies.end(), k), facts.enemies.end())
          << "pattern " << pattern << " launches enemy picture " << k;
    }
  }
}

}  // namespace
