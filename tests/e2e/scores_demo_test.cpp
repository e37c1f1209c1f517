// The high-score screen and the title's demo end to end: a name typed
// arcade-style and kept in the player's folder, Escape keeping "???", the
// next game's table holding the last one's entry; the demo after 30 seconds
// on the menu, ended by its own last line or by Return, and skipped when its
// file is missing or broken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay_harness.h"

namespace {

const Json* FirstInMode(const ReplayRun& run, const std::string& mode) {
  for (const Json& line : run.ticks) {
    if (line["mode"].text == mode) return &line;
  }
  return nullptr;
}

std::string ReadScores(const std::string& userFolder) {
  std::ifstream in(userFolder + "/data/scores");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fires once, so the weak enemy is shot (10 points) before the other one
// ends the game; the name keys come once the scores are up.
const std::string ShootOnce = "1 RETURN\n2 -\n3 RETURN\n4 -\n";

TEST(E2eScores, ANameIsTypedArcadeStyleAndKept) {
  ReplayFolder folder(CaseFile("score_then_out.srt"));
  const std::string home = folder.Path() + "/home";
  ReplayRun run = folder.Run(ShootOnce +
                                 "300 UP\n302 -\n304 UP\n306 -\n308 RIGHT\n310 -\n312 DOWN\n314 -\n"
                                 "316 RIGHT\n318 -\n320 LEFT\n322 -\n324 RIGHT\n326 -\n328 RETURN\n330 -\n",
                             {"--ticks", "600", "--user-folder", home});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Json* first = FirstInMode(run, "scores");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)["entering"].Int(), 0);
  EXPECT_EQ((*first)["name"].text, "AAA");
  EXPECT_EQ((*first)["row1"].Int(), 0);
  const struct {
    int tick;
    const char* name;
    int letter;
  } steps[] = {{300, "BAA", 0}, {304, "CAA", 0}, {308, "CAA", 1}, {312, "CZA", 1},
               {316, "CZA", 2}, {320, "CZA", 1}, {324, "CZA", 2}};
  for (const auto& step : steps) {
    EXPECT_EQ(run.Tick(step.tick)["name"].text, step.name) << step.tick;
    EXPECT_EQ(run.Tick(step.tick)["letter"].Int(), step.letter) << step.tick;
  }
  EXPECT_EQ(run.Tick(328)["entering"].Int(), -1);
  EXPECT_EQ(run.Tick(328)["mode"].text, "scores");
  // Shown 5 seconds more, then the title menu.
  EXPECT_EQ(run.Tick(528)["mode"].text, "scores");
  EXPECT_EQ(run.Tick(529)["mode"].text, "menu");
  const std::string scores = ReadScores(home);
  EXPECT_EQ(scores.rfind("nadir-blaze scores 1\n10 CZA ", 0), 0u) << scores;
  EXPECT_NE(scores.find(" 1 Ten Points\n"), std::string::npos) << scores;

  // The next game's 10 points go below the older 10.
  ReplayRun again = folder.Run(ShootOnce + "300 RETURN\n301 -\n", {"--ticks", "320", "--user-folder", home});
  const Json* next = FirstInMode(again, "scores");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ((*next)["row1"].Int(), 1);
  const std::string both = ReadScores(home);
  EXPECT_NE(both.find("10 CZA "), std::string::npos);
  EXPECT_LT(both.find("10 CZA "), both.find("10 AAA ")) << both;
}

// A player still firing when the screen comes does not take "AAA": Return
// and fire are ignored for the screen's first half second, and taken after.
// A save that fails (a full disk: a tiny file system of its own over the
// player's data folder, where the system lets a test make one) is said on
// the score screen with the system's words, and in debug.log.
TEST(E2eScores, ASaveThatFailsIsSaidOnTheScoreScreen) {
  if (std::system("unshare -rm true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace for a small file system";
  ReplayFolder folder(CaseFile("score_then_out.srt"));
  const std::string home = folder.Path() + "/home", data = home + "/data", trace = folder.Path() + "/trace.jsonl";
  std::filesystem::create_directories(data);
  const std::vector<std::string> words = {
      "unshare", "-rm", "sh", "-c",
      "mount -t tmpfs -o size=4k tmpfs \"$0\" && { head -c 8192 /dev/zero > \"$0/fill\"; } 2>/dev/null; exec \"$@\"",
      data, ReplayProgram(), "--input", folder.Write("input.txt", ShootOnce + "328 RETURN\n330 -\n"), "--trace", trace,
      "--ticks", "340", "--user-folder", home, "--log", folder.Path() + "/debug.log", folder.Path()};
  ReplayRun run = RunCommand(words, ".", trace);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.Tick(335)["mode"].text, "scores");
  EXPECT_EQ(run.Tick(335)["entering"].Int(), -1);
  EXPECT_EQ(run.Tick(335)["problem"].text.rfind("NOT SAVED: ", 0), 0u) << run.Tick(335)["problem"].text;
  EXPECT_NE(run.Tick(335)["problem"].text.find("No space left on device"), std::string::npos);
  EXPECT_NE(ReadTextFile(folder.Path() + "/debug.log").find("the high scores are not saved"), std::string::npos);
  EXPECT_FALSE(run.Tick(320).Has("problem"));
}

TEST(E2eScores, ReturnInTheFirstHalfSecondIsIgnored) {
  ReplayFolder folder(CaseFile("score_then_out.srt"));
  const std::string home = folder.Path() + "/home";
  ReplayRun probe = folder.Run(ShootOnce, {"--ticks", "400", "--user-folder", home});
  const Json* first = FirstInMode(probe, "scores");
  ASSERT_NE(first, nullptr);
  const int start = (*first)["tick"].Int();
  const struct {
    int after;      // ticks after the screen's first
    int entering;   // who types a name once the key has been read
  } cases[] = {{1, 0}, {18, 0}, {21, -1}};
  for (const auto& c : cases) {
    const int tick = start + c.after;
    ReplayRun run = folder.Run(ShootOnce + std::to_string(tick) + " RETURN\n" + std::to_string(tick + 1) + " -\n",
                               {"--ticks", std::to_string(tick + 2), "--user-folder", home});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Tick(tick + 1)["mode"].text, "scores") << c.after;
    EXPECT_EQ(run.Tick(tick + 1)["entering"].Int(), c.entering) << c.after;
  }
}

