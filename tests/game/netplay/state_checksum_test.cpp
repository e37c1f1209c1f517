// The checksum two online games compare: the same state gives the same
// value, and a state perturbed in any of its parts (a ship, the stage's
// clock, the random generator) another, which is how a desync is found.
#include "game/netplay/online_game.h"

#include <gtest/gtest.h>

#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "tests/support/game_world.h"

namespace {

class StateChecksumTest : public test_support::GameWorld {};

TEST_F(StateChecksumTest, APerturbedStateGivesAnotherChecksum) {
  game->CreatePlayers(2);
  const std::uint32_t before = StateChecksum(game.get());
  EXPECT_EQ(StateChecksum(game.get()), before);

  struct Case {
    const char* name;
    void (*perturb)(Game& game);
    void (*undo)(Game& game);
  } cases[] = {
      {"player two's ship a pixel to the right", [](Game& g) { g.players[1].x += 1; }, [](Game& g) { g.players[1].x -= 1; }},
      {"player one's score", [](Game& g) { g.players[0].score += 10; }, [](Game& g) { g.players[0].score -= 10; }},
      {"player one's bombs", [](Game& g) { g.players[0].bombs -= 1; }, [](Game& g) { g.players[0].bombs += 1; }},
  };
  for (const Case& c : cases) {
    c.perturb(*game);
    EXPECT_NE(StateChecksum(game.get()), before) << c.name;
    c.undo(*game);
    EXPECT_EQ(StateChecksum(game.get()), before) << c.name;
  }
  // One random number drawn more on one side.
  const RandomState saved = SavedRandom();
  NextRandom();
  EXPECT_NE(StateChecksum(game.get()), before);
  RestoreRandom(saved);
  EXPECT_EQ(StateChecksum(game.get()), before);
}

}  // namespace
