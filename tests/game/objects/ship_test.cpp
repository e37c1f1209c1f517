// The player ship: start places, steering speeds and the clamp, hits and the
// explosion, rams and enemy shots, volleys, bombs in stock, pick-ups, coins
// and drawing by state.
#include <cmath>
#include <tuple>

#include "player_fixture.h"
#include "platform/keyboard.h"

namespace player_test {
namespace {

class ShipTest : public PlayerTest {};

TEST_F(ShipTest, CreatePlayersPlacesEachShipAtItsStart) {
  for (int count : {1, 2}) {
    game->CreatePlayers(count);
    ASSERT_EQ(game->playerCount, count);
    for (int i = 0; i < count; ++i) {
      PlayerShip& ship = Ship(i);
      EXPECT_EQ(ship.x, i == 0 ? 310.0 : 110.0);
      EXPECT_EQ(ship.y, 400.0);
      EXPECT_EQ(ship.playerIndex, i);
      EXPECT_EQ(ship.sprite, &(*game->playerImages)[3 * i + 1]);
      EXPECT_EQ(ship.kind, KindPlayerShip);
      EXPECT_EQ(ship.state, Flying);
      EXPECT_EQ(ship.energy, 40);
      EXPECT_EQ(ship.bombs, 2);
      EXPECT_EQ(ship.tilt, 1);
      EXPECT_EQ(ship.normalLevel, 1);
      EXPECT_EQ(ship.guidedLevel, 0);
      EXPECT_EQ(ship.missileLevel, 0);
      EXPECT_EQ(ship.weapon, PlayerShip::WeaponNormal);
      EXPECT_EQ(ship.score, 0);
      EXPECT_FALSE(ship.activeBomb);
    }
  }
}

TEST_F(ShipTest, UpdateShowsThePictureOfTheTilt) {
  game->CreatePlayers(2);
  for (int player = 0; player < 2; ++player) {
    for (int tilt = 0; tilt < 3; ++tilt) {
      PlayerShip& ship = Ship(player);
      ship.tilt = tilt;
      EXPECT_EQ(ship.Update(), 1);
      int k = 3 * player + tilt;
      EXPECT_EQ(ship.sprite, &(*game->playerImages)[k]);
      EXPECT_EQ(ship.shadow, &(*game->playerShadows)[k]);
      EXPECT_EQ(ship.flashSprite, &(*game->playerFlashes)[k]);
    }
  }
}

// Up 4, Down 2, Left and Right 3 pixels a frame; diagonals are not
// normalised; Down and Right win when both keys of an axis are held.
TEST_F(ShipTest, HeldKeysMoveTheShipAtFixedSpeeds) {
  using namespace platform;
  struct Case {
    int player;
    std::vector<int> keys;
    double dx, dy;
    int tilt;
  };
  const Case cases[] = {
      {0, {KeyUp}, 0, -4, 1},
      {0, {KeyDown}, 0, 2, 1},
      {0, {KeyLeft}, -3, 0, 0},
      {0, {KeyRight}, 3, 0, 2},
      {0, {KeyUp, KeyLeft}, -3, -4, 0},
      {0, {KeyDown, KeyRight}, 3, 2, 2},
      {0, {KeyUp, KeyDown}, 0, 2, 1},
      {0, {KeyLeft, KeyRight}, 3, 0, 2},
      {0, {KeyNumpad8, KeyNumpad4}, -3, -4, 0},
      {0, {KeyNumpad2, KeyNumpad6}, 3, 2, 2},
      {0, {KeyW, KeyA}, 0, 0, 1},
      {1, {KeyW, KeyA}, -3, -4, 0},
      {1, {KeyX, KeyD}, 3, 2, 2},
      {1, {KeyUp, KeyNumpad8}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    game->CreatePlayers(2);
    PlayerShip& ship = Ship(c.player);
    double x0 = ship.x, y0 = ship.y;
    headless::SetKeysHeld(c.keys);
    stage->ReadControls();
    EXPECT_EQ(ship.tilt, c.tilt) << "case " << (&c - cases);
    ship.Update();
    EXPECT_DOUBLE_EQ(ship.x - x0, c.dx) << "case " << (&c - cases);
    EXPECT_DOUBLE_EQ(ship.y - y0, c.dy) << "case " << (&c - cases);
    // The velocity lasts one frame: without keys the ship stays.
    headless::ReleaseAllKeys();
    stage->ReadControls();
    double x1 = ship.x, y1 = ship.y;
    ship.Update();
    EXPECT_EQ(ship.x, x1);
    EXPECT_EQ(ship.y, y1);
  }
}

// The ship stays inside the playfield: 0 to 485 - w across, 0 to 480 - h down.
TEST_F(ShipTest, TheClampHoldsTheShipInsideThePlayfield) {
  struct Case {
    double x, y, vx, vy;
    double expectX, expectY;
  };
  const Case cases[] = {
      {454.0, 100.0, 3.0, 0.0, 485.0 - ShipW, 100.0},  // pushed against the right edge
      {455.0, 100.0, 3.0, 0.0, 485.0 - ShipW, 100.0},
      {452.0, 100.0, 3.0, 0.0, 455.0, 100.0},          // just reaches it
      {100.0, 459.0, 0.0, 2.0, 100.0, 480.0 - ShipH},  // against the bottom
      {100.0, 458.0, 0.0, 2.0, 100.0, 460.0},
      {1.0, 100.0, -3.0, 0.0, 0.0, 100.0},
      {100.0, 2.0, 0.0, -4.0, 100.0, 0.0},
      {1.0, 2.0, -3.0, -4.0, 0.0, 0.0},
      {470.0, 470.0, 3.0, 2.0, 455.0, 460.0},
  };
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  for (const Case& c : cases) {
    ship.x = c.x;
    ship.y = c.y;
    ship.vx = c.vx;
    ship.vy = c.vy;
    ship.Update();
    EXPECT_EQ(ship.x, c.expectX) << "case " << (&c - cases);
    EXPECT_EQ(ship.y, c.expectY) << "case " << (&c - cases);
    EXPECT_EQ(ship.vx, 0.0);
    EXPECT_EQ(ship.vy, 0.0);
  }
}

TEST_F(ShipTest, FortyEnergySurvivesFortyDamageAndExplodesAtTheNext) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.Update();
  ship.TakeHit(40);
  EXPECT_EQ(ship.energy, 0);
  EXPECT_EQ(ship.state, HitFlash);
  EXPECT_EQ(SoundsPlayed("Ourhit.snd"), 1);
  // The flash lasts one frame; movement and firing go on in it.
  ship.vx = 3.0;
  ship.fireRequest = 1;
  EXPECT_EQ(ship.Update(), 1);
  EXPECT_EQ(ship.state, Flying);
  EXPECT_EQ(ship.x, 313.0);
  EXPECT_EQ(stage->playerShots.count, 1);

  ship.TakeHit(1);
  EXPECT_EQ(ship.energy, -1);
  EXPECT_EQ(ship.state, Exploding);
  EXPECT_EQ(ship.explosionFrame, 0);
  EXPECT_EQ(ship.sprite, &(*game->playerBlastImages)[0]);
  EXPECT_EQ(SoundsPlayed("Bombexplode.snd"), 1);
  // Further hits change nothing.
  ship.TakeHit(5);
  EXPECT_EQ(ship.energy, -1);
  EXPECT_EQ(SoundsPlayed("Ourhit.snd"), 2);

  // Each of the five pictures shows for two updates, out at the tenth; the
  // ship neither moves nor fires meanwhile.
  for (int frame = 1; frame <= 9; ++frame) {
    ship.vx = 3.0;
    ship.fireRequest = 1;
    EXPECT_EQ(ship.Update(), 1);
    EXPECT_EQ(ship.state, Exploding);
    EXPECT_EQ(ship.sprite, &(*game->playerBlastImages)[frame / 2]) << "update " << frame;
  }
  EXPECT_EQ(ship.x, 313.0);
  EXPECT_EQ(stage->playerShots.count, 1);
  EXPECT_EQ(ship.Update(), 0);
  EXPECT_EQ(ship.state, Out);
  // An out ship keeps the last picture where it exploded.
  EXPECT_EQ(ship.sprite, &(*game->playerBlastImages)[4]);
  EXPECT_EQ(ship.x, 313.0);
  EXPECT_EQ(ship.y, 400.0);

  // Out is final.
  ship.TakeHit(5);
  ship.vx = 3.0;
  ship.vy = 2.0;
  ship.Move();
  EXPECT_EQ(ship.x, 313.0);
  EXPECT_EQ(ship.IsOffScreen(), 0);
  EXPECT_EQ(ship.Update(), 0);
  EXPECT_EQ(ship.CheckCollisions(), 0);
  EXPECT_EQ(ship.state, Out);
}

TEST_F(ShipTest, RammingCostsFiveBothWaysAndExplodingEnemiesAreHarmless) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.Update();
  Enemy* a = AddEnemy(ship.x + ShipW, ship.y, 20);  // edges touching
  Enemy* b = AddEnemy(ship.x - 5, ship.y - 5, 20);
  Enemy* far = AddEnemy(ship.x + ShipW + 1, ship.y, 20);
  Enemy* dying = AddEnemy(ship.x, ship.y, 0);
  dying->state = Exploding;
  EXPECT_EQ(ship.CheckCollisions(), 1);
  EXPECT_EQ(ship.energy, 30);
  EXPECT_EQ(a->hitPoints, 15);
  EXPECT_EQ(b->hitPoints, 15);
  EXPECT_EQ(far->hitPoints, 20);
  EXPECT_EQ(dying->hitPoints, 0);
  EXPECT_EQ(ship.state, HitFlash);
}

TEST_F(ShipTest, RammingAnEnemyToDeathScoresForTheShip) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.Update();
  Enemy* enemy = AddEnemy(ship.x, ship.y, 4);
  ship.CheckCollisions();
  EXPECT_EQ(enemy->state, Exploding);
  EXPECT_EQ(ship.score, 10);
  EXPECT_EQ(ship.energy, 35);
}

