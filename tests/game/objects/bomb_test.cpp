// The bomb: where it starts, its timeline update by update (what it shows
// after each), its detonation, the screen flash, and its end.
#include "player_fixture.h"

namespace player_test {
namespace {

class BombTest : public PlayerTest {
 protected:
  // A ship at (100.5, 200) that has just launched its bomb.
  PlayerShip& LaunchingShip() {
    game->CreatePlayers(1);
    PlayerShip& ship = Ship();
    ship.x = 100.5;
    ship.y = 200.0;
    ship.bombRequest = 1;
    ship.Update();
    return ship;
  }

  enum Shown { ShowsBomb, ShowsBlast, ShowsFlash, ShowsNothing };

  // What the bomb draws now, read back from the screen.
  Shown DrawnNow(const Bomb& bomb) {
    Sprite* back = display->backBuffer.get();
    back->Fill(0);
    const_cast<Bomb&>(bomb).Draw();
    int x = static_cast<int>(bomb.x), y = static_cast<int>(bomb.y);
    if (BackPixel(0, 0) == 232 && BackPixel(639, 479) == 232) return ShowsFlash;
    if (BackPixel(x, y) == BombColour && BackPixel(x - 1, y - 1) == 0) return ShowsBomb;
    if (BackPixel(x - 1, y - 1) == BlastColour && BackPixel(x, y) == BlastColour &&
        BackPixel(x - BlastW, y - BlastH) == BlastColour) {
      return ShowsBlast;
    }
    return ShowsNothing;
  }
};

TEST_F(BombTest, ABombStartsCentredJustBelowItsShip) {
  PlayerShip& ship = LaunchingShip();
  ASSERT_TRUE(ship.activeBomb);
  Bomb& bomb = *ship.activeBomb;
  EXPECT_DOUBLE_EQ(bomb.x, 100.5 + (ShipW - BombW) / 2);
  EXPECT_DOUBLE_EQ(bomb.y, 200.0 + ShipH);
  EXPECT_EQ(bomb.timer, 0);
  EXPECT_EQ(bomb.owner, &ship);
  EXPECT_EQ(bomb.kind, KindBomb);
  EXPECT_EQ(bomb.sprite, game->bombImage.get());
  // The launching update does not update the bomb: the frame of the launch
  // draws it at its start.
  EXPECT_EQ(DrawnNow(bomb), ShowsBomb);
}

TEST_F(BombTest, TheTimelineUpdateByUpdate) {
  PlayerShip& ship = LaunchingShip();
  Bomb* bomb = ship.activeBomb.get();
  ASSERT_NE(bomb, nullptr);
  const double startY = bomb->y;
  for (int update = 1; update <= 27; ++update) {
    ship.Update();
    if (update == 27) {
      EXPECT_FALSE(ship.activeBomb) << "the ship deletes it";
      break;
    }
    ASSERT_EQ(ship.activeBomb.get(), bomb) << "update " << update;
    int falls = update < 20 ? update : 20;
    EXPECT_DOUBLE_EQ(bomb->y, startY + 3.0 * falls) << "update " << update;
    EXPECT_EQ(bomb->timer, update);
    Shown expected = update <= 20 ? ShowsBomb : (update == 25 ? ShowsFlash : ShowsBlast);
    EXPECT_EQ(DrawnNow(*bomb), expected) << "update " << update;
    if (update >= 21) {
      int picture = update <= 24 ? update - 21 : 4;
      EXPECT_EQ(bomb->sprite, &(*game->bombBlastImages)[picture]) << "update " << update;
    }
  }
  EXPECT_EQ(SoundsPlayed("Bombexplode.snd"), 1);
}

TEST_F(BombTest, DetonationDamagesEveryEnemyAndClearsEveryEnemyShot) {
  PlayerShip& ship = LaunchingShip();
  Enemy* above = AddEnemy(300, -200, 20);  // anywhere in the list
  Enemy* weak = AddEnemy(10, 10, 9);
  Enemy* exploding = AddEnemy(20, 20, 0);
  exploding->state = Exploding;
  AddEnemyShot(50, 50, 2);
  AddEnemyShot(450, 400, 2);
  for (int update = 1; update <= 20; ++update) ship.Update();
  EXPECT_EQ(above->hitPoints, 20);
  EXPECT_EQ(stage->enemyShots.count, 2);

  ship.Update();  // the 21st
  EXPECT_EQ(above->hitPoints, 10);
  EXPECT_EQ(above->state, HitFlash);
  EXPECT_EQ(weak->state, Exploding);
  EXPECT_EQ(exploding->hitPoints, 0);
  EXPECT_EQ(stage->enemyShots.count, 0);
  EXPECT_EQ(ship.score, 10);  // the bomb's ship is credited
  EXPECT_EQ(SoundsPlayed("Bombexplode.snd"), 1);

  // It detonates once.
  for (int update = 22; update <= 27; ++update) ship.Update();
  EXPECT_EQ(above->hitPoints, 10);
}

TEST_F(BombTest, ABombGoesOnWhenItsShipIsOut) {
  PlayerShip& ship = LaunchingShip();
  ship.TakeHit(41);
  for (int update = 1; update <= PlayerShip::ExplosionUpdates; ++update) ship.Update();
  ASSERT_EQ(ship.state, Out);
  ASSERT_TRUE(ship.activeBomb);
  EXPECT_EQ(ship.activeBomb->timer, PlayerShip::ExplosionUpdates);
  Enemy* enemy = AddEnemy(10, 10, 20);
  for (int update = PlayerShip::ExplosionUpdates + 1; update <= 26; ++update) EXPECT_EQ(ship.Update(), 0);
  ASSERT_TRUE(ship.activeBomb);
  EXPECT_EQ(enemy->hitPoints, 10);
  ship.Update();
  EXPECT_FALSE(ship.activeBomb);
}

}  // namespace
}  // namespace player_test
