// The player's volleys (where each shot starts and how it flies), guided
// shots choosing, chasing and losing their targets, side missiles, and the
// enemies' aimed shots.
#include <cmath>
#include <cstdlib>

#include "player_fixture.h"

namespace player_test {
namespace {

class ShotsTest : public PlayerTest {
 protected:
  // A ship of a one-player game at a position with fractions, its flying
  // pictures set, firing its weapon once.
  PlayerShip& FiringShip() {
    game->CreatePlayers(1);
    PlayerShip& ship = Ship();
    ship.Update();
    ship.x = 100.7;
    ship.y = 200.3;
    return ship;
  }

  // The shots in the order they were fired.
  std::vector<PlayerShot*> ShotsInFiringOrder() {
    std::vector<PlayerShot*> shots = PlayerShots();
    return std::vector<PlayerShot*>(shots.rbegin(), shots.rend());
  }
};

struct ShotExpect {
  int x, y;
  double vx, vy;
};

// Ship at (100.7, 200.3), 30 x 20: centre line c = 115.7, m = 210; the
// normal bullet is 6 wide, the guided weapon's width picture 10.
TEST_F(ShotsTest, NormalShotsOfEachLevel) {
  const double s3 = std::sqrt(3.0) * -4.0;
  const std::vector<ShotExpect> levels[] = {
      {{115, 210, 0, -8}},
      {{110, 210, 0, -8}, {120, 210, 0, -8}},
      {{110, 210, 0, -8}, {120, 210, 0, -8}, {106, 210, -4, s3}, {124, 210, 4, s3}},
  };
  for (int level = 1; level <= 3; ++level) {
    stage->playerShots.Clear();
    PlayerShip& ship = FiringShip();
    ship.normalLevel = level;
    ship.Fire();
    std::vector<PlayerShot*> shots = ShotsInFiringOrder();
    const std::vector<ShotExpect>& expected = levels[level - 1];
    ASSERT_EQ(shots.size(), expected.size()) << "level " << level;
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(shots[i]->x, expected[i].x) << "level " << level << " shot " << i;
      EXPECT_EQ(shots[i]->y, expected[i].y) << "level " << level << " shot " << i;
      EXPECT_DOUBLE_EQ(shots[i]->vx, expected[i].vx) << "level " << level << " shot " << i;
      EXPECT_DOUBLE_EQ(shots[i]->vy, expected[i].vy) << "level " << level << " shot " << i;
      EXPECT_EQ(shots[i]->kind, KindNormalShot);
      EXPECT_EQ(shots[i]->damage, 2);
      EXPECT_EQ(shots[i]->owner, &ship);
      EXPECT_EQ(shots[i]->sprite, &(*game->bulletImages)[0]);
      EXPECT_EQ(shots[i]->shadow, &(*game->bulletShadows)[0]);
    }
  }
  // The outer shots fly at 8 pixels a frame too.
  EXPECT_DOUBLE_EQ(std::hypot(4.0, s3), 8.0);
}

TEST_F(ShotsTest, GuidedShotsOfEachLevelWithoutEnemiesFlyStraightUp) {
  const std::vector<ShotExpect> levels[] = {
      {{115, 210, 0, -7}},
      {{108, 210, 0, -7}, {112, 210, 0, -7}},  // 4 pixels apart
  };
  for (int level = 1; level <= 2; ++level) {
    stage->playerShots.Clear();
    PlayerShip& ship = FiringShip();
    ship.weapon = PlayerShip::WeaponGuided;
    ship.guidedLevel = level;
    ship.Fire();
    std::vector<PlayerShot*> shots = ShotsInFiringOrder();
    const std::vector<ShotExpect>& expected = levels[level - 1];
    ASSERT_EQ(shots.size(), expected.size()) << "level " << level;
    for (size_t i = 0; i < shots.size(); ++i) {
      auto* shot = static_cast<GuidedShot*>(shots[i]);
      EXPECT_EQ(shot->x, expected[i].x) << "level " << level << " shot " << i;
      EXPECT_EQ(shot->y, expected[i].y) << "level " << level << " shot " << i;
      EXPECT_EQ(shot->kind, KindGuidedShot);
      EXPECT_EQ(shot->damage, 1);
      EXPECT_EQ(shot->target, nullptr);
      EXPECT_EQ(shot->sprite, &(*game->bulletImages)[2]);
      shot->Update();
      EXPECT_EQ(shot->x, expected[i].x);
      EXPECT_EQ(shot->y, expected[i].y - 7);
    }
  }
  EXPECT_EQ(SoundsPlayed("Ourguidedshoot.snd"), 2);
}

TEST_F(ShotsTest, AGuidedShotTargetsTheEnemyRandomBelowCountStepsFromTheFront) {
  game->CreatePlayers(1);
  Enemy* added[3] = {AddEnemy(10, 10), AddEnemy(50, 10), AddEnemy(90, -100)};
  Enemy* fromFront[3] = {added[2], added[1], added[0]};
  added[2]->state = Exploding;  // any enemy may be chosen
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SeedRandom(seed);
    int r = NextRandom() % 3;
    SeedRandom(seed);
    GuidedShot shot(&Ship(), 100, 300);
    EXPECT_EQ(shot.target, fromFront[r]) << "seed " << seed;
  }
}

