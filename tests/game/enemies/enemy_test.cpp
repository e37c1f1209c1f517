// The enemy classes: their courses, damage and the kill, the coin, the
// explosion, and the guided shots that lose a deleted target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemy_world.h"
#include "game/objects/bomb.h"
#include "game/objects/coin.h"
#include "game/objects/object_list.h"
#include "game/objects/player_shots.h"

namespace {

using Enemies = EnemyWorld;

TEST_F(Enemies, AScriptRecordBuildsItsKindWithItsNumbers) {
  auto normal = MakeDef(MovementNormal, 2, 1, 7, {100, 50, 103, 54}, {2.5}, LayerLand, 1);
  Enemy* enemy = CreateEnemy(*normal);
  ASSERT_NE(enemy, nullptr);
  stage().enemies.Add(enemy);
  EXPECT_EQ(enemy->kind, KindNormalEnemy);
  EXPECT_EQ(enemy->sprite, stage().enemyImages.Get(2));
  EXPECT_EQ(enemy->shadow, stage().enemyShadows.Get(2));
  EXPECT_EQ(enemy->flashSprite, stage().enemyFlashes.Get(2));
  EXPECT_EQ(enemy->explosionFrames, stage().enemyBlastImages.Get(0));
  EXPECT_EQ(enemy->x, 100);
  EXPECT_EQ(enemy->y, 50);
  EXPECT_DOUBLE_EQ(enemy->vx, 3 * 2.5 / 5);
  EXPECT_DOUBLE_EQ(enemy->vy, 4 * 2.5 / 5);
  EXPECT_EQ(enemy->firePattern, 1);
  EXPECT_EQ(enemy->hitPoints, 7);
  EXPECT_EQ(enemy->layer, LayerLand);
  EXPECT_EQ(enemy->dropsCoin, 1);
  EXPECT_EQ(enemy->state, Flying);
  EXPECT_EQ(enemy->frameCount, 0);

  // Records that cannot make an enemy make none.
  auto unknown = MakeDef(0, 0, 1, 1, {}, {});
  EXPECT_EQ(CreateEnemy(*unknown), nullptr);
  auto noPicture = MakeDef(MovementNormal, EnemyPictureCount, 1, 1, {0, 0, 0, 10}, {1});
  EXPECT_EQ(CreateEnemy(*noPicture), nullptr);
  auto negativePicture = MakeDef(MovementGuided, -1, 1, 1, {0, 0}, {1});
  EXPECT_EQ(CreateEnemy(*negativePicture), nullptr);
  auto onePoint = MakeDef(MovementTrace, 0, 1, 1, {10, 10}, {});
  EXPECT_EQ(CreateEnemy(*onePoint), nullptr);
  auto shortPath = MakeDef(MovementTrace, 0, 1, 1, {10, 10, 20, 20}, {});
  EXPECT_EQ(CreateEnemy(*shortPath), nullptr);
}

TEST_F(Enemies, AStartOnOrAboveTheTopEdgePutsThePictureJustAboveIt) {
  const struct {
    int startY;
    double y;
  } cases[] = {{0, -16.0}, {-100, -16.0}, {1, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startY);
    // Level flight: not removed by the first update, since y + h = 0.
    auto* enemy = new NormalEnemy(0, 200, c.startY, 300, c.startY, 1.0, 0, 1, LayerAir, 0);
    stage().enemies.Add(enemy);
    EXPECT_EQ(enemy->y, c.y);
    EXPECT_DOUBLE_EQ(enemy->vx, 1.0);
    EXPECT_DOUBLE_EQ(enemy->vy, 0.0);
    EXPECT_EQ(enemy->Update(), 1);
    EXPECT_EQ(enemy->frameCount, 1);
  }
}

TEST_F(Enemies, OnlyTheLeftEdgePastFiveHundredIsOffTheRight) {
  const struct {
    double x, y;
    int off;
  } cases[] = {
      {500.0, 100.0, 0},   {500.01, 100.0, 1}, {-20.0, 100.0, 0}, {-20.01, 100.0, 1},
      {100.0, -16.0, 0},   {100.0, -16.5, 1},  {100.0, 480.0, 0}, {100.0, 480.5, 1},
      {NAN, 100.0, 1},     {100.0, NAN, 1},
  };
  auto* enemy = new NormalEnemy(0, 100, 100, 100, 200, 1.0, 0, 1, LayerAir, 0);
  stage().enemies.Add(enemy);
  for (const auto& c : cases) {
    enemy->x = c.x;
    enemy->y = c.y;
    EXPECT_EQ(enemy->IsOffScreen(), c.off) << c.x << ", " << c.y;
  }
}

TEST_F(Enemies, TheBattleSoundHeraldsOnlyAStraightFlyerWithPatternFive) {
  const struct {
    int kind, pattern, plays;
  } cases[] = {{MovementNormal, 5, 1}, {MovementNormal, 4, 0}, {MovementTrace, 5, 0},
               {MovementGuided, 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.pattern);
    platform::headless::ClearLogs();
    std::vector<int> points = c.kind == MovementGuided ? std::vector<int>{10, 10}
                                                       : std::vector<int>{10, 10, 10, 400};
    auto def = MakeDef(c.kind, 0, c.pattern, 1, points, {1.0});
    Enemy* enemy = CreateEnemy(*def);
    ASSERT_NE(enemy, nullptr);
    stage().enemies.Add(enemy);
    EXPECT_EQ(TimesPlayed("Battle.snd"), c.plays);
  }
}

TEST_F(Enemies, AStraightFlyerWithNoDirectionLeavesAtItsFirstUpdate) {
  auto* enemy = new NormalEnemy(0, 100, 100, 100, 100, 2.0, 1, 1, LayerAir, 0);
  stage().enemies.Add(enemy);
  EXPECT_TRUE(std::isnan(enemy->vx));
  stage().enemies.UpdateAll();
  EXPECT_EQ(stage().enemies.count, 0);
}

TEST_F(Enemies, ATraceEnemyArrivesWithinFourPixelsAndLeavesOneUpdateLater) {
  // From (100, 100) down to (100, 110): the waypoint counts as reached once
  // the truncated distance is at most 4, before that update's step.
  struct Case {
    double speed;
    int arrivalUpdate;
  };
  const Case cases[] = {{2.0, 4}, {3.0, 3}, {5.5, 2}, {1.0, 7}, {0.9, 7}, {10.0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    auto def = MakeDef(MovementTrace, 0, 0, 1, {100, 100, 100, 110}, {c.speed});
    Enemy* made = CreateEnemy(*def);
    ASSERT_NE(made, nullptr);
    auto* enemy = static_cast<TraceEnemy*>(made);
    stage().enemies.Add(enemy);
    EXPECT_EQ(enemy->legCount, 1);
    EXPECT_DOUBLE_EQ(enemy->vy, c.speed);
    for (int update = 1; update <= c.arrivalUpdate; ++update) {
      ASSERT_EQ(enemy->Update(), 1) << update;
      EXPECT_EQ(enemy->waypointIndex, update == c.arrivalUpdate ? 1 : 0) << update;
      // The step of the arrival is made with the last velocity.
      EXPECT_DOUBLE_EQ(enemy->y, 100 + update * c.speed) << update;
    }
    EXPECT_EQ(enemy->Update(), 0);
    stage().enemies.Clear();
  }
}

TEST_F(Enemies, ATraceEnemyTurnsOnlyAtAWaypoint) {
  auto def = MakeDef(MovementTrace, 0, 0, 1, {100, 100, 100, 110, 140, 110}, {2.0, 4.0});
  auto* enemy = static_cast<TraceEnemy*>(CreateEnemy(*def));
  ASSERT_NE(enemy, nullptr);
  stage().enemies.Add(enemy);
  for (int i = 0; i < 3; ++i) enemy->Update();
  EXPECT_DOUBLE_EQ(enemy->vx, 0.0);
  EXPECT_DOUBLE_EQ(enemy->y, 106.0);
  // Reached at (100, 106): aimed at (140, 110) from the truncated offsets.
  enemy->Update();
  EXPECT_EQ(enemy->waypointIndex, 1);
  const double length = std::sqrt(40.0 * 40.0 + 4.0 * 4.0);
  EXPECT_DOUBLE_EQ(enemy->vx, 40 * 4.0 / length);
  EXPECT_DOUBLE_EQ(enemy->vy, 4 * 4.0 / length);
  EXPECT_DOUBLE_EQ(enemy->x, 100 + 40 * 4.0 / length);
  EXPECT_DOUBLE_EQ(enemy->y, 106 + 4 * 4.0 / length);
}

TEST_F(Enemies, AGuidedEnemyStepsCentreToCentreAtItsSpeed) {
  ship(0).x = 200.0;
  ship(0).y = 300.0;
  ship(1).x = 200.0;
  ship(1).y = 300.0;
  auto* enemy = new GuidedEnemy(0, 100, 100, 3.0, 0, 1, LayerAir, 0);
  stage().enemies.Add(enemy);
  ASSERT_NE(enemy->target, nullptr);
  // Centres: ship (215, 314), enemy (110, 108): dx 105, dy 206.
  const double length = std::sqrt(105.0 * 105.0 + 206.0 * 206.0);
  EXPECT_EQ(enemy->Update(), 1);
  EXPECT_DOUBLE_EQ(enemy->x, 100 + 105 * 3.0 / length);
  EXPECT_DOUBLE_EQ(enemy->y, 100 + 206 * 3.0 / length);
  // The speed stays in vx; the velocity is not what it moves by.
  EXPECT_DOUBLE_EQ(enemy->vx, 3.0);
  EXPECT_DOUBLE_EQ(enemy->vy, 0.0);
}

TEST_F(Enemies, AGuidedEnemyTruncatesItsStepTowardZero) {
  // The ship's centre lies up and to the left: the offsets -95.5 and -94.25
  // truncate to -95 and -94, not to -96 and -95.
  for (int i = 0; i < 2; ++i) {
    ship(i).x = 200.0;
    ship(i).y = 300.0;
  }
  auto* enemy = new GuidedEnemy(0, 300, 400, 2.0, 0, 1, LayerAir, 0);
  stage().enemies.Add(enemy);
  enemy->x = 300.5;
  enemy->y = 400.25;
  const double length = std::sqrt(95.0 * 95.0 + 94.0 * 94.0);
  EXPECT_EQ(enemy->Update(), 1);
  EXPECT_DOUBLE_EQ(enemy->x, 300.5 - 95 * 2.0 / length);
  EXPECT_DOUBLE_EQ(enemy->y, 400.25 - 94 * 2.0 / length);
}

TEST_F(Enemies, AGuidedEnemyWhoseTargetIsOutDriftsRightUntilItLeaves) {
  for (int i = 0; i < 2; ++i) ship(i).state = Out;
  auto* enemy = new GuidedEnemy(0, 495, 200, 2.0, 0, 1, LayerAir, 0);
  stage().enemies.Add(enemy);
  stage().enemies.UpdateAll();
  EXPECT_DOUBLE_EQ(enemy->x, 497.0);
  stage().enemies.UpdateAll();
  EXPECT_DOUBLE_EQ(enemy->x, 499.0);
  EXPECT_DOUBLE_EQ(enemy->y, 200.0);
  stage().enemies.UpdateAll();  // 501: past the playfield
  EXPECT_EQ(stage().enemies.count, 0);
}

TEST_F(Enemies, AGuidedEnemyOnItsTargetsCentreIsRemovedByThatUpdate) {
  // Ship centre (215, 314); enemy 20 x 16 placed so that its centre is the
  // same after truncation.
  for (int i = 0; i < 2; ++i) {
    ship(i).x = 200.0;
    ship(i).y = 300.0;
  }
  auto* enemy = new GuidedEnemy(0, 205, 306, 2.0, 0, 1, LayerAir, 0);
  stage().enemies.Add(enemy);
  enemy->x += 0.5;  // truncation still finds no offset
  stage().enemies.UpdateAll();
  EXPECT_EQ(stage().enemies.count, 0);
}

TEST_F(Enemies, WithNoShipsAGuidedEnemyFliesLevel) {
  theGame->players.reset();
  theGame->playerCount = 0;
  auto* enemy = new GuidedEnemy(0, 100, 100, 2.0, 0, 1, LayerAir, 0);
  stage().enemies.Add(enemy);
  EXPECT_EQ(enemy->target, nullptr);
  stage().enemies.UpdateAll();
  EXPECT_DOUBLE_EQ(enemy->x, 102.0);
  EXPECT_DOUBLE_EQ(enemy->y, 100.0);
}

class Destruction : public EnemyWorld {
 protected:
  Enemy* AddTarget(int hitPoints, int dropsCoin = 0) {
    auto* enemy = new NormalEnemy(0, 100, 100, 100, 101, 0.0, 0, hitPoints, LayerAir, dropsCoin);
    enemy->x = 100.5;
    enemy->y = 100.25;
    enemy->vy = 0.0;
    stage().enemies.Add(enemy);
    return enemy;
  }
  // A shot over the enemy's middle, with the given damage.
  NormalShot* AddShot(int damage, PlayerShip& owner) {
    auto* shot = new NormalShot(&owner, 105, 105, 0.0, 0.0);
    shot->sprite = stage().enemyShotImages.Get(0);
    shot->damage = damage;
    stage().playerShots.Add(shot);
    return shot;
  }
};

TEST_F(Destruction, EachHitFlashesForOneFrameAndTheHitAfterTheLastPointKills) {
  Enemy* enemy = AddTarget(3);
  const struct {
    int hitPoints;
    int state;
  } afterHit[] = {{2, HitFlash}, {1, HitFlash}, {0, HitFlash}, {-1, Exploding}};
  for (const auto& want : afterHit) {
    SCOPED_TRACE(want.hitPoints);
    AddShot(1, ship(0));
    enemy->CheckCollisions();
    EXPECT_EQ(stage().playerShots.count, 0);
    EXPECT_EQ(enemy->hitPoints, want.hitPoints);
    EXPECT_EQ(enemy->state, want.state);
    if (want.state == HitFlash) {
      EXPECT_EQ(enemy->Update(), 1);
      EXPECT_EQ(enemy->state, Flying);
    }
  }
  EXPECT_EQ(ship(0).score, Enemy::KillScore);
  EXPECT_EQ(enemy->sprite, stage().enemyBlastImages.Get(0));
  EXPECT_EQ(TimesPlayed("Enemyexplode.snd"), 1);
}

TEST_F(Destruction, TwoShotsInTheFrameOfTheKillAreBothUsedAndScoreOnce) {
  Enemy* enemy = AddTarget(0, 1);
  AddShot(2, ship(0));
  AddShot(2, ship(1));
  EXPECT_EQ(enemy->CheckCollisions(), 1);
  EXPECT_EQ(stage().playerShots.count, 0);
  EXPECT_EQ(enemy->state, Exploding);
  // The newer shot is walked first and credited.
  EXPECT_EQ(ship(0).score + ship(1).score, Enemy::KillScore);
  EXPECT_EQ(ship(1).score, Enemy::KillScore);
  EXPECT_EQ(stage().coins.count, 1);
  EXPECT_EQ(TimesPlayed("Enemyexplode.snd"), 1);

  // A shot arriving in a later frame of the explosion flies on.
  enemy->Update();
  NormalShot* late = AddShot(2, ship(0));
  enemy->CheckCollisions();
  EXPECT_EQ(stage().playerShots.count, 1);
  EXPECT_EQ(stage().playerShots.Head(), late);
  EXPECT_EQ(ship(0).score + ship(1).score, Enemy::KillScore);
}

TEST_F(Destruction, TheExplosionShowsFivePicturesInPlaceThenEnds) {
  Enemy* enemy = AddTarget(0);
  enemy->vx = 3.0;
  enemy->firePattern = 11;
  enemy->frameCount = 9;  // would fire at the next counted frame
  enemy->TakeDamage(1, &ship(0));
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(enemy->Update(), 1);
    EXPECT_EQ(enemy->sprite, stage().enemyBlastImages.Get(i));
    EXPECT_EQ(enemy->explosionFrame, i);
  }
  EXPECT_DOUBLE_EQ(enemy->x, 100.5);
  EXPECT_EQ(enemy->frameCount, 9);
  EXPECT_EQ(stage().enemyShots.count, 0);
  EXPECT_EQ(enemy->Update(), 0);
}

// An enemy larger than the explosion picture burns in a chain of blasts for
// about a second: no shot or ship touches it from the first blast on, a
// blast (and its sound) comes every four frames, the last, three times as
// large, on the body's centre, whitens the playfield, and the chain ends
// when the last blast has shown its five pictures for two frames each.
TEST_F(Destruction, ABigEnemyBurnsInAChainOfBlastsWithNoHitBox) {
  Enemy* enemy = AddTarget(0, 1);
  Sprite body(theGame->display.get(), 60, 40);
  enemy->sprite = &body;
  enemy->TakeDamage(1, &ship(0));
  ASSERT_TRUE(enemy->InChain());
  EXPECT_EQ(enemy->sprite, &body);  // the body stays under the blasts
  EXPECT_EQ(ship(0).score, Enemy::KillScore);
  EXPECT_EQ(stage().coins.count, 1);

  // The hit box is gone: a shot flies on, a ship over it takes nothing.
  AddShot(2, ship(1));
  enemy->CheckCollisions();
  EXPECT_EQ(stage().playerShots.count, 1);
  ship(1).x = enemy->x;
  ship(1).y = enemy->y;
  const int energy = ship(1).energy;
  ship(1).CheckCollisions();
  EXPECT_EQ(ship(1).energy, energy);
  EXPECT_EQ(ship(1).score, 0);

  const struct {
    int frame;      // updates since the first blast
    int stays;      // Update's answer
    int sounds;     // explosion sounds started by then
    int flashing;   // the playfield is white (the stage's tick, not run here, burns it down)
  } timeline[] = {
      {1, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 2, 0}, {24, 1, 7, 0},
      {27, 1, 7, 0}, {28, 1, 8, 1}, {37, 1, 8, 1}, {38, 0, 8, 1},
  };
  int frame = 0;
  for (const auto& at : timeline) {
    int stays = 1;
    while (frame < at.frame) {
      stays = enemy->Update();
      ++frame;
    }
    EXPECT_EQ(stays, at.stays) << at.frame;
    EXPECT_EQ(TimesPlayed("Enemyexplode.snd"), at.sounds) << at.frame;
    EXPECT_EQ(stage().overlays.flashFrames > 0, at.flashing != 0) << at.frame;
    if (at.frame == 28) {
      EXPECT_EQ(stage().overlays.flashFrames, PlayfieldFlashFrames);
    }
  }
  EXPECT_EQ(Enemy::ChainFrames, 38);

  // Every blast bursts over the body; the last is centred and largest.
  for (int b = 0; b < Enemy::ChainBlasts - 1; ++b) {
    int x = 0, y = 0, scale = 0;
    enemy->ChainBlastPlace(b, &x, &y, &scale);
    EXPECT_EQ(scale, 1);
    EXPECT_GE(x, 100);
    EXPECT_LE(x + BlastSize, 100 + 60);
    EXPECT_GE(y, 100);
    EXPECT_LE(y + BlastSize, 100 + 40);
  }
  int x = 0, y = 0, scale = 0;
  enemy->ChainBlastPlace(Enemy::ChainBlasts - 1, &x, &y, &scale);
  EXPECT_EQ(scale, Enemy::ChainLastScale);
  EXPECT_EQ(x + BlastSize * scale / 2, 100 + 30);
  EXPECT_EQ(y + BlastSize * scale / 2, 100 + 20);
  enemy->sprite = nullptr;
}

TEST_F(Destruction, OnlyACoinFlagOfExactlyOneLeavesACoinCentredOnTheEnemy) {
  const struct {
    int flag, coins;
  } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    stage().coins.Clear();
    Enemy* enemy = AddTarget(0, c.flag);
    enemy->TakeDamage(1, &ship(0));
    ASSERT_EQ(stage().coins.count, c.coins);
    if (c.coins == 1) {
      auto* coin = static_cast<Coin*>(stage().coins.Head());
      EXPECT_EQ(coin->kind, KindCoin);
      EXPECT_EQ(coin->x, 107);  // trunc(100.5 + (20 - 6) / 2)
      EXPECT_EQ(coin->y, 105);  // trunc(100.25 + (16 - 6) / 2)
    }
  }
}

