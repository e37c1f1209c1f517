// A Game on the headless backend for the tests of the game's objects,
// enemies and stage: built in an empty temporary folder (no asset is found,
// so pictures are empty unless a test gives them a size), with every sound
// file written so that the sound log names each effect, in the one window
// the backend keeps for the whole program. The seed is 1.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/packed_file.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/objects/game_object.h"
#include "platform/headless/control.h"
#include "platform/window.h"

namespace test_support {

// A packed WAV of a few 8-bit mono samples under the given name.
inline void WritePackedSound(const char* name) {
  const std::uint8_t samples = 8;
  std::vector<std::uint8_t> wave = {'R', 'I', 'F', 'F', 0,    0,    0, 0, 'W', 'A', 'V', 'E',
                                    'f', 'm', 't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                    0x11, 0x2B, 0, 0,  0x11, 0x2B, 0, 0, 1,   0,   8,   0,
                                    'd', 'a', 't', 'a', samples, 0, 0, 0};
  wave.insert(wave.end(), samples, 128);
  std::vector<std::uint8_t> packed = PackBytes(wave);
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
}

inline const char* const SoundFiles[] = {
    "Button.snd",         "Error.snd",        "Bombexplode.snd", "Win.snd",
    "Lose.snd",           "Battle.snd",       "Scv.snd",         "Ournormalshoot.snd",
    "Ourguidedshoot.snd", "Enemyexplode.snd", "Item.snd",        "Ourhit.snd"};

inline int QuietWindowProcedure(platform::WindowHandle, const platform::Message&) { return 0; }

class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    oldDirectory = std::filesystem::current_path();
    char pattern[] = "/tmp/nadir-game-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    std::filesystem::current_path(directory);
    for (const char* name : SoundFiles) WritePackedSound(name);
    // The backend keeps every window it made for the life of the program:
    // one serves every test.
    static platform::WindowHandle shared = [] {
      platform::RegisterWindowClass("Nadir Blaze", QuietWindowProcedure);
      return platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
    }();
    window = shared;
    ASSERT_NE(window, nullptr);
    game = std::make_unique<Game>(window, nullptr);
    theGame = game.get();
    ASSERT_TRUE(game->display);
    display = game->display.get();
    SeedRandom(1);
  }

  void TearDown() override {
    if (game) {
      // The lists go without the stage's teardown (its pauses and fades),
      // unless a test ran it.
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
};

}  // namespace test_support