TEST_F(ShipTest, EnemyShotsAreUsedUpAlsoInTheFrameTheShipExplodes) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.Update();
  ship.energy = 3;
  AddEnemyShot(ship.x + 2, ship.y + 2, 2);
  AddEnemyShot(ship.x + 4, ship.y + 2, 2);
  AddEnemyShot(ship.x + 6, ship.y + 2, 2);
  AddEnemyShot(ship.x + ShipW + 1, ship.y, 2);  // beside the ship
  EXPECT_EQ(ship.CheckCollisions(), 1);
  // 3 - 2 - 2 explodes at the second shot; the third is used up without effect.
  EXPECT_EQ(ship.energy, -1);
  EXPECT_EQ(ship.state, Exploding);
  EXPECT_EQ(stage->enemyShots.count, 1);

  // An exploding ship no longer tests for shots.
  AddEnemyShot(ship.x, ship.y, 2);
  EXPECT_EQ(ship.CheckCollisions(), 1);
  EXPECT_EQ(stage->enemyShots.count, 2);
  EXPECT_EQ(ship.energy, -1);
}

TEST_F(ShipTest, EachFirePressFiresOneVolley) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.fireRequest = 1;
  ship.Update();
  EXPECT_EQ(ship.fireRequest, 0);
  EXPECT_EQ(stage->playerShots.count, 1);
  EXPECT_EQ(SoundsPlayed("Ournormalshoot.snd"), 1);
  ship.Update();
  EXPECT_EQ(stage->playerShots.count, 1);
}

