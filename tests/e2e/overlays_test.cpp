// What the stage draws over its playfield, seen in replay screenshots: the
// title card of the lead-in, WARNING blinking before the script's BOSS event
// and the boss's health bar once it is in sight.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "replay_harness.h"

namespace {

// Photographs one stage at chosen frames and counts red and gold pixels in fixed boxes, so that
// each overlay is seen both to show and to stay away. A first run without pictures finds the tick
// where the stage begins; a second run of the same input saves the pictures, which relies on both
// runs keeping the same timing. Each picture is turned into top-first RGB before its pixels are
// counted.
struct Screen {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, top row first
  bool Read(const std::string& path) {
    const std::string b = ReadTextFile(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    auto u32 = [&](int at) { std::uint32_t v; std::memcpy(&v, b.data() + at, 4); return v; };
    auto u16 = [&](int at) { std::uint16_t v; std::memcpy(&v, b.data() + at, 2); return v; };
    const std::uint32_t offset = u32(10), header = u32(14);
    width = static_cast<int>(u32(18));
    // The height is signed: a negative one means that the rows are stored top first.
    const int rows = static_cast<int>(static_cast<std::int32_t>(u32(22)));
    height = rows < 0 ? -rows : rows;
    const int bits = u16(28);
    if (bits != 8 && bits != 24) return false;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes, stored as 16.
    const int stride = (width * bits / 8 + 3) / 4 * 4;
    if (b.size() < offset + static_cast<std::size_t>(stride) * height) return false;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      const int from = rows > 0 ? height - 1 - y : y;
      for (int x = 0; x < width; ++x) {
        const unsigned char* p;
        if (bits == 8) {
          // Through unsigned char, since a plain char may be signed and indexes above 127 would
          // turn negative.
          const unsigned char index = static_cast<unsigned char>(b[offset + from * stride + x]);
          p = reinterpret_cast<const unsigned char*>(b.data() + 14 + header + 4 * index);
        } else {
          p = reinterpret_cast<const unsigned char*>(b.data() + offset + from * stride + 3 * x);
        }
        std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        // The file stores blue first, so the outer two bytes swap places.
        out[0] = p[2], out[1] = p[1], out[2] = p[0];
      }
    }
    return true;
  }
  // Pixels of the box that the test says are of a colour.
  template <typename Test>
  int Count(int left, int top, int right, int bottom, Test test) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        n += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  }
};

bool Red(int r, int g, int b) { return r > 170 && g < 90 && b < 90; }
// The limit on blue keeps white out, and the one on green keeps red out.
bool Gold(int r, int g, int b) { return r > 200 && g > 170 && b < 160; }

TEST(E2eOverlays, TheTitleCardWarningAndTheBossesHealthBarShowWhenTheyShould) {
  ReplayFolder folder(CaseFile("boss.srt"));
  const std::string input = "1 RETURN\n2 -\n";
  ReplayRun probe = folder.Run(input, {"--ticks", "700"});
  ASSERT_EQ(probe.exitCode, 0) << probe.errors;
  int lead = -1;  // the tick of stage frame -300
  for (const Json& line : probe.ticks)
    if (line["mode"].text == "stage" && line["frame"].Int() == -300 && lead < 0) lead = line["tick"].Int();
  // Every screenshot tick is counted from lead, so there is no going on without it.
  ASSERT_GE(lead, 0);
  const struct {
    const char* what;
    int frame;       // the stage frame drawn
    bool card, warning, bar;
  } cases[] = {
      {"the title card", -260, true, false, false},
      {"the lead-in after the card", -100, false, false, false},
      {"WARNING on", 25, false, true, false},
      {"WARNING off", 35, false, false, false},
      {"the boss in sight", 160, false, false, true},
  };
  std::vector<std::string> arguments = {"--ticks", "700"};
  for (const auto& c : cases) {
    arguments.push_back("--screenshot");
    // The number is one past the tick that traces the frame: with lead 2, frame -260 is traced at
    // tick 42 and asked for as 43. Adding 1000 to the file name avoids a minus sign, giving
    // 740.bmp; the reading loop must build the same name.
    arguments.push_back(std::to_string(lead + 300 + c.frame + 1) + ":" + folder.Path() + "/" +
                        std::to_string(c.frame + 1000) + ".bmp");
  }
  ReplayRun run = folder.Run(input, arguments);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    ASSERT_TRUE(screen.Read(folder.Path() + "/" + std::to_string(c.frame + 1000) + ".bmp"));
    const int card = screen.Count(60, 160, 440, 230, Gold);
    // This box overlaps the title card's, so the two are told apart by colour.
    const int warning = screen.Count(40, 190, 460, 260, Red);
    // The box holds 456 x 6 = 2736 pixels, so a bar counts as shown when nearly three quarters of
    // it is red.
    const int bar = screen.Count(22, 10, 478, 16, Red);
    // Counts between the two limits fail either way, so a half-drawn overlay doesn't pass.
    if (c.card) EXPECT_GT(card, 500);
    else EXPECT_LT(card, 100);
    if (c.warning) EXPECT_GT(warning, 800);
    else EXPECT_LT(warning, 200);
    if (c.bar) EXPECT_GT(bar, 2000);
    else EXPECT_LT(bar, 100);
  }
}

}  // namespace