TEST_F(Destruction, ABombDestroysEveryEnemyWithAtMostNinePointsLeft) {
  Enemy* weak = AddTarget(9);
  Enemy* strong = AddTarget(10);
  weak->y = -200.0;  // above the screen: hit all the same
  strong->x = 300.0;
  Bomb bomb(&ship(0));
  for (int update = 1; update <= 21; ++update) bomb.Update();
  EXPECT_EQ(weak->state, Exploding);
  EXPECT_EQ(strong->state, HitFlash);
  EXPECT_EQ(strong->hitPoints, 0);
  EXPECT_EQ(ship(0).score, Enemy::KillScore);
  // Already exploding: a second blast does nothing.
  weak->TakeDamage(10, &ship(0));
  EXPECT_EQ(ship(0).score, Enemy::KillScore);
}

TEST_F(Destruction, ARammingShipScoresTheKillOnce) {
  Enemy* enemy = AddTarget(5);
  ship(0).x = enemy->x;
  ship(0).y = enemy->y;
  const struct {
    int hitPoints;
    int state;
  } afterFrame[] = {{0, HitFlash}, {-5, Exploding}, {-5, Exploding}};
  for (const auto& want : afterFrame) {
    ship(0).CheckCollisions();
    EXPECT_EQ(enemy->hitPoints, want.hitPoints);
    EXPECT_EQ(enemy->state, want.state);
    if (enemy->state == HitFlash) enemy->Update();
  }
  EXPECT_EQ(ship(0).score, Enemy::KillScore);
}