// Volley sizes: the main weapon's shots, plus two side missiles at missile
// level 1 whichever weapon is chosen.
TEST_F(ShipTest, VolleySizesByWeaponAndLevels) {
  struct Case {
    int weapon, normalLevel, guidedLevel, missileLevel, shots;
  };
  const Case cases[] = {
      {17, 1, 0, 0, 1}, {17, 2, 0, 0, 2}, {17, 3, 0, 0, 4}, {17, 3, 0, 1, 6},
      {18, 1, 1, 0, 1}, {18, 1, 2, 0, 2}, {18, 3, 2, 1, 4}, {17, 1, 2, 1, 3},
  };
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  for (const Case& c : cases) {
    stage->playerShots.Clear();
    ship.weapon = c.weapon;
    ship.normalLevel = c.normalLevel;
    ship.guidedLevel = c.guidedLevel;
    ship.missileLevel = c.missileLevel;
    ship.fireRequest = 1;
    ship.Update();
    EXPECT_EQ(stage->playerShots.count, c.shots) << "case " << (&c - cases);
  }
}

TEST_F(ShipTest, ABombRequestWhileABombIsActiveCostsNothing) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.bombRequest = 1;
  ship.Update();
  ASSERT_TRUE(ship.activeBomb);
  Bomb* first = ship.activeBomb.get();
  EXPECT_EQ(ship.bombs, 1);
  EXPECT_EQ(ship.bombRequest, 0);
  ship.bombRequest = 1;
  ship.Update();
  EXPECT_EQ(ship.activeBomb.get(), first);
  EXPECT_EQ(ship.bombs, 1);
  EXPECT_EQ(ship.bombRequest, 0);

  // With none in stock no bomb comes.
  ship.activeBomb.reset();
  ship.bombs = 0;
  ship.bombRequest = 1;
  ship.Update();
  EXPECT_FALSE(ship.activeBomb);
  EXPECT_EQ(ship.bombs, 0);
}

