// The title menu end to end: moving the highlight, choosing a game, Quit,
// Escape, and what the entries look like on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "replay_harness.h"

namespace {

// Plays short key scripts through the replay program and checks the trace it writes for every
// tick, or a saved picture, against what the title menu should do. Each test has its own folder
// and first requires exit code 0, since nothing in the trace is worth reading otherwise. The music
// commands below serve both the start test and the choice tests, where the stage is expected to
// issue the same ones after closing the menu's.
const std::vector<std::string> MenuMusicStart = {
    "close all", "open temp.$$$ type sequencer alias MUSIC", "play MUSIC from 0 notify"};

TEST(E2eMenu, StartsOnTheFirstEntryWithItsMusic) {
  ReplayFolder folder;
  ReplayRun run = folder.Run("", {"--ticks", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.ticks.size(), 3u);
  EXPECT_EQ(run.Tick(0)["mode"].text, "menu");
  EXPECT_EQ(run.Tick(0)["selected"].Int(), 0);
  EXPECT_EQ(run.Tick(0)["music"].Strings(), MenuMusicStart);
  // The start commands belong to tick 0 alone; if they came again here, the tune would restart on
  // every frame.
  EXPECT_TRUE(run.Tick(1)["music"].Strings().empty());
}

TEST(E2eMenu, MovesWrapBothWaysAndEachPressClicksOnce) {
  ReplayFolder folder;
  ReplayRun run = folder.Run(CaseFile("menu_moves.in"), {"--ticks", "160"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(run.traceValid);
  // Without this a trace that broke off early would pass, because the loop below checks just the
  // ticks it finds.
  ASSERT_EQ(run.ticks.size(), 160u);
  // The ticks with a click, and the entry highlighted from each on.
  const struct {
    // From entry 0 the move at tick 20 wraps to 5 and the one at 40 wraps back to 0. At tick 150
    // there is a click but the highlight stays on 4, so clicks are matched by tick and not by a
    // change of entry.
    int tick;
    int selected;
  } moves[] = {{20, 5}, {40, 0}, {60, 1}, {80, 0}, {100, 5}, {120, 4}, {150, 4}};
  int selected = 0;
  std::size_t next = 0;
  for (const Json& line : run.ticks) {
    int tick = line["tick"].Int();
    // The bounds test comes first, as after tick 150 there is no row left to look at.
    bool click = next < std::size(moves) && moves[next].tick == tick;
    if (click) selected = moves[next++].selected;
    // Checked on every tick, not just at the moves, so a key that repeated while held would show
    // as an extra click or a wrong entry.
    EXPECT_EQ(line["selected"].Int(), selected) << "tick " << tick;
    EXPECT_EQ(line["sounds"].Strings(),
              click ? std::vector<std::string>{"Button.snd"} : std::vector<std::string>{})
        << "tick " << tick;
  }
}

struct Choice {
  const char* input;
  int tick;  // Return goes down
  int ships;
};

class E2eMenuChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(E2eMenuChoice, ReturnBuildsTheShipsAndStartsTheStage) {
  ReplayFolder folder(CaseFile("clear.srt"));
  ReplayRun run = folder.Run(GetParam().input, {"--ticks", "40"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Json& chosen = run.Tick(GetParam().tick);
  ASSERT_EQ(chosen["mode"].text, "stage");
  // The stage starts at frame -300 in the same tick as the Return, with no tick lost between; the
  // last check of this test sees it count up by one.
  EXPECT_EQ(chosen["frame"].Int(), -300);
  ASSERT_EQ(chosen["players"].Size(), static_cast<std::size_t>(GetParam().ships));
  EXPECT_EQ(chosen["players"][0]["x"].number, 310);
  EXPECT_EQ(chosen["players"][0]["y"].number, 400);
  // The second ship is looked up just when two are expected, the size having been asserted above.
  if (GetParam().ships == 2) {
    EXPECT_EQ(chosen["players"][1]["x"].number, 110);
  }
  EXPECT_EQ(chosen["sounds"].Strings(), std::vector<std::string>{"Button.snd"});
  // The menu closes its music, then the stage opens its own.
  std::vector<std::string> music = {"close all"};
  music.insert(music.end(), MenuMusicStart.begin(), MenuMusicStart.end());
  EXPECT_EQ(chosen["music"].Strings(), music);
  EXPECT_EQ(run.Tick(GetParam().tick + 1)["frame"].Int(), -299);
}

// In the last case both keys go down at tick 2: the highlight goes from 0 to 1 and then Return
// picks entry 1, giving two ships. Were Return handled first, entry 0 would start with one ship.
INSTANTIATE_TEST_SUITE_P(Entries, E2eMenuChoice,
                         ::testing::Values(Choice{"2 RETURN\n3 -\n", 2, 1},
                                           Choice{"1 DOWN\n2 -\n30 RETURN\n31 -\n", 30, 2},
                                           // the move comes first, then Return chooses
                                           Choice{"2 DOWN RETURN\n3 -\n", 2, 2}));

TEST(E2eMenu, QuitGameEndsTheProgram) {
  ReplayFolder folder;
  ReplayRun run = folder.Run("1 UP\n2 -\n30 RETURN\n", {"--ticks", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Fifty ticks were asked for, so a trace ending at 30 shows that the program stopped by itself
  // on the Return.
  ASSERT_EQ(run.LastTick(), 30);
  EXPECT_EQ(run.Tick(29)["selected"].Int(), 5);
  EXPECT_EQ(run.Tick(30)["mode"].text, "quit");
  EXPECT_FALSE(run.Tick(30).Has("selected"));
  EXPECT_EQ(run.Tick(30)["sounds"].Strings(), std::vector<std::string>{"Button.snd"});
  EXPECT_EQ(run.Tick(30)["music"].Strings(), std::vector<std::string>{"close all"});
}

TEST(E2eMenu, EscapeClosesTheProgramBeforeTheFrame) {
  ReplayFolder folder;
  ReplayRun run = folder.Run("5 !ESCAPE\n", {"--ticks", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Tick 5, where the key comes, leaves no line in the trace, and the exit code is still 0.
  EXPECT_EQ(run.LastTick(), 4);
}

// An 8-bit BMP as the runner writes it: palette and bottom-up rows.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> colours;  // 256 x (blue, green, red, reserved)
  std::vector<std::uint8_t> pixels;   // top row first
  bool Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    // 54 bytes are the 14-byte file header and a 40-byte info header, enough for all the fixed
    // fields read below.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    auto u32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; };
    std::uint32_t offset = u32(10), infoSize = u32(14);
    width = static_cast<int>(u32(18));
    height = static_cast<int>(u32(22));
    if (b[28] != 8 || width <= 0 || height <= 0) return false;
    colours.assign(b.begin() + 14 + infoSize, b.begin() + 14 + infoSize + 1024);
    // BMP rows are padded to a multiple of 4 bytes: a width of 637 takes 640 bytes, while 640
    // needs no padding.
    int stride = (width + 3) & ~3;
    if (b.size() < offset + static_cast<std::size_t>(stride) * height) return false;
    // The file's last row is the top of the picture, so walking backwards appends the rows top
    // first and drops the padding.
    for (int row = height - 1; row >= 0; --row) {
      auto start = b.begin() + offset + static_cast<std::size_t>(row) * stride;
      pixels.insert(pixels.end(), start, start + width);
    }
    return true;
  }
  // Pixels in the box whose colour is close to (r, g, b).
  int Count(int left, int top, int right, int bottom, int r, int g, int bl) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const std::uint8_t* c = &colours[pixels[y * width + x] * 4];
        // Palette entries are blue first, hence c[2] for red. Each channel must be less than 60
        // off: for pure red, (200, 0, 0) counts and (195, 0, 0) does not.
        if (std::abs(c[2] - r) < 60 && std::abs(c[1] - g) < 60 && std::abs(c[0] - bl) < 60) ++n;
      }
    }
    return n;
  }
};

TEST(E2eMenu, TheHighlightedEntryIsRedAndTheOthersWhite) {
  ReplayFolder folder;
  std::string shot = folder.Path() + "/menu.bmp";
  ReplayRun run = folder.Run("1 DOWN\n2 -\n", {"--ticks", "4", "--screenshot", "3:" + shot});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Bitmap menu;
  ASSERT_TRUE(menu.Load(shot));
  // The boxes below are fixed for this size; the lowest ends at row 272.
  ASSERT_EQ(menu.width, 640);
  ASSERT_EQ(menu.height, 480);
  // Entry i is written from (400, 100 + 30 i), about 20 pixels high.
  for (int entry = 0; entry < 6; ++entry) {
    int top = 100 + 30 * entry;
    // Entry 1 is counted over rows 130 to 151 and entry 2 starts at 160, so neighbours don't mix.
    int red = menu.Count(400, top, 560, top + 22, 255, 0, 0);
    int white = menu.Count(400, top, 560, top + 22, 255, 255, 255);
    if (entry == 1) {
      EXPECT_GT(red, 40) << "entry " << entry;
      // A share rather than zero leaves room for stray pixels: with 100 red ones, up to 24 white
      // ones pass.
      EXPECT_LT(white, red / 4) << "entry " << entry;
    } else {
      EXPECT_GT(white, 40) << "entry " << entry;
      EXPECT_LT(red, white / 4) << "entry " << entry;
    }
  }
}

}  // namespace
