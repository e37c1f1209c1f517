// A stage end to end: the lead-in, SoundScv at frame 3, Stage Clear, Game
// Over, Escape, F1, and games one after the other.
#include <gtest/gtest.h>

#include "replay_harness.h"

namespace {

using Strings = std::vector<std::string>;

// What the end of a stage sends: the stage's own "close all", then the
// title menu's music starting again.
const Strings BackToMenuMusic = {"close all", "close all",
                                 "open temp.$$$ type sequencer alias MUSIC",
                                 "play MUSIC from 0 notify"};
const Strings MenuMusic = {"close all", "open temp.$$$ type sequencer alias MUSIC",
                           "play MUSIC from 0 notify"};

// The first tick whose line satisfies the test, or null.
template <typename Test>
const Json* Find(const ReplayRun& run, Test test) {
  for (const Json& line : run.ticks) {
    if (test(line)) return &line;
  }
  return nullptr;
}

int CountSound(const ReplayRun& run, const std::string& name) {
  int n = 0;
  for (const Json& line : run.ticks) {
    for (const std::string& s : line["sounds"].Strings()) n += s == name;
  }
  return n;
}

TEST(E2eStage, LeadInCountsUpFromMinus300AndScvSoundsAtFrameThree) {
  ReplayFolder folder(CaseFile("clear.srt"));
  ReplayRun run = folder.Run("1 RETURN\n2 -\n", {"--ticks", "320"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(run.traceValid);
  // Tick 1 builds the stage; every stage frame after it moves the clock on.
  for (int tick = 1; tick <= 300; ++tick) {
    const Json& line = run.Tick(tick);
    ASSERT_EQ(line["mode"].text, "stage") << "tick " << tick;
    EXPECT_EQ(line["frame"].Int(), -301 + tick) << "tick " << tick;
    EXPECT_EQ(line["nextEvent"].Int(), 0) << "tick " << tick;
  }
  // The frame that ran with the clock at 3 leaves it at 4.
  const Json* scv = Find(run, [](const Json& l) { return l["sounds"].Strings() == Strings{"Scv.snd"}; });
  ASSERT_NE(scv, nullptr);
  EXPECT_EQ((*scv)["frame"].Int(), 4);
  EXPECT_EQ(CountSound(run, "Scv.snd"), 1);
}

TEST(E2eStage, EndOfScriptWithNoEnemyIsStageClearAndTheMenuReturns) {
  ReplayFolder folder(CaseFile("clear.srt"));
  ReplayRun run = folder.Run("1 RETURN\n2 -\n", {"--ticks", "530"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // END fires in the frame run with the clock at 10: tick 312. After the
  // teardown the high scores show for 5 seconds (no score to enter), then
  // the menu returns.
  const Json& last = run.Tick(312);
  EXPECT_EQ(run.Tick(311)["frame"].Int(), 10);
  EXPECT_EQ(run.Tick(311)["scriptEnded"].Int(), 0);
  ASSERT_EQ(last["mode"].text, "scores");
  EXPECT_EQ(last["entering"].Int(), -1);
  EXPECT_EQ(last["sounds"].Strings(), Strings{"Win.snd"});
  EXPECT_EQ(last["music"].Strings(), Strings{"close all"});
  EXPECT_EQ(CountSound(run, "Lose.snd"), 0);
  EXPECT_EQ(run.Tick(512)["mode"].text, "scores");
  const Json& menu = run.Tick(513);
  ASSERT_EQ(menu["mode"].text, "menu");
  EXPECT_EQ(menu["selected"].Int(), 0);
  EXPECT_EQ(menu["music"].Strings(), MenuMusic);
}

TEST(E2eStage, ShipRammedUntilOutIsGameOver) {
  ReplayFolder folder(CaseFile("rammer.srt"));
  ReplayRun run = folder.Run("1 RETURN\n2 -\n", {"--ticks", "40"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // 5 energy a frame: energy 0 still flies, the ninth ram makes it explode,
  // and ten frames later it is out and the game is over.
  for (int tick = 2; tick <= 9; ++tick) {
    const Json& ship = run.Tick(tick)["players"][0];
    EXPECT_EQ(ship["state"].Int(), 1) << "tick " << tick;
    EXPECT_EQ(ship["energy"].Int(), 40 - 5 * (tick - 1)) << "tick " << tick;
    EXPECT_EQ(run.Tick(tick)["sounds"].Strings(), Strings{"Ourhit.snd"}) << "tick " << tick;
  }
  EXPECT_EQ(run.Tick(10)["players"][0]["state"].Int(), 2);
  EXPECT_EQ(run.Tick(10)["sounds"].Strings(), (Strings{"Ourhit.snd", "Bombexplode.snd"}));
  EXPECT_EQ(run.Tick(19)["mode"].text, "stage");
  EXPECT_EQ(run.Tick(19)["players"][0]["state"].Int(), 2);
  const Json& over = run.Tick(20);
  ASSERT_EQ(over["mode"].text, "scores");
  EXPECT_EQ(over["sounds"].Strings(), Strings{"Lose.snd"});
  EXPECT_EQ(over["music"].Strings(), Strings{"close all"});
  EXPECT_EQ(CountSound(run, "Win.snd"), 0);
}

TEST(E2eStage, EscapeDuringTheLeadInTearsTheStageDownToTheMenu) {
  ReplayFolder folder(CaseFile("clear.srt"));
  ReplayRun run = folder.Run("1 RETURN\n2 -\n50 !ESCAPE\n", {"--ticks", "60"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(49)["frame"].Int(), -252);
  const Json& back = run.Tick(50);
  ASSERT_EQ(back["mode"].text, "menu");
  EXPECT_TRUE(back["sounds"].Strings().empty());
  EXPECT_EQ(back["music"].Strings(), BackToMenuMusic);
  EXPECT_EQ(run.LastTick(), 59);
}

TEST(E2eStage, F1TogglesTheFrameRateTextAndTheSettingOutlivesTheStage) {
  ReplayFolder folder(CaseFile("clear.srt"));
  const char* input =
      "1 RETURN\n2 -\n"
      "10 F1\n11 -\n"
      "20 F1\n21 -\n"
      "30 F1\n"   // held on: one press
      "35 -\n"
      "40 !ESCAPE\n"
      "45 RETURN\n46 -\n";
  ReplayRun run = folder.Run(input, {"--ticks", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const struct {
    int tick;
    int showFps;
  } expected[] = {{9, 0}, {10, 1}, {19, 1}, {20, 0}, {29, 0}, {30, 1}, {34, 1}, {39, 1}, {46, 1}};
  for (const auto& e : expected) {
    EXPECT_EQ(run.Tick(e.tick)["showFps"].Int(), e.showFps) << "tick " << e.tick;
  }
  EXPECT_EQ(run.Tick(46)["mode"].text, "stage");
}

TEST(E2eStage, TwoGamesInARowWithOneShipAndThenTwo) {
  ReplayFolder folder(CaseFile("clear.srt"));
  ReplayRun run = folder.Run(CaseFile("two_games.in"), {"--ticks", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Json& first = run.Tick(19);
  ASSERT_EQ(first["mode"].text, "stage");
  ASSERT_EQ(first["players"].Size(), 1u);
  EXPECT_EQ(run.Tick(20)["mode"].text, "menu");
  EXPECT_EQ(run.Tick(25)["selected"].Int(), 1);
  const Json& second = run.Tick(27);
  ASSERT_EQ(second["mode"].text, "stage");
  EXPECT_EQ(second["frame"].Int(), -300);
  ASSERT_EQ(second["players"].Size(), 2u);
  // New ships at their start points, full energy, nothing scored.
  const double startX[] = {310, 110};
  for (int p = 0; p < 2; ++p) {
    const Json& ship = second["players"][p];
    EXPECT_EQ(ship["x"].number, startX[p]);
    EXPECT_EQ(ship["y"].number, 400);
    EXPECT_EQ(ship["state"].Int(), 0);
    EXPECT_EQ(ship["energy"].Int(), 40);
    EXPECT_EQ(ship["score"].Int(), 0);
  }
}

TEST(E2eStage, TwoShipsGoOnUntilBothAreOut) {
  // The rammer sits on player one only: player two keeps the game going.
  ReplayFolder folder(CaseFile("rammer.srt"));
  ReplayRun run = folder.Run("1 DOWN\n2 -\n30 RETURN\n31 -\n", {"--ticks", "80"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Json& later = run.Tick(70);
  ASSERT_EQ(later["mode"].text, "stage");
  EXPECT_EQ(later["players"][0]["state"].Int(), 3);
  EXPECT_EQ(later["players"][1]["state"].Int(), 0);
  EXPECT_EQ(CountSound(run, "Lose.snd"), 0);
}

}  // namespace