// Each pick-up gives 5 points and the item sound; the raise is capped.
TEST_F(ShipTest, PickUpRaisesItsValueUpToTheCap) {
  enum Field { Energy, Bombs, Missile, Normal, Guided, None };
  struct Case {
    int item;
    Field field;
    int before, after;
  };
  const Case cases[] = {
      {0, Energy, 20, 30}, {0, Energy, 35, 40}, {0, Energy, 40, 40}, {0, Energy, 0, 10},
      {1, Bombs, 2, 3},    {1, Bombs, 4, 5},    {1, Bombs, 5, 5},
      {2, None, 0, 0},
      {3, Missile, 0, 1},  {3, Missile, 1, 1},
      {4, Normal, 1, 2},   {4, Normal, 2, 3},   {4, Normal, 3, 3},
      {5, Guided, 0, 1},   {5, Guided, 1, 2},   {5, Guided, 2, 2},
      {6, None, 0, 0},     {-1, None, 0, 0},
  };
  game->CreatePlayers(1);
  for (const Case& c : cases) {
    game->CreatePlayers(1);
    PlayerShip& ship = Ship();
    std::int32_t* fields[] = {&ship.energy, &ship.bombs, &ship.missileLevel, &ship.normalLevel,
                              &ship.guidedLevel, nullptr};
    if (fields[c.field]) *fields[c.field] = c.before;
    PlayerShip reference;
    int sounds = SoundsPlayed("Item.snd");
    ship.PickUp(c.item);
    EXPECT_EQ(ship.score, 5) << "case " << (&c - cases);
    EXPECT_EQ(SoundsPlayed("Item.snd"), sounds + 1);
    for (int f = Energy; f < None; ++f) {
      int expected = f == c.field ? c.after : *fields[f];
      EXPECT_EQ(*fields[f], expected) << "case " << (&c - cases) << " field " << f;
    }
    if (c.field == None) {
      EXPECT_EQ(ship.energy, reference.energy);
      EXPECT_EQ(ship.bombs, reference.bombs);
      EXPECT_EQ(ship.missileLevel, reference.missileLevel);
      EXPECT_EQ(ship.normalLevel, reference.normalLevel);
      EXPECT_EQ(ship.guidedLevel, reference.guidedLevel);
    }
  }
}

TEST_F(ShipTest, ExplodingAndOutShipsPickUpNothingButExplodingOnesCollectCoins) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.TakeHit(41);
  ASSERT_EQ(ship.state, Exploding);
  int sounds = SoundsPlayed("Item.snd");
  ship.PickUp(4);
  EXPECT_EQ(ship.normalLevel, 1);
  EXPECT_EQ(ship.score, 0);
  ship.CollectCoin();
  EXPECT_EQ(ship.score, 10);
  EXPECT_EQ(SoundsPlayed("Item.snd"), sounds + 1);

  ship.state = Out;
  ship.PickUp(4);
  ship.CollectCoin();
  EXPECT_EQ(ship.score, 10);
  EXPECT_EQ(SoundsPlayed("Item.snd"), sounds + 1);
}

