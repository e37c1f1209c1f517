// The stage tests' world: the shared game world with two player ships, and
// the stage built from a script written into its folder.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "game/app/game.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "platform/headless/control.h"
#include "tests/support/game_world.h"
#include "tests/support/script_fixture.h"

namespace stage_test {

// A Game in an empty folder (the shared game world) with two player ships.
class StageWorld : public test_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    if (HasFatalFailure()) return;
    game->CreatePlayers(2);
  }

  // Builds the game's stage from a script written into the folder.
  Stage& MakeStage(const std::string& script) {
    std::ofstream("STAGE1.SRT", std::ios::binary) << script;
    game->stage = std::make_unique<Stage>(game.get(), "STAGE1.SRT");
    game->mode = ModeStage;
    return *game->stage;
  }
};

}  // namespace stage_test
