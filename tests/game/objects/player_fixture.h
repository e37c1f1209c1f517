// The player tests' world: the shared game world given plain pictures of
// known sizes, with an empty stage whose lists the objects use.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/packed_file.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/enemies/enemy.h"
#include "game/objects/bomb.h"
#include "game/objects/coin.h"
#include "game/objects/difficulty.h"
#include "game/objects/enemy_shots.h"
#include "game/objects/item_box.h"
#include "game/objects/player_ship.h"
#include "game/objects/player_shots.h"
#include "game/stage/stage.h"
#include "platform/headless/control.h"
#include "platform/window.h"
#include "tests/support/game_world.h"

namespace player_test {

// Picture sizes of the fixture. Every set has pictures of distinct sizes
// where a mix-up would change a position.
constexpr int ShipW = 30, ShipH = 20;
constexpr int BlastW = 16, BlastH = 12;
constexpr int BombW = 10, BombH = 8;
constexpr int BoxW = 20, BoxH = 20;
constexpr int ItemW = 18, ItemH = 14;
constexpr int CoinW = 8, CoinH = 8;
constexpr int EnemyW = 24, EnemyH = 24;
constexpr int EnemyShotW = 6, EnemyShotH = 6;
// Bullet pictures 0 to 5: widths 6, 10, 8, 12, 4, 4.
constexpr int BulletW[6] = {6, 10, 8, 12, 4, 4};
constexpr int BulletH[6] = {12, 12, 8, 4, 4, 4};

// Colours the pictures are filled with, so drawings can be told apart.
constexpr std::uint8_t ShipColour = 40;
constexpr std::uint8_t FlashColour = 255;
constexpr std::uint8_t ShadowColour = 207;
constexpr std::uint8_t BlastColour = 60;
constexpr std::uint8_t BombColour = 70;
constexpr std::uint8_t BulletColour = 80;

class PlayerTest : public test_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    if (HasFatalFailure()) return;
    MakeSet(game->playerImages, 6, ShipW, ShipH, ShipColour);
    MakeSet(game->playerShadows, 6, ShipW, ShipH, ShadowColour);
    MakeSet(game->playerFlashes, 6, ShipW, ShipH, FlashColour);
    MakeSet(game->playerBlastImages, 5, BlastW, BlastH, BlastColour);
    MakeSet(game->bombBlastImages, 5, BlastW, BlastH, BlastColour);
    MakeOne(game->bombImage, BombW, BombH, BombColour);
    MakeOne(game->bombShadow, BombW, BombH, ShadowColour);
    MakeSet(game->itemImages, 6, ItemW, ItemH, 90);
    MakeSet(game->itemShadows, 6, ItemW, ItemH, ShadowColour);
    MakeOne(game->boxImage, BoxW, BoxH, 91);
    MakeOne(game->boxShadow, BoxW, BoxH, ShadowColour);
    MakeOne(game->coinImage, CoinW, CoinH, 92);
    MakeOne(game->coinShadow, CoinW, CoinH, ShadowColour);
    game->bulletImages = std::make_unique<SpriteSet>(6);
    game->bulletShadows = std::make_unique<SpriteSet>(6);
    for (int i = 0; i < 6; ++i) {
      MakeSprite((*game->bulletImages)[i], BulletW[i], BulletH[i], BulletColour);
      MakeSprite((*game->bulletShadows)[i], BulletW[i], BulletH[i], ShadowColour);
    }

    game->stage = std::make_unique<Stage>();
    stage = game->stage.get();
    stage->game = game.get();
    GiveEnemyPictures(*stage);
  }

  // One enemy picture, its variants, five explosion pictures and one enemy
  // shot picture, of known sizes.
  void GiveEnemyPictures(Stage& target) {
    Stage* stage = &target;
    stage->enemyImages = SpriteSet(1);
    stage->enemyShadows = SpriteSet(1);
    stage->enemyFlashes = SpriteSet(1);
    stage->enemyBlastImages = SpriteSet(5);
    stage->enemyShotImages = SpriteSet(1);
    MakeSprite(stage->enemyImages[0], EnemyW, EnemyH, 100);
    MakeSprite(stage->enemyShadows[0], EnemyW, EnemyH, ShadowColour);
    MakeSprite(stage->enemyFlashes[0], EnemyW, EnemyH, FlashColour);
    for (int i = 0; i < 5; ++i) MakeSprite(stage->enemyBlastImages[i], EnemyW, EnemyH, 101);
    MakeSprite(stage->enemyShotImages[0], EnemyShotW, EnemyShotH, 102);
  }

  void MakeSet(std::unique_ptr<SpriteSet>& set, int n, int w, int h, std::uint8_t colour) {
    set = std::make_unique<SpriteSet>(n);
    for (int i = 0; i < n; ++i) MakeSprite((*set)[i], w, h, colour);
  }
  void MakeOne(std::unique_ptr<Sprite>& sprite, int w, int h, std::uint8_t colour) {
    sprite = std::make_unique<Sprite>();
    MakeSprite(*sprite, w, h, colour);
  }

  // A ship of a new game, placed; it has its flying pictures after one
  // update, as in a stage.
  PlayerShip& Ship(int index = 0) { return game->players[index]; }

  // An enemy of the fixture's picture at (x, y) that does not move.
  Enemy* AddEnemy(double x, double y, int hitPoints = 20) {
    auto* enemy = new NormalEnemy(0, 0, 100, 0, 200, 0.0, 0, hitPoints, LayerAir, 2);
    enemy->x = x;
    enemy->y = y;
    enemy->vx = 0.0;
    enemy->vy = 0.0;
    stage->enemies.Add(enemy);
    return enemy;
  }

  EnemyShot* AddEnemyShot(double x, double y, int damage) {
    auto* shot = new EnemyShot(&stage->enemyShotImages[0], nullptr, 0, 0, 0.0, 0.0, damage);
    shot->x = x;
    shot->y = y;
    stage->enemyShots.Add(shot);
    return shot;
  }

  // The player shots, head to end (newest first).
  std::vector<PlayerShot*> PlayerShots() {
    std::vector<PlayerShot*> shots;
    for (GameObject* o = stage->playerShots.Head(); o != stage->playerShots.End(); o = o->next) {
      shots.push_back(static_cast<PlayerShot*>(o));
    }
    return shots;
  }

  Stage* stage = nullptr;
};

}  // namespace player_test