TEST(E2eScores, EscapeKeepsTheScoreUnderQuestionMarks) {
  ReplayFolder folder(CaseFile("score_then_out.srt"));
  const std::string home = folder.Path() + "/home";
  ReplayRun run = folder.Run(ShootOnce + "300 UP\n301 -\n302 !ESCAPE\n", {"--ticks", "310", "--user-folder", home});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(301)["mode"].text, "scores");
  EXPECT_EQ(run.Tick(302)["mode"].text, "menu");
  EXPECT_EQ(ReadScores(home).rfind("nadir-blaze scores 1\n10 ??? ", 0), 0u) << ReadScores(home);
}

// A demo of the folder's own: a one-player game that flies left a while; its
// last line is at tick 100.
const char* const ShortDemo = "seed 3\n1 RETURN\n2 -\n5 LEFT\n60 -\n100 -\n";
// The second entry highlighted, then no key: the demo starts after the menu
// frame of tick 1210, 1200 ticks after the last key (that tick's line
// already shows it).
const std::string DownThenWait = "10 DOWN\n11 -\n";

TEST(E2eDemo, PlaysAfterThirtySecondsOnTheMenuAndEndsWithItsRecording) {
  ReplayFolder folder;
  folder.Write("DEMO1.REC", ShortDemo);
  ReplayRun run = folder.Run(DownThenWait, {"--ticks", "1330"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (int tick = 0; tick < 1210; ++tick) ASSERT_FALSE(run.Tick(tick).Has("demo")) << tick;
  EXPECT_EQ(run.Tick(1209)["selected"].Int(), 1);
  EXPECT_EQ(run.Tick(1210)["mode"].text, "menu");
  EXPECT_TRUE(run.Tick(1210).Has("demo"));
  EXPECT_EQ(run.Tick(1210)["selected"].Int(), 0);
  const Json& stage = run.Tick(1230);
  EXPECT_EQ(stage["mode"].text, "stage");
  EXPECT_TRUE(stage.Has("demo"));
  EXPECT_LT(stage["players"][0]["x"].number, 310);  // flying left as recorded
  // The recording's last tick, then the menu with the entry from before.
  EXPECT_EQ(run.Tick(1310)["mode"].text, "stage");
  const Json& back = run.Tick(1311);
  EXPECT_EQ(back["mode"].text, "menu");
  EXPECT_FALSE(back.Has("demo"));
  EXPECT_EQ(back["selected"].Int(), 1);
}

TEST(E2eDemo, ReturnEscapeOrAFireKeyEndsItAndIsNotTakenByTheMenu) {
  ReplayFolder folder;
  folder.Write("DEMO1.REC", ShortDemo);
  // Return, Escape, player two's fire key (player one's is Return), and each
  // player's rapid-fire key (Space, Tab) and a pad's A.
  for (const char* end : {"1250 RETURN\n1260 -\n", "1250 !ESCAPE\n", "1250 LCONTROL\n1260 -\n", "1250 SPACE\n1260 -\n",
                          "1250 TAB\n1260 -\n", "1250 PAD1_A\n1260 -\n"}) {
    ReplayRun run = folder.Run(DownThenWait + end, {"--ticks", "1300"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.Tick(1249).Has("demo")) << end;
    const Json& back = run.Tick(1250);
    EXPECT_EQ(back["mode"].text, "menu") << end;
    EXPECT_FALSE(back.Has("demo")) << end;
    EXPECT_EQ(back["selected"].Int(), 1) << end;
    EXPECT_EQ(run.Tick(1299)["mode"].text, "menu") << end;
  }
}

TEST(E2eDemo, AMissingOrBrokenDemoIsSkipped) {
  for (const char* demo : {"", "seed x\n1 RETURN\n", "1 NOSUCHKEY\n"}) {
    ReplayFolder folder;
    if (*demo) {
      folder.Write("DEMO1.REC", demo);
    } else {
      folder.Remove("DEMO1.REC");
    }
    ReplayRun run = folder.Run("", {"--ticks", "2500"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const Json& line : run.ticks) {
      ASSERT_EQ(line["mode"].text, "menu") << demo;
      ASSERT_FALSE(line.Has("demo")) << demo;
    }
  }
}

}  // namespace
