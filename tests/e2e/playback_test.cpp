// One recording played both ways the game plays one: by nadir-replay's
// --input and as the title's demo. Its keys, pad buttons and window events
// have the same effect in each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "replay_harness.h"

namespace {

// The first tick whose line has the key (with the value, when given), from
// the tick on; -1 when none has.
int FirstTick(const ReplayRun& run, int from, const std::string& key, const std::string& value = "") {
  for (int tick = from; tick < static_cast<int>(run.ticks.size()); ++tick) {
    const Json& line = run.Tick(tick);
    if (line.Has(key) && (value.empty() || line[key].text == value)) return tick;
  }
  return -1;
}

// No key for thirty seconds on the menu, and the demo starts.
const std::string WaitForTheDemo = "10 DOWN\n11 -\n";
constexpr int DemoStart = 1210;

TEST(E2ePlayback, APadsButtonsPlayTheSameInAReplayAndInTheDemo) {
  // A game started with Return, then the pad's Start: the stage pauses.
  const std::string recording = "seed 3\n1 RETURN\n2 -\n120 PAD1_START\n121 -\n200 -\n";
  ReplayFolder folder;
  folder.Write("DEMO1.REC", recording);
  ReplayRun replay = folder.Run(recording, {"--ticks", "220"});
  ReplayRun demo = folder.Run(WaitForTheDemo, {"--ticks", std::to_string(DemoStart + 220)});
  ASSERT_EQ(replay.exitCode, 0) << replay.errors;
  ASSERT_EQ(demo.exitCode, 0) << demo.errors;
  const int replayStage = FirstTick(replay, 0, "mode", "stage");
  const int demoStage = FirstTick(demo, DemoStart, "mode", "stage");
  ASSERT_GE(replayStage, 0);
  ASSERT_GE(demoStage, 0);
  const int replayPause = FirstTick(replay, replayStage, "paused");
  const int demoPause = FirstTick(demo, demoStage, "paused");
  ASSERT_GE(replayPause, 0) << "the replay never paused";
  ASSERT_GE(demoPause, 0) << "the demo never paused";
  EXPECT_EQ(replayPause - replayStage, demoPause - demoStage);
  EXPECT_TRUE(demo.Tick(demoPause).Has("demo"));
}


// The trace's lines from tick on, as text.
std::string LinesFrom(const ReplayRun& run, int tick) {
  std::string::size_type at = 0;
  for (int i = 0; i < tick && at != std::string::npos; ++i) {
    at = run.traceText.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? "" : run.traceText.substr(at);
}

// count lines of the trace from its first stage line at or after tick, each
// without its tick and its demo mark, so that a demo and a replay compare.
std::string StageLines(const ReplayRun& run, int tick, int count) {
  const int first = FirstTick(run, tick, "mode", "stage");
  if (first < 0) return "";
  std::string text = LinesFrom(run, first), out;
  std::string::size_type at = 0;
  for (int i = 0; i < count && at < text.size(); ++i) {
    std::string::size_type end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    line.erase(0, line.find(',') + 1);
    for (const std::string mark : {",\"demo\":true", "\"demo\":true,"}) {
      const std::string::size_type found = line.find(mark);
      if (found != std::string::npos) line.erase(found, mark.size());
    }
    out += line + "\n";
  }
  return out;
}

// A recording keeps the settings that change play. Played under other
// settings, by nadir-replay or as the demo, it plays as it was played; the
// same keys without the header play otherwise.
TEST(E2ePlayback, ARecordingPlaysWithItsOwnSettingsUnderAnyOther) {
  const struct {
    const char* what;
    std::string header;  // the recording's setting lines
    std::string same;    // a settings file of the same
    std::string other;   // a settings file of others
    std::string keys;    // what the player held, from tick 10
    int stageLines;      // how many stage lines the demo shows before it ends
  } cases[] = {
      {"bindings", "setting p1_fire Z\nsetting p1_left J\n", "p1_fire = Z\np1_left = J\n", "p1_fire = J\np1_left = Z\n",
       "10 Z J\n60 Z\n200 -\n", 150},
      {"auto-fire", "setting autofire true\nsetting autofire_frames 2\n", "autofire = true\nautofire_frames = 2\n",
       "autofire = false\n", "10 RETURN\n200 -\n", 150},
      {"difficulty", "setting difficulty hard\n", "difficulty = hard\n", "difficulty = easy\n",
       "10 LEFT\n30 -\n780 -\n", 700},
  };
  for (const auto& c : cases) {
    ReplayFolder folder;
    const std::string start = "1 RETURN\n2 -\n";
    const std::string recording = "seed 3\n" + c.header + start + c.keys;
    const std::string same = folder.Write("same.ini", c.same);
    const std::string other = folder.Write("other.ini", c.other);
    const std::string ticks = "800";

    ReplayRun played = folder.Run(start + c.keys, {"--seed", "3", "--ticks", ticks, "--objects", "--config", same});
    ReplayRun replayed = folder.Run(recording, {"--ticks", ticks, "--objects", "--config", other});
    ReplayRun bare = folder.Run(start + c.keys, {"--seed", "3", "--ticks", ticks, "--objects", "--config", other});
    ASSERT_EQ(played.exitCode, 0) << c.what << played.errors;
    ASSERT_EQ(replayed.exitCode, 0) << c.what << replayed.errors;
    EXPECT_EQ(replayed.traceText, played.traceText) << c.what;
    EXPECT_NE(bare.traceText, played.traceText) << c.what << ": the setting changes nothing here";

    // As the demo, under the player's other settings and under none.
    folder.Write("DEMO1.REC", recording);
    const std::string demoTicks = std::to_string(DemoStart + 800);
    ReplayRun underOther = folder.Run(WaitForTheDemo, {"--ticks", demoTicks, "--objects", "--config", other});
    ReplayRun underNone = folder.Run(WaitForTheDemo, {"--ticks", demoTicks, "--objects"});
    ASSERT_EQ(underOther.exitCode, 0) << c.what << underOther.errors;
    EXPECT_TRUE(underOther.Tick(DemoStart + 100).Has("demo")) << c.what;
    EXPECT_EQ(LinesFrom(underOther, DemoStart), LinesFrom(underNone, DemoStart)) << c.what;
    EXPECT_EQ(StageLines(underOther, DemoStart, c.stageLines), StageLines(played, 0, c.stageLines)) << c.what;
  }
}

// The demo seeds the random numbers with its recording's seed and gives the
// game's own back when it ends: two games after a demo, on other seeds,
// are other games.
TEST(E2ePlayback, TheGamesAfterADemoKeepTheirOwnRandomNumbers) {
  ReplayFolder folder;
  folder.Write("DEMO1.REC", "seed 3\n1 RETURN\n2 -\n5 LEFT\n60 -\n100 -\n");
  // The demo ends at tick 1311; a game is started after it.
  const std::string input = WaitForTheDemo + "1340 RETURN\n1341 -\n";
  std::string games[2];
  int i = 0;
  for (const char* seed : {"1", "999"}) {
    ReplayRun run = folder.Run(input, {"--seed", seed, "--ticks", "1800", "--objects"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.Tick(1340).Has("demo")) << "the demo was still on";
    games[i++] = StageLines(run, 1340, 400);
  }
  ASSERT_FALSE(games[0].empty());
  EXPECT_NE(games[0], games[1]);
}

// A recording only plays: its F12 presses, forty of them, take no
// screenshot, whichever way it is played (the player's own F12 would).
TEST(E2ePlayback, ARecordingsF12TakesNoScreenshot) {
  std::string recording = "seed 3\n1 RETURN\n2 -\n";
  for (int tick = 10; tick < 90; tick += 2) recording += std::to_string(tick) + " F12\n" + std::to_string(tick + 1) + " -\n";
  recording += "100 -\n";
  ReplayFolder folder;
  const std::string file = folder.Write("DEMO1.REC", recording);
  const struct {
    const char* way;
    std::string input;
    std::vector<std::string> arguments;
    int from;  // the tick the recording starts at
  } ways[] = {
      {"the title's demo", WaitForTheDemo, {"--ticks", std::to_string(DemoStart + 120)}, DemoStart},
      {"--playdemo", "", {"--playdemo", file, "--ticks", "120"}, 0},
      {"nadir-replay's input", recording, {"--ticks", "120"}, 0},
  };
  int n = 0;
  for (const auto& w : ways) {
    const std::string user = folder.Path() + "/user" + std::to_string(n++);
    std::vector<std::string> arguments = w.arguments;
    arguments.insert(arguments.end(), {"--user-folder", user});
    ReplayRun run = folder.Run(w.input, arguments);
    ASSERT_EQ(run.exitCode, 0) << w.way << run.errors;
    if (w.from > 0) {
      ASSERT_GE(FirstTick(run, w.from, "demo"), 0) << w.way << ": no demo played";
    }
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_empty(user + "/data/screenshots", error) || error)
        << w.way << ": the recording took a screenshot";
    // From the stage on (the menu's choice clicks): no screenshot's click.
    const int stage = FirstTick(run, w.from, "mode", "stage");
    ASSERT_GE(stage, 0) << w.way;
    for (int tick = stage + 1; tick < static_cast<int>(run.ticks.size()); ++tick) {
      const std::vector<std::string> sounds = run.Tick(tick)["sounds"].Strings();
      EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Button.snd"), 0) << w.way << ", tick " << tick;
    }
  }
}

// The recording's settings go when it ends: the game the player starts
// next, after the title's demo or --playdemo, plays with the player's own
// settings file (not the recording's, nor the defaults), as it does after
// the same recording without settings.
TEST(E2ePlayback, AfterARecordingTheNextGamePlaysWithThePlayersOwnSettings) {
  const struct {
    const char* what;
    std::string header;  // the recording's setting lines
    std::string own;     // the player's settings file
    std::vector<std::pair<int, std::string>> keys;  // the player's, from the game's start
    int stageLines;      // how many of the game's lines show the settings
  } cases[] = {
      {"bindings", "setting p1_fire Z\nsetting p1_left J\n", "p1_fire = J\np1_left = Z\n",
       {{10, "Z J"}, {60, "Z"}, {200, "-"}}, 150},
      {"auto-fire", "setting autofire false\n", "autofire = true\nautofire_frames = 2\n", {{10, "RETURN"}, {200, "-"}},
       150},
      {"difficulty", "setting difficulty easy\n", "difficulty = hard\n", {{10, "LEFT"}, {30, "-"}}, 700},
  };
  const struct {
    const char* way;
    std::string wait;  // the player's input before the game
    int gameAt;        // the tick the player starts a game, the recording over
    bool attract;      // the title's demo (else --playdemo)
  } ways[] = {
      {"the title's demo", WaitForTheDemo, 1340, true},
      {"--playdemo", "", 140, false},
  };
  const std::string keys = "1 RETURN\n2 -\n100 -\n";
  for (const auto& c : cases) {
    for (const auto& w : ways) {
      ReplayFolder folder;
      const std::string own = folder.Write("own.ini", c.own);
      std::string input = w.wait + std::to_string(w.gameAt) + " RETURN\n" + std::to_string(w.gameAt + 1) + " -\n";
      for (const auto& [at, held] : c.keys) input += std::to_string(w.gameAt + at) + " " + held + "\n";
      const std::string ticks = std::to_string(w.gameAt + c.stageLines + 60);
      auto game = [&](const std::string& header, bool ownSettings) {
        const std::string file = folder.Write("DEMO1.REC", "seed 3\n" + header + keys);
        std::vector<std::string> arguments = {"--ticks", ticks, "--objects"};
        if (!w.attract) arguments.insert(arguments.end(), {"--playdemo", file});
        if (ownSettings) arguments.insert(arguments.end(), {"--config", own});
        ReplayRun run = folder.Run(input, arguments);
        EXPECT_EQ(run.exitCode, 0) << c.what << ", " << w.way << run.errors;
        EXPECT_GE(FirstTick(run, 0, "demo"), 0) << c.what << ", " << w.way << ": no demo played";
        EXPECT_FALSE(run.Tick(w.gameAt).Has("demo")) << c.what << ", " << w.way << ": the demo was still on";
        return StageLines(run, w.gameAt, c.stageLines);
      };
      const std::string afterItsOwn = game(c.header, true);
      ASSERT_FALSE(afterItsOwn.empty()) << c.what << ", " << w.way << ": no game after the recording";
      EXPECT_EQ(afterItsOwn, game("", true)) << c.what << ", " << w.way << ": the recording's settings stayed";
      EXPECT_NE(afterItsOwn, game(c.header, false)) << c.what << ", " << w.way << ": the player's settings are lost";
    }
  }
}

}  // namespace