TEST_F(ShipTest, DrawingFollowsTheState) {
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.x = 100.7;
  ship.y = 200.9;
  ship.Update();
  Sprite* back = display->backBuffer.get();

  back->Fill(0);
  ship.DrawShadow();
  ship.Draw();
  EXPECT_EQ(BackPixel(100, 200), ShipColour);
  EXPECT_EQ(BackPixel(99, 200), 0);
  EXPECT_EQ(BackPixel(129, 219), ShipColour);
  EXPECT_EQ(BackPixel(130, 200), 0);
  // The shadow shows 10 pixels below the ship, under its bottom edge.
  EXPECT_EQ(BackPixel(100, 220), ShadowColour);
  EXPECT_EQ(BackPixel(100, 230), 0);

  ship.TakeHit(1);
  back->Fill(0);
  ship.DrawShadow();
  ship.Draw();
  EXPECT_EQ(BackPixel(100, 200), FlashColour);
  EXPECT_EQ(BackPixel(100, 220), ShadowColour);

  // Exploding: four quarters meeting at (x, y), no shadow.
  ship.TakeHit(40);
  ASSERT_EQ(ship.state, Exploding);
  back->Fill(0);
  ship.DrawShadow();
  ship.Draw();
  EXPECT_EQ(BackPixel(100 - BlastW, 200 - BlastH), BlastColour);
  EXPECT_EQ(BackPixel(99, 199), BlastColour);
  EXPECT_EQ(BackPixel(100 + BlastW - 1, 200 + BlastH - 1), BlastColour);
  EXPECT_EQ(BackPixel(100 + BlastW, 200), 0);
  EXPECT_EQ(BackPixel(100 - BlastW - 1, 200), 0);
  EXPECT_EQ(BackPixel(100, 200 + BlastH), 0);
  EXPECT_EQ(BackPixel(105, 230), 0);

  ship.state = Out;
  back->Fill(0);
  ship.DrawShadow();
  ship.Draw();
  EXPECT_EQ(BackPixel(100, 200), 0);
  EXPECT_EQ(BackPixel(99, 199), 0);
}

// The explosion picture is the top-left quarter: its bottom-right corner is
// the blast's centre, at the ship's position, and its top-left corner shows
// at the four outer corners.
TEST_F(ShipTest, TheExplosionShowsItsQuarterFourWaysAroundThePosition) {
  constexpr std::uint8_t Centre = 61, Rim = 62;
  Sprite& quarter = (*game->playerBlastImages)[0];
  ASSERT_EQ(quarter.Lock(), 0);
  quarter.WritePixel(BlastW - 1, BlastH - 1, Centre);
  quarter.WritePixel(0, 0, Rim);
  quarter.Unlock();
  game->CreatePlayers(1);
  PlayerShip& ship = Ship();
  ship.Update();
  ship.x = 100.9;
  ship.y = 200.9;
  ship.TakeHit(41);
  ASSERT_EQ(ship.state, Exploding);
  display->backBuffer->Fill(0);
  ship.Draw();
  // Quarters at trunc(x - w) = 84 and trunc(x) = 100 across, 188 and 200 down.
  const int left = 84, right = 100, top = 188, bottom = 200;
  const int centres[4][2] = {{99, 199}, {100, 199}, {99, 200}, {100, 200}};
  for (const auto& p : centres) EXPECT_EQ(BackPixel(p[0], p[1]), Centre) << p[0] << "," << p[1];
  const int rims[4][2] = {{left, top},
                          {right + BlastW - 1, top},
                          {left, bottom + BlastH - 1},
                          {right + BlastW - 1, bottom + BlastH - 1}};
  for (const auto& p : rims) EXPECT_EQ(BackPixel(p[0], p[1]), Rim) << p[0] << "," << p[1];
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

// The difficulty: easy takes half the damage of shots and rams (halves add
// up over the hits) and slows enemy shots by a quarter, hard speeds them up
// by a quarter; normal is the game's own rules.
TEST_F(ShipTest, TheDifficultySetsTheDamageTakenAndTheShotsSpeed) {
  const struct {
    DifficultyLevel level;
    int afterShots;   // energy after shots of 1, 1, 3 and a ram
    double speed;     // a straight shot of speed 4, an aimed one of speed 4
  } cases[] = {
      {DifficultyEasy, 40 - 10 / 2, 3.0},
      {DifficultyNormal, 40 - 10, 4.0},
      {DifficultyHard, 40 - 10, 5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DifficultyOf(c.level).name);
    game->settings.difficulty = c.level;
    game->CreatePlayers(1);
    PlayerShip& ship = Ship();
    ship.Update();
    for (int damage : {1, 1, 3}) ship.TakeHit(damage);
    AddEnemy(ship.x, ship.y, 20);
    ship.CheckCollisions();
    EXPECT_EQ(ship.energy, c.afterShots);
    stage->enemies.Clear();

    EnemyShot straight(nullptr, nullptr, 100, 100, 0.0, 4.0, 1);
    EXPECT_DOUBLE_EQ(straight.vy, c.speed);
    AimedShot aimed(nullptr, nullptr, static_cast<int>(ship.x), 0, 4.0, 1);
    EXPECT_DOUBLE_EQ(std::hypot(aimed.vx, aimed.vy), c.speed);
  }
  game->settings.difficulty = DifficultyNormal;
}

}  // namespace
}  // namespace player_test
