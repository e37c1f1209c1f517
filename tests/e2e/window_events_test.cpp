// Activation changes and closing the window, end to end: no frame runs
// while the application is in the background, the menu music stops and
// resumes, a stage's music goes on, and a close ends the program cleanly.
#include <unistd.h>

#include <gtest/gtest.h>

#include "replay_harness.h"

namespace {

using Strings = std::vector<std::string>;

TEST(E2eWindowEvents, InactiveMenuRunsNoFrameAndItsMusicStopsAndResumes) {
  ReplayFolder folder;
  ReplayRun run = folder.Run("10 !DEACTIVATE\n20 !ACTIVATE\n", {"--ticks", "25"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(9)["mode"].text, "menu");
  for (int tick = 10; tick < 20; ++tick) EXPECT_TRUE(run.Tick(tick).fields.empty()) << "tick " << tick;
  const Json& back = run.Tick(20);
  ASSERT_EQ(back["mode"].text, "menu");
  EXPECT_EQ(back["music"].Strings(), (Strings{"stop MUSIC", "play MUSIC notify"}));
  EXPECT_EQ(run.ticks.size(), 15u);  // 0..9 and 20..24
}

TEST(E2eWindowEvents, InactiveStageStopsItsClockButNotItsMusic) {
  ReplayFolder folder(CaseFile("clear.srt"));
  ReplayRun run = folder.Run("1 RETURN\n2 -\n10 !DEACTIVATE\n20 !ACTIVATE\n", {"--ticks", "25"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  int before = run.Tick(9)["frame"].Int();
  EXPECT_TRUE(run.Tick(15).fields.empty());
  const Json& back = run.Tick(20);
  ASSERT_EQ(back["mode"].text, "stage");
  EXPECT_EQ(back["frame"].Int(), before + 1);
  EXPECT_TRUE(back["music"].Strings().empty());
}

TEST(E2eWindowEvents, DeactivateAndActivateInOneTickCostNoFrame) {
  ReplayFolder folder;
  ReplayRun run = folder.Run("5 !DEACTIVATE\n5 !ACTIVATE\n", {"--ticks", "8"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.ticks.size(), 8u);
  EXPECT_EQ(run.Tick(5)["music"].Strings(), (Strings{"stop MUSIC", "play MUSIC notify"}));
}

TEST(E2eWindowEvents, NeverActivatedAgainTheRunEndsCleanly) {
  ReplayFolder folder;
  ReplayRun run = folder.Run("3 !DEACTIVATE\n", {"--ticks", "100"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.LastTick(), 2);
}

std::string FileText(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string text;
  if (!f) return text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// In the background every surface is lost; coming back restores every
// picture, shadow and silhouette, so the screen is the one an undisturbed
// run shows at the same stage frame (enemies, shots and shadows included).
TEST(E2eWindowEvents, ComingBackRestoresEveryPictureOfMenuAndStage) {
  ReplayFolder folder;
  const struct {
    const char* awayInput;
    int awayTick;
    int sameTick;  // of a run without the trip to the background
  } cases[] = {
      {"30 !DEACTIVATE\n40 !ACTIVATE\n", 45, 35},
      {"1 RETURN\n2 -\n400 !DEACTIVATE\n410 !ACTIVATE\n", 415, 405},
      // player two's frames, shadows and silhouettes come back too
      {"1 DOWN\n2 -\n30 RETURN\n31 -\n400 !DEACTIVATE\n410 !ACTIVATE\n", 415, 405},
  };
  for (const auto& c : cases) {
    std::string away = folder.Path() + "/away.bmp", same = folder.Path() + "/same.bmp";
    std::string input = c.awayInput;
    ReplayRun awayRun = folder.Run(input, {"--ticks", std::to_string(c.awayTick + 1), "--screenshot",
                                           std::to_string(c.awayTick) + ":" + away});
    std::string plain = input.substr(0, input.find('!'));
    plain = plain.substr(0, plain.rfind('\n') + 1);
    ReplayRun sameRun = folder.Run(plain, {"--ticks", std::to_string(c.sameTick + 1), "--screenshot",
                                           std::to_string(c.sameTick) + ":" + same});
    ASSERT_EQ(awayRun.exitCode, 0) << awayRun.errors;
    ASSERT_EQ(sameRun.exitCode, 0) << sameRun.errors;
    EXPECT_EQ(awayRun.Tick(c.awayTick)["frame"].Int(), sameRun.Tick(c.sameTick)["frame"].Int());
    std::string a = FileText(away), b = FileText(same);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the screen after coming back differs, tick " << c.awayTick;
  }
}

TEST(E2eWindowEvents, CloseDuringAStageEndsTheProgram) {
  ReplayFolder folder(CaseFile("clear.srt"));
  ReplayRun run = folder.Run("1 RETURN\n2 -\n30 !CLOSE\n", {"--ticks", "100"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.LastTick(), 29);
  EXPECT_EQ(run.Tick(29)["mode"].text, "stage");
}

TEST(E2eWindowEvents, DebugLogIsCreatedEmptyOnlyWhereTold) {
  ReplayFolder folder;
  ReplayFolder elsewhere;
  std::string logFile = elsewhere.Write("debug.log", "left over from an earlier run\n");
  ReplayRun run = folder.Run("", {"--ticks", "2", "--log", logFile});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::FILE* log = std::fopen(logFile.c_str(), "rb");
  ASSERT_NE(log, nullptr);
  std::fseek(log, 0, SEEK_END);
  EXPECT_EQ(std::ftell(log), 0);
  std::fclose(log);
  // Without --log none is written, and never into the data folder.
  run = folder.Run("", {"--ticks", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(access((folder.Path() + "/debug.log").c_str(), F_OK), 0);
}

}  // namespace