TEST_F(ShotsTest, AGuidedShotHeadsForItsTargetsCentreAtSevenPixels) {
  game->CreatePlayers(1);
  // Shot 8 x 8 at (100, 100): centre (104, 104). Enemy 24 x 24 with its
  // centre 30 right and 40 below.
  Enemy* enemy = AddEnemy(134 - EnemyW / 2, 144 - EnemyH / 2);
  auto* shot = new GuidedShot(&Ship(), 100, 100);
  stage->playerShots.Add(shot);
  ASSERT_EQ(shot->target, enemy);
  EXPECT_EQ(shot->Update(), 1);
  EXPECT_DOUBLE_EQ(shot->vx, 4.2);
  EXPECT_DOUBLE_EQ(shot->vy, 5.6);
  EXPECT_DOUBLE_EQ(shot->x, 104.2);
  EXPECT_DOUBLE_EQ(shot->y, 105.6);

  // The course is set afresh each frame: it swings back through an enemy
  // that stays put.
  for (int i = 0; i < 12; ++i) shot->Update();
  double dx = enemy->x + EnemyW / 2 - shot->x - 4;
  double dy = enemy->y + EnemyH / 2 - shot->y - 4;
  EXPECT_LT(std::hypot(dx, dy), 7.0 + 1e-9);

  // Once the target is gone the shot flies on straight.
  double vx = shot->vx, vy = shot->vy;
  stage->enemies.Remove(enemy);
  EXPECT_EQ(shot->target, nullptr);
  double x = shot->x, y = shot->y;
  shot->Update();
  EXPECT_DOUBLE_EQ(shot->x, x + vx);
  EXPECT_DOUBLE_EQ(shot->y, y + vy);
}

TEST_F(ShotsTest, AGuidedShotOnItsTargetsCentreIsRemoved) {
  game->CreatePlayers(1);
  // Centres coincide: the course has no direction.
  AddEnemy(100 + 4 - EnemyW / 2, 100 + 4 - EnemyH / 2);
  auto* shot = new GuidedShot(&Ship(), 100, 100);
  stage->playerShots.Add(shot);
  stage->playerShots.UpdateAll();
  EXPECT_EQ(stage->playerShots.count, 0);
}