TEST_F(Destruction, GuidedShotsLetGoOfADeletedTarget) {
  Enemy* first = AddTarget(5);
  Enemy* second = AddTarget(5);
  auto* atFirst = new GuidedShot(&ship(0), 300, 400);
  auto* atSecond = new GuidedShot(&ship(0), 300, 400);
  atFirst->target = first;
  atSecond->target = second;
  stage().playerShots.Add(atFirst);
  stage().playerShots.Add(atSecond);
  // A normal shot in the list is passed by.
  AddShot(1, ship(0))->x = 400;

  stage().enemies.Remove(first);
  EXPECT_EQ(atFirst->target, nullptr);
  EXPECT_EQ(atSecond->target, second);

  // Removed by the update that ends its explosion: the same release.
  second->TakeDamage(100, &ship(1));
  for (int i = 0; i < 5; ++i) stage().enemies.UpdateAll();
  EXPECT_EQ(stage().enemies.count, 0);
  EXPECT_EQ(atSecond->target, nullptr);
  // The shot flies on straight.
  double vx = atSecond->vx, vy = atSecond->vy, x = atSecond->x;
  atSecond->Move();
  EXPECT_DOUBLE_EQ(atSecond->x, x + vx);
  EXPECT_DOUBLE_EQ(atSecond->vy, vy);
}

