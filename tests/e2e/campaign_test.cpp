// The campaign end to end, on a data folder of three tiny stages
// (cases/campaign): a clear goes on to the next stage with what the ships
// carry, a ship that is out stays out, each stage plays its own music or the
// first stage's, Game Over from stage 2 on counts down "Continue?", a
// continue restarts the stage as it began, the last clear ends the game, and
// a game recorded across a stage change replays to the same trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/app/game.h"
#include "game/playback/recorder.h"
#include "game/playback/trace_writer.h"
#include "game/stage/stage.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"
#include "replay_harness.h"

namespace {

namespace headless = platform::headless;

// A folder whose STAGE1.SRT to STAGE3.SRT are the tiny stages.
class Campaign : public ReplayFolder {
 public:
  Campaign() : ReplayFolder(CaseFile("campaign/STAGE1.SRT")) {
    Write("STAGE2.SRT", CaseFile("campaign/STAGE2.SRT"));
    Write("STAGE3.SRT", CaseFile("campaign/STAGE3.SRT"));
  }
};

// A two-player game: player one shoots the weak enemy (10 points) and is then
// rammed out; player two drops a bomb (one left) and is rammed out in
// stage 2 at tick 433, where the countdown starts.
const std::string TwoPlayers = "1 DOWN\n2 -\n3 RETURN\n4 -\n6 RETURN\n7 -\n100 LSHIFT\n101 -\n";
// A one-player game: the shot at the weak enemy, then out of the rammer's way.
const std::string OnePlayer = "1 RETURN\n2 -\n3 RETURN\n4 -\n10 LEFT\n60 -\n";
// Stage 2 begins at tick 314; a continue pressed at tick T begins it again
// at T, and a ship that stays put is rammed out 119 ticks later.
constexpr int Stage2Begins = 314;
constexpr int FirstCountdown = 433;
constexpr int RammedAfter = 119;

const Json* FirstWhere(const ReplayRun& run, const std::string& mode, int stage = 0) {
  for (const Json& line : run.ticks) {
    if (line["mode"].text == mode && (stage == 0 || line["stage"].Int() == stage)) return &line;
  }
  return nullptr;
}

std::string Scores(const std::string& home) { return ReadTextFile(home + "/data/scores"); }

TEST(E2eCampaign, AClearGoesOnToTheNextStageWithWhatTheShipsCarry) {
  Campaign folder;
  ReplayRun run = folder.Run(TwoPlayers, {"--ticks", "430"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The first stage's ticks are as in a one-stage game: no "stage" field.
  for (int tick = 3; tick < Stage2Begins; ++tick) ASSERT_FALSE(run.Tick(tick).Has("stage")) << tick;
  const Json& end = run.Tick(Stage2Begins - 1);
  EXPECT_EQ(end["players"][0]["state"].Int(), 3);
  EXPECT_EQ(end["players"][0]["score"].Int(), 10);
  const Json& next = run.Tick(Stage2Begins);
  ASSERT_EQ(next["mode"].text, "stage");
  EXPECT_EQ(next["stage"].Int(), 2);
  EXPECT_EQ(next["frame"].Int(), -300);
  EXPECT_EQ(next["sounds"].Strings(), std::vector<std::string>{"Win.snd"});
  // Only the stage's music changes hands: no title music between.
  EXPECT_EQ(next["music"].Strings(),
            (std::vector<std::string>{"close all", "close all", "open temp.$$$ type sequencer alias MUSIC",
                                      "play MUSIC from 0 notify"}));
  const struct {
    int player, state, score, bombs, x;
  } ships[] = {
      {0, 3, 10, 2, 310},  // out in stage 1: stays out, its score kept
      {1, 0, 0, 1, 110},   // in the game: at its start, its bomb spent
  };
  for (const auto& s : ships) {
    const Json& ship = next["players"][s.player];
    EXPECT_EQ(ship["state"].Int(), s.state) << s.player;
    EXPECT_EQ(ship["score"].Int(), s.score) << s.player;
    EXPECT_EQ(ship["bombs"].Int(), s.bombs) << s.player;
    EXPECT_EQ(ship["x"].Int(), s.x) << s.player;
    EXPECT_EQ(ship["y"].Int(), 400) << s.player;
    if (s.state == 0) {
      EXPECT_EQ(ship["energy"].Int(), 40) << s.player;
    }
  }
  // Player one's ship never comes back: it is not steered or hit in stage 2.
  for (int tick = Stage2Begins; tick < 430; ++tick) ASSERT_EQ(run.Tick(tick)["players"][0]["state"].Int(), 3) << tick;
}

TEST(E2eCampaign, EachStagePlaysItsOwnMusicOrTheFirstStages) {
  // STAGE2.MUS is there (and broken, so that its reading is named in the
  // log); STAGE3.MUS is not, so stage 3 plays STAGE1.MUS.
  Campaign folder;
  folder.Write("STAGE2.MUS", "not music");
  folder.Remove("STAGE3.MUS");
  const std::string log = folder.Path() + "/run.log";
  const std::string clear = OnePlayer;
  ReplayRun run = folder.Run(clear, {"--ticks", "1200", "--log", log});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Json* third = FirstWhere(run, "stage", 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ((*third)["music"].Strings().size(), 4u);
  const std::string written = ReadTextFile(log);
  EXPECT_NE(written.find("STAGE2.MUS"), std::string::npos) << written;
  EXPECT_EQ(written.find("STAGE3.MUS"), std::string::npos) << written;
  EXPECT_EQ(written.find("STAGE1.MUS"), std::string::npos) << written;
}

TEST(E2eCampaign, TheLastClearEndsTheGameOnTheScoresWithTheStageItEndedIn) {
  Campaign folder;
  const std::string home = folder.Path() + "/home";
  ReplayRun run = folder.Run(OnePlayer, {"--ticks", "1300", "--user-folder", home});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Json* scores = FirstWhere(run, "scores");
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ((*scores)["sounds"].Strings(), std::vector<std::string>{"Win.snd"});
  EXPECT_EQ(run.Tick((*scores)["tick"].Int() - 1)["stage"].Int(), 3);
  EXPECT_EQ(FirstWhere(run, "continue"), nullptr);
}

TEST(E2eCampaign, OneStageFileIsTheWholeGame) {
  // --stage plays that one stage, then the scores, whatever else the folder holds.
  Campaign folder;
  ReplayRun run = folder.Run("1 RETURN\n2 -\n", {"--ticks", "400", "--stage", folder.Path() + "/STAGE2.SRT"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Json* scores = FirstWhere(run, "scores");
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(FirstWhere(run, "stage", 2), nullptr);
}

TEST(E2eCampaign, GameOverFromStageTwoCountsDownAndAContinueRestartsTheStage) {
  Campaign folder;
  const std::string home = folder.Path() + "/home";
  // Return at tick 520 (count 7); then player two flies left, out of the
  // rammer's way, and the game goes on to the last stage.
  ReplayRun run = folder.Run(TwoPlayers + "520 RETURN\n521 -\n525 A\n560 -\n",
                             {"--ticks", "1300", "--user-folder", home});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const struct {
    int tick, count;
  } countdown[] = {{FirstCountdown, 9}, {FirstCountdown + 39, 9}, {FirstCountdown + 40, 8}, {FirstCountdown + 80, 7}, {519, 7}};
  for (const auto& c : countdown) {
    const Json& line = run.Tick(c.tick);
    ASSERT_EQ(line["mode"].text, "continue") << c.tick;
    EXPECT_EQ(line["stage"].Int(), 2) << c.tick;
    EXPECT_EQ(line["count"].Int(), c.count) << c.tick;
    EXPECT_EQ(line["continuesLeft"].Int(), 3) << c.tick;
  }
  // The stage again from its lead-in, the ships as they began it.
  const Json& again = run.Tick(520);
  ASSERT_EQ(again["mode"].text, "stage");
  EXPECT_EQ(again["stage"].Int(), 2);
  EXPECT_EQ(again["frame"].Int(), -300);
  const char* const fields[] = {"state", "x", "y", "energy", "bombs", "score", "normalLevel"};
  for (int p = 0; p < 2; ++p)
    for (const char* field : fields)
      EXPECT_EQ(again["players"][p][field].number, run.Tick(Stage2Begins)["players"][p][field].number) << p << field;
  ASSERT_NE(FirstWhere(run, "stage", 3), nullptr);
  ASSERT_NE(FirstWhere(run, "scores"), nullptr);
  // The table marks the game that continued.
  EXPECT_NE(Scores(home).find(" 2+ Tiny Three"), std::string::npos) << Scores(home);
}

TEST(E2eCampaign, EachPlayersFireKeysAndAPadsAOrStartTakeAContinue) {
  // Each pressed at tick 480 (count 8): the stage begins again there.
  const char* const keys[] = {"RETURN", "LCONTROL", "SPACE", "TAB", "PAD1_A", "PAD2_START", "X"};
  for (const char* key : keys) {
    Campaign folder;
    ReplayRun run = folder.Run(TwoPlayers + "480 " + key + "\n481 -\n", {"--ticks", "482"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const bool takes = std::string(key) != "X";  // player two's down key does not
    EXPECT_EQ(run.Tick(480)["mode"].text, takes ? "stage" : "continue") << key;
    if (takes) {
      EXPECT_EQ(run.Tick(480)["frame"].Int(), -300) << key;
    }
  }
}

TEST(E2eCampaign, TheCountdownRunsOutAndThreeContinuesAreAGamesAll) {
  const struct {
    const char* what;
    std::string input;
    int scoresAt;
    const char* table;
  } cases[] = {
      // No key: the countdown's ten numbers, then the scores of stage 2.
      {"no continue", TwoPlayers, FirstCountdown + 400, " 2 Tiny Two"},
      // Three continues, each taken 11 ticks into its countdown; the fourth
      // Game Over ends the game at once.
      {"three continues",
       TwoPlayers + "444 RETURN\n445 -\n574 RETURN\n575 -\n704 RETURN\n705 -\n", 704 + RammedAfter,
       " 2+ Tiny Two"},
  };
  for (const auto& c : cases) {
    Campaign folder;
    const std::string home = folder.Path() + "/home";
    ReplayRun run = folder.Run(c.input, {"--ticks", std::to_string(c.scoresAt + 2), "--user-folder", home});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Tick(c.scoresAt - 1)["mode"].text, c.scoresAt == FirstCountdown + 400 ? "continue" : "stage")
        << c.what;
    EXPECT_EQ(run.Tick(c.scoresAt)["mode"].text, "scores") << c.what;
    EXPECT_NE(Scores(home).find(c.table), std::string::npos) << c.what << "\n" << Scores(home);
  }
}

// --- a recording across a stage change --------------------------------------

struct Recording {
  Recorder* recorder;
  TraceWriter* trace;
  std::string clearTexts[4];  // what each stage's clear would show
  static void Before(void* context, int tick) {
    auto* self = static_cast<Recording*>(context);
    if (theGame) self->recorder->Start(theGame->seed, theGame->settings);
    // "1 Player Game", a shot at the weak enemy, out of the rammer's way,
    // then to and fro, firing.
    std::vector<int> keys;
    if (tick == 1 || tick == 3 || (tick > 60 && tick % 7 == 0)) keys.push_back(platform::KeyReturn);
    if (tick >= 10 && tick < 60) keys.push_back(platform::KeyLeft);
    if (tick > 60) keys.push_back((tick / 50) % 2 ? platform::KeyLeft : platform::KeyRight);
    headless::SetKeysHeld(keys);
  }
  static bool After(void* context, int tick) {
    auto* self = static_cast<Recording*>(context);
    if (theGame) self->recorder->NoteKeys(tick, theGame->input.read);
    if (theGame && theGame->stage && theGame->stageNumber < 4)
      self->clearTexts[theGame->stageNumber] = theGame->stage->clearText;
    self->trace->WriteTick(tick);
    return tick + 1 < 1000;
  }
};

TEST(E2eCampaign, AGameRecordedAcrossStageChangesReplaysTheSameAndOnlyTheLastIsAllClear) {
  Campaign folder;
  const std::string recording = folder.Path() + "/game.rec";
  const std::string played = folder.Path() + "/played.jsonl";
  {
    Recorder recorder;
    std::string why;
    ASSERT_TRUE(recorder.Open(recording, &why)) << why;
    platform::OutputFile out;
    ASSERT_TRUE(out.Open(played));
    {
      TraceWriter trace(&out, true);
      Recording driver{&recorder, &trace, {}};
      headless::Reset();
      headless::SetCalendarSeconds(23);
      CommandLine commandLine;
      commandLine.dataFolder = folder.Path();
      ProgramHooks hooks;
      hooks.context = &driver;
      hooks.beforeTick = &Recording::Before;
      hooks.afterTick = &Recording::After;
      hooks.clock = &headless::VirtualMicroseconds;
      RunProgram(commandLine, &hooks);
      trace.Flush();
      // Only the last stage of the game is "All Clear!!".
      EXPECT_EQ(driver.clearTexts[1], "Stage Clear!!");
      EXPECT_EQ(driver.clearTexts[2], "Stage Clear!!");
      EXPECT_EQ(driver.clearTexts[3], "All Clear!!");
    }
    out.Close();
    recorder.Finish(999);
  }
  const std::string playedText = ReadTextFile(played);
  ASSERT_NE(playedText.find("\"stage\":2"), std::string::npos) << "the game never reached stage 2";
  ReplayRun replayed = folder.Run(ReadTextFile(recording), {"--ticks", "1000", "--objects"});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
  EXPECT_EQ(replayed.traceText, playedText);
}

}  // namespace
