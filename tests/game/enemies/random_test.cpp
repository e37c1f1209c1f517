// The game's own random numbers follow the C library's rand() draw for draw,
// so a seed plays the same game as it always has, while nothing else that
// draws from rand() can change them.
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/objects/game_object.h"

namespace {

TEST(GameRandom, DrawsWhatTheLibraryDrawsForTheSameSeed) {
  for (unsigned seed : {0u, 1u, 2u, 7u, 1766000000u, 2147483647u, 2147483648u, 4294967295u}) {
    std::srand(seed);
    SeedRandom(seed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(NextRandom(), std::rand()) << "seed " << seed << ", draw " << i;
  }
}

TEST(GameRandom, DrawsFromTheLibraryInBetweenChangeNothing) {
  SeedRandom(42);
  int first[8];
  for (int& r : first) r = RandomBelow(1000);
  SeedRandom(42);
  for (int r : first) {
    std::rand();
    EXPECT_EQ(RandomBelow(1000), r);
  }
}

}  // namespace
