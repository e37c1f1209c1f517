// Enemies in a running stage: a ten-line script with pictures of known
// sizes, played frame by frame on the headless backend. The three kinds fly
// their courses, the straight flyer fires at its cadence, and a bomb
// destroys what it can, with the explosions, the score and the coin.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "enemy_world.h"
#include "engine/files/packed_file.h"
#include "game/objects/bomb.h"
#include "game/objects/enemy_shots.h"
#include "game/objects/object_list.h"
#include "platform/keyboard.h"

namespace {

void PutLE(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// An 8-bit bitmap of one colour, packed as the game stores its pictures.
void WritePicture(const std::string& name, int w, int h) {
  int stride = (w + 3) / 4 * 4;
  std::vector<std::uint8_t> bmp;
  std::uint32_t offset = 14 + 40 + 256 * 4;
  bmp.push_back('B');
  bmp.push_back('M');
  PutLE(bmp, offset + stride * h, 4);
  PutLE(bmp, 0, 4);
  PutLE(bmp, offset, 4);
  PutLE(bmp, 40, 4);
  PutLE(bmp, w, 4);
  PutLE(bmp, h, 4);
  PutLE(bmp, 1, 2);
  PutLE(bmp, 8, 2);
  PutLE(bmp, 0, 4);
  PutLE(bmp, stride * h, 4);
  PutLE(bmp, 2835, 4);
  PutLE(bmp, 2835, 4);
  PutLE(bmp, 256, 4);
  PutLE(bmp, 0, 4);
  for (int i = 0; i < 256; ++i) PutLE(bmp, (i << 16) | (i << 8) | i, 4);
  for (int row = 0; row < h; ++row) {
    for (int i = 0; i < stride; ++i) bmp.push_back(i < w ? 9 : 0);
  }
  std::vector<std::uint8_t> packed = PackBytes(bmp);
  std::FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(packed.data(), 1, packed.size(), f);
  std::fclose(f);
}

const char* const Script =
    "Nadir Blaze Script File\n"
    "Stage Number, 1\n"
    "Stage Name, Enemy test\n"
    "Count, 2\nE1.PIC\nE2.PIC\n"
    "Count, 1\nS1.PIC\n"
    "Count, 5\nB1.PIC, B2.PIC, B3.PIC, B4.PIC, B5.PIC\n"
    "Count, 1\nBG.PIC\n"
    "ENEMY\nCount, 3\n"
    "1, NORMAL, 1, 1, 0, 100, 0, 100, 480, 1, AIR, 1\n"
    "2, TRACE, 0, 2, 3, 2, 200, 100, 200, 140, 4, LAND, 0\n"
    "3, GUIDED, 0, 1, 9, 300, 40, 1, AIR, 0\n"
    "Count, 4\n"
    "-300, ENEMY, 1\n"
    "-300, ENEMY, 2\n"
    "-290, ENEMY, 3\n"
    "400, END, 0\n";

class StageRun : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    WritePicture("E1.PIC", 20, 16);
    WritePicture("E2.PIC", 24, 24);
    WritePicture("S1.PIC", 6, 8);
    for (int i = 1; i <= 5; ++i) WritePicture("B" + std::to_string(i) + ".PIC", 32, 32);
    WritePicture("BG.PIC", 16, 480);
    std::FILE* f = std::fopen("TEST.SRT", "w");
    ASSERT_NE(f, nullptr);
    std::fputs(Script, f);
    std::fclose(f);

    theGame->stage.reset();
    theGame->CreatePlayers(1);
    ship(0).sprite = shipPicture.get();
    theGame->stage = std::make_unique<Stage>(theGame, "TEST.SRT");
    theGame->mode = ModeStage;
    ASSERT_EQ(stage().enemyImages.count, 2);
    ASSERT_EQ(stage().enemyImages[0].width, 20);
  }

  // Runs one stage frame; the keys given are held during it.
  void Frame(const std::vector<int>& keys = {}) {
    platform::headless::SetKeysHeld(keys);
    ASSERT_EQ(stage().RunFrame(), 1);
    platform::headless::AdvanceFrame();
    ++frames;
  }

