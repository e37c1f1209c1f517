// A Game on the headless backend for the stage tests: built in an empty
// temporary folder (no asset is found, so pictures are empty unless a test
// gives them a size), with its sound files written so that the sound log
// names every effect, and one or two player ships.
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
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "platform/headless/control.h"
#include "platform/window.h"
#include "tests/support/script_fixture.h"

namespace stage_test {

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

inline int NoWindowProcedure(platform::WindowHandle, const platform::Message&) { return 0; }

class StageWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    oldDirectory = std::filesystem::current_path();
    char pattern[] = "/tmp/nadir-stage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    std::filesystem::current_path(directory);
    for (const char* name : {"Button.snd", "Error.snd", "Bombexplode.snd", "Win.snd", "Lose.snd",
                             "Battle.snd", "Scv.snd", "Ournormalshoot.snd", "Ourguidedshoot.snd",
                             "Enemyexplode.snd", "Item.snd", "Ourhit.snd"}) {
      WritePackedSound(name);
    }
    platform::RegisterWindowClass("Nadir Blaze", NoWindowProcedure);
    window = platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
    game = std::make_unique<Game>(window, nullptr);
    theGame = game.get();
    ASSERT_TRUE(game->display);
    display = game->display.get();
    game->CreatePlayers(2);
    SeedRandom(1);
  }

  void TearDown() override {
    if (game) {
      // Without the teardown's pauses and fades, unless a test ran it.
      game->stage.reset();
      game.reset();
    }
    theGame = nullptr;
    if (window != nullptr) {
      // A close destroys the window.
      platform::Message close;
      close.window = window;
      close.kind = platform::MessageClose;
      platform::DispatchMessage(close);
      window = nullptr;
    }
    std::filesystem::current_path(oldDirectory);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  // Builds the game's stage from a script written into the folder.
  Stage& MakeStage(const std::string& script) {
    std::ofstream("STAGE1.SRT", std::ios::binary) << script;
    game->stage = std::make_unique<Stage>(game.get(), "STAGE1.SRT");
    game->mode = ModeStage;
    return *game->stage;
  }

  void MakeSprite(Sprite& sprite, int w, int h, std::uint8_t colour) {
    sprite.CreateEmpty(display, w, h);
    sprite.Fill(colour);
    sprite.SetColourKey(0);
  }

  std::uint8_t BackPixel(int x, int y) {
    Sprite* back = display->backBuffer.get();
    if (back->Lock() != 0) return 0;
    std::uint8_t value = static_cast<std::uint8_t>(back->ReadPixel(x, y));
    back->Unlock();
    return value;
  }

  static int SoundsPlayed(const std::string& name) {
    int n = 0;
    for (const auto& record : platform::headless::SoundLog()) {
      if (record.name == name) ++n;
    }
    return n;
  }

  std::filesystem::path oldDirectory;
  std::filesystem::path directory;
  platform::WindowHandle window = nullptr;
  std::unique_ptr<Game> game;
  Display* display = nullptr;
};

}  // namespace stage_test
