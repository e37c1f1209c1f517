// One recording played both ways the game plays one: by nadir-replay's
// --input and as the title's demo. Its keys, pad buttons and window events
// have the same effect in each.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
