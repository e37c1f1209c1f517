// A small world for the enemy tests: the shared game world with two player
// ships and a stage whose picture sets are blank sprites of known sizes. Enemy picture k, shot picture k and the explosion frames
// have the sizes below, so a test can work out every placement by hand.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/enemies/enemy.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "platform/headless/control.h"
#include "tests/support/game_world.h"

// Enemy picture widths and heights, by index.
constexpr int EnemyPictureCount = 15;
constexpr int enemyWidths[EnemyPictureCount] = {20, 20, 20, 10, 20, 20, 12, 14, 20, 20, 20, 16, 20, 20, 18};
constexpr int enemyHeights[EnemyPictureCount] = {16, 16, 16, 8, 16, 16, 12, 10, 16, 16, 16, 14, 16, 16, 12};
// Shot picture k is (4 + k) wide and (3 + k) high.
constexpr int ShotPictureCount = 17;
inline int ShotWidth(int k) { return 4 + k; }
inline int ShotHeight(int k) { return 3 + k; }
constexpr int BlastSize = 24;
constexpr int CoinSize = 6;
constexpr int ShipWidth = 30;
constexpr int ShipHeight = 28;

class EnemyWorld : public test_support::GameWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  Stage& stage() { return *theGame->stage; }
  PlayerShip& ship(int i) { return theGame->players[i]; }

  // Rebuilds a picture set of the stage with `count` blank sprites.
  void MakeEnemyPictures(int count);
  void MakeShotPictures(int count);

  // The objects of a list in the order they were added (oldest first).
  static std::vector<GameObject*> InOrder(ObjectList& list);
  // How often a sound of this file name was started.
  static int TimesPlayed(const std::string& name) { return SoundsPlayed(name); }

  // Parks both ships far from everything, in the game.
  void ParkShips();

  std::unique_ptr<Sprite> shipPicture;
};

// A script record built in memory.
std::unique_ptr<EnemyDef> MakeDef(int kind, int image, int firePattern, int hitPoints,
                                  const std::vector<int>& points,
                                  const std::vector<double>& speeds, int layer = LayerAir,
                                  int dropsCoin = 0);
