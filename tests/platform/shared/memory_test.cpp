// Populating pages ahead of their first write changes nothing they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/memory.h"

namespace {

TEST(Memory, PopulatingPagesKeepsWhatTheyHold) {
  // An unaligned range inside a larger block, over several pages, and the
  // small and empty ranges that are left alone.
  std::vector<std::uint8_t> block(256 * 1024);
  std::iota(block.begin(), block.end(), std::uint8_t{7});
  const std::vector<std::uint8_t> before = block;
  platform::PopulatePages(block.data() + 3, block.size() - 10);
  platform::PopulatePages(block.data() + 100, 100);
  platform::PopulatePages(nullptr, 1 << 20);
  platform::PopulatePages(block.data(), 0);
  EXPECT_EQ(block, before);
}

TEST(Memory, ReservingFreshKeepsTheContentsAndMakesRoom) {
  struct Case {
    std::size_t held, wanted;
  } cases[] = {{0, 1 << 20}, {5, 64 * 1024}, {40000, 300 * 1024}, {70000, 10}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block(c.held);
    std::iota(block.begin(), block.end(), std::uint8_t{1});
    const std::vector<std::uint8_t> before = block;
    const std::size_t capacity = block.capacity();
    platform::ReserveFresh(block, c.wanted);
    EXPECT_EQ(block, before) << c.held << " -> " << c.wanted;
    EXPECT_GE(block.capacity(), std::max(c.wanted, capacity)) << c.held << " -> " << c.wanted;
    // What it gave is usable to the end without a new allocation.
    const std::uint8_t* data = block.data();
    block.resize(std::max(c.wanted, c.held), 0xAB);
    EXPECT_EQ(block.data(), data);
  }
}

}  // namespace