TEST_F(Destruction, DrawingFollowsTheStateAndTheLayer) {
  // What is drawn is seen in the back buffer: a picture filled with one
  // colour, its silhouette with another, its shadow with a third.
  Display* display = theGame->display.get();
  Sprite* back = display->backBuffer.get();
  stage().enemyImages[0].Fill(11);
  stage().enemyFlashes[0].Fill(255);
  stage().enemyShadows[0].Fill(207);
  stage().enemyBlastImages[0].Fill(40);
  auto pixelAt = [&](int px, int py) {
    back->Lock();
    int v = back->ReadPixel(px, py);
    back->Unlock();
    return v;
  };
  struct Case {
    int layer, state;
    int body;    // colour at the enemy's middle
    int shadow;  // colour 10 pixels below its bottom row
  };
  const Case cases[] = {
      {LayerAir, Flying, 11, 207},  {LayerAir, HitFlash, 255, 207}, {LayerAir, Exploding, 40, 0},
      {LayerLand, Flying, 11, 0},   {LayerLand, HitFlash, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer * 10 + c.state);
    stage().enemies.Clear();
    back->Fill(0);
    Enemy* enemy = AddTarget(5);
    enemy->layer = c.layer;
    if (c.state == HitFlash) enemy->TakeDamage(1, &ship(0));
    if (c.state == Exploding) enemy->TakeDamage(10, &ship(0));
    stage().enemies.DrawShadowAll();
    stage().enemies.DrawAll();
    // Enemy at (100, 100), 20 x 16: its shadow's last row is y = 125.
    EXPECT_EQ(pixelAt(110, 108), c.body);
    EXPECT_EQ(pixelAt(110, 124), c.shadow);
  }
}

}  // namespace
