// The packed-file expander on hand-made token streams, its failures, and
// packer round trips.
#include "engine/files/packed_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Expand(const Bytes& packed) {
  Bytes out;
  EXPECT_TRUE(ExpandPackedBytes(packed.data(), packed.size(), out));
  return out;
}

void WriteBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes ReadBytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

TEST(PackedFile, HandMadeStreams) {
  struct Case {
    const char* what;
    Bytes packed;
    Bytes expanded;
  };
  const Case cases[] = {
      {"empty", {0, 0, 0, 0}, {}},
      {"three literals", {3, 0, 0, 0, 0xE0, 0x61, 0x62, 0x63}, {0x61, 0x62, 0x63}},
      {"copy repeats the byte just written", {6, 0, 0, 0, 0x80, 0x78, 0x00, 0x02}, Bytes(6, 0x78)},
      {"last copy runs past the length", {2, 0, 0, 0, 0x80, 0x78, 0x00, 0x00}, Bytes(4, 0x78)},
      {"unwritten ring reads zero", {3, 0, 0, 0, 0x00, 0x80, 0x00}, Bytes(3, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.packed), c.expanded) << c.what;
}

TEST(PackedFile, CopyPositionIsAbsoluteAndWraps) {
  // 100 literals 0..99 then the token 00 52: position 5, length 5.
  Bytes packed = {105, 0, 0, 0};
  Bytes expected;
  for (int i = 0; i < 100; ++i) {
    // The thirteenth group holds four literals and then the copy.
    if (i % 8 == 0) packed.push_back(i < 96 ? 0xFF : 0xF0);
    packed.push_back(static_cast<std::uint8_t>(i));
    expected.push_back(static_cast<std::uint8_t>(i));
  }
  packed.push_back(0x00);
  packed.push_back(0x52);
  for (int i = 5; i < 10; ++i) expected.push_back(static_cast<std::uint8_t>(i));
  EXPECT_EQ(Expand(packed), expected);

  // 4096 literals fill the ring; a copy from 4095 continues at 0.
  Bytes big = {0, 0, 0, 0};
  Bytes want;
  for (int i = 0; i < 4096; ++i) {
    if (i % 8 == 0) big.push_back(0xFF);
    const auto b = static_cast<std::uint8_t>((i * 7) & 255);
    big.push_back(b);
    want.push_back(b);
  }
  big.push_back(0x00);
  big.push_back(0xFF);
  big.push_back(0xF0);  // position 4095, length 3
  // Each copied byte lands at w just ahead of the reading position, so all
  // three are the byte of position 4095.
  want.push_back(want[4095]);
  want.push_back(want[4095]);
  want.push_back(want[4095]);
  const std::uint32_t length = static_cast<std::uint32_t>(want.size());
  big[0] = length & 255;
  big[1] = length >> 8;
  EXPECT_EQ(Expand(big), want);
}

TEST(PackedFile, BrokenInputFailsAndLeavesNothingBehind) {
  const std::string out = "packed_test_out.tmp";
  const std::string in = "packed_test_in.tmp";
  WriteBytes(out, Bytes(50, 0xAB));  // an earlier asset
  struct Case {
    const char* what;
    Bytes packed;
  };
  const Case cases[] = {
      {"shorter than the length field", {3, 0}},
      {"ends before the length", {9, 0, 0, 0, 0xFF, 1, 2}},
      {"copy cut in half", {9, 0, 0, 0, 0x00, 0x10}},
  };
  for (const Case& c : cases) {
    WriteBytes(in, c.packed);
    EXPECT_NE(ExpandPackedFile(in.c_str(), out.c_str()), 0) << c.what;
    EXPECT_TRUE(ReadBytes(out).empty()) << c.what;
    WriteBytes(out, Bytes(50, 0xAB));
  }
  EXPECT_NE(ExpandPackedFile("no such file.pic", out.c_str()), 0);
  EXPECT_TRUE(ReadBytes(out).empty());
  WriteBytes(in, {3, 0, 0, 0, 0xE0, 1, 2, 3});
  EXPECT_NE(ExpandPackedFile(in.c_str(), "no_such_dir/out"), 0);
  EXPECT_EQ(ExpandPackedFile(in.c_str(), out.c_str()), 0);
  EXPECT_EQ(ReadBytes(out), (Bytes{1, 2, 3}));
  std::remove(in.c_str());
  std::remove(out.c_str());
}

TEST(PackedFile, PackerRoundTrips) {
  std::mt19937 random(7);
  std::vector<Bytes> inputs = {{}, {42}, Bytes(10000, 0), Bytes(5000, 9)};
  Bytes noise(20000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  inputs.push_back(noise);
  // A picture-like block: runs of transparent pixels and a few shapes,
  // longer than the ring so copies reach across its wrap.
  Bytes picture(64 * 200, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 20; x < 44; ++x) picture[y * 64 + x] = static_cast<std::uint8_t>(100 + (x + y / 3) % 7);
  inputs.push_back(picture);
  for (const Bytes& in : inputs) {
    const Bytes packed = PackBytes(in);
    Bytes back;
    ASSERT_TRUE(ExpandPackedBytes(packed.data(), packed.size(), back)) << in.size();
    EXPECT_EQ(back, in) << in.size();
  }
  // Long runs pack to about 2 bytes for 18 plus a flag bit.
  EXPECT_LT(PackBytes(Bytes(10000, 0)).size(), 10000u / 8);
  EXPECT_LT(PackBytes(picture).size(), picture.size() / 4);
}

// The cheapest parse this format allows, by exhaustive search: every
// distance of the ring (the zeros it starts with included) at every position.
std::size_t BestPackedSize(const Bytes& data) {
  const std::size_t n = data.size();
  Bytes text(4096, 0);
  text.insert(text.end(), data.begin(), data.end());
  std::vector<std::size_t> longest(n, 0);
  for (std::size_t t = 0; t < n; ++t) {
    const std::size_t cur = 4096 + t;
    const std::size_t limit = std::min<std::size_t>(18, n - t);
    for (std::size_t d = 1; d <= 4096; ++d) {
      std::size_t k = 0;
      while (k < limit && text[cur - d + k] == text[cur + k]) ++k;
      longest[t] = std::max(longest[t], k);
    }
  }
  std::vector<std::size_t> bits(n + 1, 0);
  for (std::size_t t = n; t-- > 0;) {
    bits[t] = bits[t + 1] + 9;
    for (std::size_t k = 3; k <= longest[t]; ++k) bits[t] = std::min(bits[t], bits[t + k] + 17);
  }
  return 4 + (bits[0] + 7) / 8;
}

TEST(PackedFile, PackerComesCloseToTheBestParse) {
  // A 96 x 96 sprite sheet: outlined, shaded shapes on a transparent ground,
  // with some dither, the kind of picture the game stores.
  Bytes picture(96 * 96, 0);
  std::mt19937 random(3);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const int dx = x % 32 - 16, dy = y % 32 - 16;
      const int r2 = dx * dx + dy * dy;
      if (r2 < 150) picture[y * 96 + x] = static_cast<std::uint8_t>(60 + r2 / 30 + ((x + y) & 1) * (random() % 3 == 0));
      else if (r2 < 180) picture[y * 96 + x] = 1;
    }
  const std::size_t ours = PackBytes(picture).size();
  const std::size_t best = BestPackedSize(picture);
  EXPECT_LE(ours, best + best / 20) << "ours " << ours << ", best " << best;
}

}  // namespace