  Enemy* EnemyOfPicture(int k) {
    for (GameObject* o = stage().enemies.Head(); o != stage().enemies.End(); o = o->next) {
      auto* enemy = static_cast<Enemy*>(o);
      if (enemy->flashSprite == stage().enemyFlashes.Get(k)) return enemy;
    }
    return nullptr;
  }

  int frames = 0;
};

TEST_F(StageRun, ScriptEnemiesFlyShootAndFallToABomb) {
  // Frame 1: the straight flyer and the waypoint flyer appear and move once.
  Frame();
  ASSERT_EQ(stage().enemies.count, 2);
  Enemy* straight = EnemyOfPicture(0);
  auto* trace = static_cast<TraceEnemy*>(EnemyOfPicture(1));
  ASSERT_NE(straight, nullptr);
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(straight->kind, KindNormalEnemy);
  EXPECT_DOUBLE_EQ(straight->y, -16.0 + 1.0);  // from just above the top
  EXPECT_EQ(trace->kind, KindTraceEnemy);
  EXPECT_DOUBLE_EQ(trace->y, 104.0);

  // Pattern 1 fires at its fourth counted frame, centred on its middle line.
  for (int f = 2; f <= 4; ++f) Frame();
  ASSERT_EQ(stage().enemyShots.count, 1);
  auto* shot = static_cast<Projectile*>(stage().enemyShots.Head());
  EXPECT_EQ(shot->kind, KindEnemyShot);
  EXPECT_EQ(shot->x, 107);  // 100 + (20 - 6) / 2
  EXPECT_EQ(shot->y, -4);   // -12 + 16 / 2
  EXPECT_DOUBLE_EQ(shot->vy, 3.0);

  // The waypoint flyer reaches (200, 140) at frame 10 and is gone at 11,
  // when the chaser appears.
  for (int f = 5; f <= 10; ++f) Frame();
  EXPECT_EQ(trace->waypointIndex, 1);
  EXPECT_DOUBLE_EQ(trace->y, 140.0);
  Frame();
  EXPECT_EQ(EnemyOfPicture(1), nullptr);
  ASSERT_EQ(stage().enemies.count, 2);
  auto* chaser = static_cast<GuidedEnemy*>(stage().enemies.Head());
  EXPECT_EQ(chaser->kind, KindGuidedEnemy);
  EXPECT_EQ(chaser->target, &ship(0));

  for (int f = 12; f < 20; ++f) Frame();
  // A bomb from player one; it goes off on the 21st ship update after its launch.
  int launch = 0;
  Frame({platform::KeyRightShift});
  for (int f = 0; f < 5 && launch == 0; ++f) {
    if (ship(0).activeBomb) {
      launch = frames;
    } else {
      Frame();
    }
  }
  ASSERT_NE(launch, 0) << "no bomb was launched";
  while (frames < launch + 20) Frame();
  EXPECT_EQ(straight->state, Flying);
  ASSERT_EQ(stage().enemyShots.count, 1);
  double straightY = straight->y;
  Frame();
  EXPECT_EQ(straight->state, Exploding);
  EXPECT_EQ(chaser->state, Exploding);
  EXPECT_EQ(ship(0).score, 2 * Enemy::KillScore);
  EXPECT_EQ(stage().enemyShots.count, 0);
  ASSERT_EQ(stage().coins.count, 1);  // only the straight flyer carries one
  EXPECT_EQ(stage().coins.Head()->x, 107);  // 100 + (20 - 6) / 2
  EXPECT_EQ(stage().coins.Head()->y, static_cast<int>(straightY + 1.0 + 5.0));
  EXPECT_EQ(TimesPlayed("Enemyexplode.snd"), 2);

  // Five explosion pictures in place, then both are gone.
  for (int i = 1; i <= 4; ++i) {
    Frame();
    EXPECT_EQ(straight->sprite, stage().enemyBlastImages.Get(i));
    EXPECT_DOUBLE_EQ(straight->y, straightY + 1.0);
  }
  Frame();
  EXPECT_EQ(stage().enemies.count, 0);
}

}  // namespace
