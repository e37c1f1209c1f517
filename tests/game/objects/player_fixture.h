// A Game on the headless backend for the player tests: built in an empty
// temporary folder (so no asset is found), then given plain pictures of known
// sizes, with an empty stage whose lists the objects use.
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
#include "game/objects/enemy_shots.h"
#include "game/objects/item_box.h"
#include "game/objects/player_ship.h"
#include "game/objects/player_shots.h"
#include "game/stage/stage.h"
#include "platform/headless/control.h"
#include "platform/window.h"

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

// A packed WAV of a few 8-bit mono samples under the given name, so that
// the sound log shows every effect the game plays.
inline void WriteSound(const char* name) {
  const std::uint32_t samples = 8;
  std::vector<std::uint8_t> wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                    'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                    0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0,
                                    'd', 'a', 't', 'a', samples, 0, 0, 0};
  wave.insert(wave.end(), samples, 128);
  std::vector<std::uint8_t> packed = PackBytes(wave);
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
}

inline const char* const SoundFiles[] = {
    "Button.snd",         "Error.snd",          "Bombexplode.snd",  "Win.snd",
    "Lose.snd",           "Battle.snd",         "Scv.snd",          "Ournormalshoot.snd",
    "Ourguidedshoot.snd", "Enemyexplode.snd",   "Item.snd",         "Ourhit.snd"};

inline int WindowProcedure(platform::WindowHandle, const platform::Message&) { return 0; }

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    oldDirectory = std::filesystem::current_path();
    char pattern[] = "/tmp/nadir-player-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    std::filesystem::current_path(directory);

    for (const char* name : SoundFiles) WriteSound(name);
    platform::RegisterWindowClass("Nadir Blaze", WindowProcedure);
    // The backend keeps every window it made for the life of the program:
    // one serves every test.
    static platform::WindowHandle shared = platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
    window = shared;
    game = std::make_unique<Game>(window, nullptr);
    theGame = game.get();
    ASSERT_TRUE(game->display);
    display = game->display.get();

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

    SeedRandom(1);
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

  void TearDown() override {
    if (game) {
      // The lists go without the stage's teardown (its fades and pauses).
      game->stage.reset();
      game.reset();
    }
    theGame = nullptr;
    std::filesystem::current_path(oldDirectory);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  void MakeSprite(Sprite& sprite, int w, int h, std::uint8_t colour) {
    sprite.CreateEmpty(display, w, h);
    sprite.Fill(colour);
    sprite.SetColourKey(0);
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

  // How many sounds of the given file name were started.
  static int SoundsPlayed(const std::string& name) {
    int n = 0;
    for (const auto& record : platform::headless::SoundLog()) {
      if (record.name == name) ++n;
    }
    return n;
  }

  // The back buffer's pixel at (x, y).
  std::uint8_t BackPixel(int x, int y) {
    Sprite* back = display->backBuffer.get();
    if (back->Lock() != 0) return 0;
    std::uint8_t value = static_cast<std::uint8_t>(back->ReadPixel(x, y));
    back->Unlock();
    return value;
  }

  std::filesystem::path oldDirectory;
  std::filesystem::path directory;
  platform::WindowHandle window = nullptr;
  std::unique_ptr<Game> game;
  Display* display = nullptr;
  Stage* stage = nullptr;
};

}  // namespace player_test
