// Two ships through a headless stage, frame by frame with the keys of the
// players: a bomb, a box opened by a shot and picked up, a volley of the
// raised level, a ram that kills and leaves a coin, a heavy enemy that
// destroys each ship, and Game Over once both are out.
#include <cmath>
#include <fstream>

#include "player_fixture.h"
#include "platform/keyboard.h"

namespace player_test {
namespace {

using namespace platform;

// Enemy 1 dives at player two's column and dies on the ram, leaving a coin;
// enemies 2 and 3 are too strong to die and ram players two and one out.
const char* const Script =
    "Nadir Blaze Script File\n"
    "Stage Number,1\n"
    "Stage Name,Test Run\n"
    "Count,1\nENEMY.PIC\n"
    "Count,1\nSHOT.PIC\n"
    "Count,5\nB1.PIC\nB2.PIC\nB3.PIC\nB4.PIC\nB5.PIC\n"
    "Count,1\nBACK.PIC\n"
    "Enemies\n"
    "Count,3\n"
    "1,NORMAL,0,1,0,113,0,113,480,4,AIR,1\n"
    "2,NORMAL,0,1,1000,113,0,113,480,2,AIR,2\n"
    "3,NORMAL,0,1,1000,313,0,313,480,2,AIR,2\n"
    "Count,5\n"
    "-290,ITEM,4\n"
    "200,ENEMY,1\n"
    "400,ENEMY,2\n"
    "600,ENEMY,3\n"
    "3000,END,0\n";

class StageRunTest : public PlayerTest {
 protected:
  void StartStage() {
    std::ofstream("TEST.SRT") << Script;
    game->CreatePlayers(2);
    game->stage.reset();
    game->stage = std::make_unique<Stage>(game.get(), "TEST.SRT");
    stage = game->stage.get();
    GiveEnemyPictures(*stage);
  }

  // One stage frame with exactly these keys held; the result of RunFrame.
  int Frame(const std::vector<int>& keys) {
    headless::SetKeysHeld(keys);
    int result = stage->RunFrame();
    headless::AdvanceFrame();
    return result;
  }

  // Player one's direction keys towards the top-left corner (x, y), to
  // within a step.
  static void SteerOne(const PlayerShip& ship, double x, double y, std::vector<int>& keys) {
    if (ship.x < x - 2) keys.push_back(KeyRight);
    if (ship.x > x + 2) keys.push_back(KeyLeft);
    if (ship.y > y + 3) keys.push_back(KeyUp);
    if (ship.y < y - 1) keys.push_back(KeyDown);
  }
  static bool Near(const PlayerShip& ship, double x, double y) {
    return std::fabs(ship.x - x) <= 2 && ship.y <= y + 3 && ship.y >= y - 1;
  }
};

TEST_F(StageRunTest, TwoShipsThroughAStageToGameOver) {
  StartStage();
  PlayerShip& one = Ship(0);
  PlayerShip& two = Ship(1);

  // Frame -300: player one drops a bomb; it is gone 27 updates later.
  ASSERT_EQ(Frame({KeyRightShift}), 1);
  ASSERT_TRUE(one.activeBomb);
  EXPECT_EQ(one.bombs, 1);
  for (int i = 1; i <= 26; ++i) ASSERT_EQ(Frame({}), 1);
  EXPECT_TRUE(one.activeBomb);
  ASSERT_EQ(Frame({}), 1);
  EXPECT_FALSE(one.activeBomb);
  EXPECT_EQ(SoundsPlayed("Bombexplode.snd"), 1);

  // The box of frame -290 drifts in at the top; player one gets under it and
  // fires until a shot opens it.
  ASSERT_EQ(stage->items.count, 1);
  auto* box = static_cast<ItemBox*>(stage->items.Head());
  EXPECT_EQ(box->itemNumber, 4);
  bool fired = false;
  for (int i = 0; i < 200 && box->opened == 0; ++i) {
    std::vector<int> keys;
    double x = box->x + BoxW / 2 - ShipW / 2;
    SteerOne(one, x, one.y, keys);
    if (keys.empty() && !fired) keys.push_back(KeyReturn);
    fired = !fired && keys.size() == 1 && keys[0] == KeyReturn;
    ASSERT_EQ(Frame(keys), 1);
  }
  ASSERT_EQ(box->opened, 1);
  EXPECT_EQ(one.score, 5);
  EXPECT_EQ(box->sprite, &(*game->itemImages)[4]);

  // It flies up to meet the opened box and takes the item.
  for (int i = 0; i < 200 && stage->items.count > 0; ++i) {
    std::vector<int> keys;
    SteerOne(one, box->x + BoxW / 2 - ShipW / 2, box->y, keys);
    ASSERT_EQ(Frame(keys), 1);
  }
  ASSERT_EQ(stage->items.count, 0);
  EXPECT_EQ(one.normalLevel, 2);
  EXPECT_EQ(one.score, 10);

  // Back to its start, then one volley of the new level: two shots.
  for (int i = 0; i < 300 && !Near(one, 310, 400); ++i) {
    std::vector<int> keys;
    SteerOne(one, 310, 400, keys);
    ASSERT_EQ(Frame(keys), 1);
  }
  ASSERT_TRUE(Near(one, 310, 400));
  ASSERT_LT(stage->frame, 200) << "before the first enemy";
  ASSERT_EQ(Frame({}), 1);
  ASSERT_EQ(Frame({KeyReturn}), 1);
  int fresh = 0;
  for (PlayerShot* shot : PlayerShots()) {
    if (shot->owner == &one && shot->y == static_cast<int>(one.y + ShipH / 2)) ++fresh;
  }
  EXPECT_EQ(fresh, 2);
  ASSERT_EQ(Frame({}), 1);

  // Enemy 1 rams player two and dies; its coin is collected next.
  EXPECT_EQ(two.energy, 40);
  for (int i = 0; i < 400 && two.score < 20; ++i) ASSERT_EQ(Frame({}), 1);
  EXPECT_EQ(two.score, 20);
  EXPECT_EQ(two.energy, 35);
  EXPECT_EQ(stage->coins.count, 0);
  EXPECT_EQ(two.state, Flying);

  // Enemy 2 sits on player two until it explodes and goes out where it was;
  // the stage goes on for player one.
  for (int i = 0; i < 400 && two.state != Out; ++i) ASSERT_EQ(Frame({}), 1);
  ASSERT_EQ(two.state, Out);
  EXPECT_LT(two.energy, 0);
  EXPECT_EQ(two.x, 110.0);
  EXPECT_EQ(two.y, 400.0);
  EXPECT_EQ(two.sprite, &(*game->playerBlastImages)[4]);
  EXPECT_EQ(one.state, Flying);
  EXPECT_EQ(one.energy, 40);
  // Player two's keys are ignored now.
  ASSERT_EQ(Frame({KeyW, KeyA}), 1);
  EXPECT_EQ(two.x, 110.0);

  // Enemy 3 does the same to player one: Game Over.
  int result = 1;
  for (int i = 0; i < 600 && result == 1; ++i) result = Frame({});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(one.state, Out);
  EXPECT_EQ(SoundsPlayed("Lose.snd"), 1);
  EXPECT_EQ(one.score, 10);
  EXPECT_EQ(two.score, 20);
}

}  // namespace
}  // namespace player_test