// Ship at (100.5, 200.25), 30 x 20; missile 12 x 4.
TEST_F(ShotsTest, SideMissilesStartFlushAgainstTheShipCentredOnIt) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.Update();
  ship.x = 100.5;
  ship.y = 200.25;
  ship.missileLevel = 1;
  ship.fireRequest = 1;
  ship.weapon = 0;  // no main weapon: only the missiles
  ship.Fire();
  std::vector<PlayerShot*> shots = ShotsInFiringOrder();
  ASSERT_EQ(shots.size(), 2u);
  struct Expect {
    double x, y, vx;
  };
  const Expect expected[] = {{100.5 - 12, 208.25, -5.0}, {130.5, 208.25, 5.0}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(shots[i]->x, expected[i].x) << i;
    EXPECT_DOUBLE_EQ(shots[i]->y, expected[i].y) << i;
    EXPECT_EQ(shots[i]->vx, expected[i].vx) << i;
    EXPECT_EQ(shots[i]->vy, 0.0) << i;
    EXPECT_EQ(shots[i]->kind, KindSideMissile);
    EXPECT_EQ(shots[i]->damage, 1);
    EXPECT_EQ(shots[i]->sprite, &(*game->bulletImages)[3]);
  }
  EXPECT_EQ(SoundsPlayed("Ournormalshoot.snd"), 0);
  EXPECT_EQ(SoundsPlayed("Ourguidedshoot.snd"), 0);
}

TEST_F(ShotsTest, TheRightMissileIsDrawnMirrored) {
  // A missile picture whose left half is colour 1 and right half colour 2.
  Sprite& picture = (*game->bulletImages)[3];
  ASSERT_EQ(picture.Lock(), 0);
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) picture.WritePixel(i, j, i < picture.width / 2 ? 1 : 2);
  }
  picture.Unlock();
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.Update();
  ship.x = 200;
  ship.y = 200;
  SideMissile left(&ship, SideMissile::SideLeft);
  SideMissile right(&ship, SideMissile::SideRight);
  display->backBuffer->Fill(0);
  left.Draw();
  right.Draw();
  int ly = static_cast<int>(left.y);
  EXPECT_EQ(BackPixel(static_cast<int>(left.x), ly), 1);
  EXPECT_EQ(BackPixel(static_cast<int>(left.x) + 11, ly), 2);
  EXPECT_EQ(BackPixel(static_cast<int>(right.x), ly), 2);
  EXPECT_EQ(BackPixel(static_cast<int>(right.x) + 11, ly), 1);
}

TEST_F(ShotsTest, AnAimedShotFliesTowardsTheShipsCentreAtItsSpeed) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.Update();
  // Ship centre (325, 410); shot 6 x 6 from (22, 6) has its centre at (25, 9):
  // 300 across and 401 down, truncated to whole pixels.
  Sprite* picture = &stage->enemyShotImages[0];
  AimedShot shot(picture, nullptr, 22, 6, 5.0, 3);
  double length = std::sqrt(300.0 * 300.0 + 401.0 * 401.0);
  EXPECT_DOUBLE_EQ(shot.vx, 300.0 / length * 5.0);
  EXPECT_DOUBLE_EQ(shot.vy, 401.0 / length * 5.0);
  EXPECT_EQ(shot.damage, 3);
  EXPECT_EQ(shot.kind, KindAimedShot);
  EXPECT_EQ(shot.sprite, picture);
  // It does not follow the ship.
  ship.x = 10;
  shot.Update();
  EXPECT_DOUBLE_EQ(shot.vx, 300.0 / length * 5.0);

  // Centres that coincide give no direction: removed by its first update.
  ship.x = 310;
  AimedShot onTarget(picture, nullptr, 322, 407, 5.0, 3);
  EXPECT_EQ(onTarget.Update(), 0);
}

TEST_F(ShotsTest, EnemyShotsFlyTheirGivenVelocityAndLeaveThePlayfield) {
  Sprite* picture = &stage->enemyShotImages[0];
  auto* shot = new EnemyShot(picture, nullptr, 250, 470, 1.5, 4.0, 2);
  stage->enemyShots.Add(shot);
  EXPECT_EQ(shot->kind, KindEnemyShot);
  stage->enemyShots.UpdateAll();
  EXPECT_EQ(shot->x, 251.5);
  EXPECT_EQ(shot->y, 474.0);
  stage->enemyShots.UpdateAll();  // y 478
  stage->enemyShots.UpdateAll();  // y 482: gone
  EXPECT_EQ(stage->enemyShots.count, 0);
}

}  // namespace
}  // namespace player_test
