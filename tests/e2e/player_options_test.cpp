// What players added to the game, end to end: pause, keys and pads of
// their own, auto-fire, music that loops, and the settings file that
// nadir-replay reads only when told to.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "replay_harness.h"

namespace {

using Strings = std::vector<std::string>;

int CountOf(const ReplayRun& run, const std::string& sound, int from, int to) {
  int n = 0;
  for (int t = from; t <= to; ++t)
    for (const std::string& s : run.Tick(t)["sounds"].Strings()) n += s == sound;
  return n;
}

// P, Pause and a pad's Start each pause the stage: no frame runs, the music
// stops and resumes, and the trace marks every paused tick.
TEST(E2ePlayerOptions, APauseKeyHoldsTheStageUntilPressedAgain) {
  ReplayFolder folder(CaseFile("clear.srt"));
  for (const char* key : {"P", "PAUSE", "PAD1_START"}) {
    SCOPED_TRACE(key);
    const std::string k = key;
    ReplayRun run = folder.Run("1 RETURN\n2 -\n20 " + k + "\n21 -\n30 " + k + "\n31 -\n", {"--ticks", "35"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const int frame = run.Tick(20)["frame"].Int();
    EXPECT_EQ(frame, run.Tick(19)["frame"].Int() + 1);  // the frame of the press still runs
    EXPECT_EQ(run.Tick(20)["music"].Strings(), Strings{"stop MUSIC"});
    for (int t = 20; t < 30; ++t) {
      EXPECT_EQ(run.Tick(t)["paused"].type, Json::Bool) << "tick " << t;
      EXPECT_EQ(run.Tick(t)["paused"].number, 1) << "tick " << t;
      EXPECT_EQ(run.Tick(t)["frame"].Int(), frame) << "tick " << t;
    }
    EXPECT_FALSE(run.Tick(30).Has("paused"));
    EXPECT_FALSE(run.Tick(19).Has("paused"));
    EXPECT_EQ(run.Tick(30)["music"].Strings(), Strings{"play MUSIC notify"});
    EXPECT_EQ(run.Tick(31)["frame"].Int(), frame + 1);
  }
}

TEST(E2ePlayerOptions, EscapeWhilePausedLeavesTheStage) {
  ReplayFolder folder(CaseFile("clear.srt"));
  ReplayRun run = folder.Run("1 RETURN\n2 -\n20 P\n21 -\n25 !ESCAPE\n", {"--ticks", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(25)["mode"].text, "menu");
}

// Pads steer through the player's bindings: pad 1 is player one, pad 2
// player two; Start chooses on the menu and Back is Escape.
TEST(E2ePlayerOptions, PadsSteerTheirPlayersAndStartAndBackActAsReturnAndEscape) {
  ReplayFolder folder(CaseFile("clear.srt"));
  // Two players (Down, then Start), then each pad moves its own ship.
  ReplayRun run = folder.Run(
      "1 PAD1_DOWN\n2 -\n3 PAD2_START\n4 -\n10 PAD1_LEFT PAD2_RIGHT\n11 -\n12 PAD2_A\n13 -\n", {"--ticks", "14"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.Tick(1)["selected"].Int(), 1);
  ASSERT_EQ(run.Tick(4)["mode"].text, "stage");
  const Json& before = run.Tick(9)["players"];
  const Json& after = run.Tick(10)["players"];
  EXPECT_EQ(after[0]["x"].number, before[0]["x"].number - 3);
  EXPECT_EQ(after[1]["x"].number, before[1]["x"].number + 3);
  EXPECT_EQ(run.Tick(12)["counts"]["playerShots"].Int(), 1);

  ReplayRun back = folder.Run("5 PAD2_BACK\n6 -\n", {"--ticks", "20"});
  EXPECT_EQ(back.exitCode, 0) << back.errors;
  EXPECT_LE(back.LastTick(), 6);  // Escape on the menu closes the game
}

// The settings file of --config: keys of the player's own, pads switched
// off, auto-fire; a bad line is a warning naming its line.
TEST(E2ePlayerOptions, ASettingsFileChangesKeysPadsAndFireAndWarnsOfBadLines) {
  ReplayFolder folder(CaseFile("clear.srt"));
  const std::string config = folder.Write(
      "my.ini", "p1_fire = Space\np1_left = Keypad 4\ngamepads = false\nautofire = true\nautofire_frames = 5\n"
                "autofire = maybe\n");
  ReplayRun run = folder.Run("1 RETURN\n2 -\n10 LEFT\n11 NUMPAD4\n12 PAD1_LEFT\n13 RETURN\n14 SPACE\n40 -\n",
                             {"--ticks", "41", "--config", config});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("my.ini:6: autofire is true or false, not \"maybe\""), std::string::npos)
      << run.errors;
  auto x = [&](int t) { return run.Tick(t)["players"][0]["x"].number; };
  // Left is no longer bound, keypad 4 is, and the pad does nothing.
  EXPECT_EQ(x(10), x(9));
  EXPECT_EQ(x(11), x(10) - 3);
  EXPECT_EQ(x(12), x(11));
  EXPECT_EQ(CountOf(run, "Ournormalshoot.snd", 13, 13), 0);  // Return fires no more
  // Space held from tick 14 to 39 fires at 14, 19, 24, 29, 34, 39.
  EXPECT_EQ(CountOf(run, "Ournormalshoot.snd", 14, 40), 6);
}

// A piece that ends starts again while it is still the current one; with
// loop_music = false it is played once. Without --config nothing is read.
TEST(E2ePlayerOptions, MusicLoopsUnlessTheSettingsSayOtherwise) {
  ReplayFolder folder;
  folder.Remove("DEMO1.REC");  // no demo takes the menu's music away
  auto restarts = [](const ReplayRun& run) {
    std::vector<int> ticks;
    for (const Json& line : run.ticks)
      for (const std::string& m : line["music"].Strings())
        if (m == "play MUSIC from 0 notify" && line["tick"].Int() > 0) ticks.push_back(line["tick"].Int());
    return ticks;
  };
  ReplayRun looping = folder.Run("", {"--ticks", "6000"});
  ASSERT_EQ(looping.exitCode, 0) << looping.errors;
  std::vector<int> at = restarts(looping);
  ASSERT_GE(at.size(), 2u);
  EXPECT_NEAR(at[1] - at[0], at[0], 1);  // once every length of the piece
  const std::string config = folder.Write("once.ini", "loop_music = false\n");
  ReplayRun once = folder.Run("", {"--ticks", "6000", "--config", config});
  ASSERT_EQ(once.exitCode, 0) << once.errors;
  EXPECT_TRUE(restarts(once).empty());

  ReplayRun missing = folder.Run("", {"--ticks", "5", "--config", folder.Path() + "/none.ini"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.errors.find("cannot read the settings file"), std::string::npos);
}

// F12 saves the screen as it stands as a PNG in the player's screenshot
// folder, with the button sound (the player's F12: a replay's input file
// never presses it).
TEST(E2ePlayerOptions, F12SavesTheScreenAsAPngWithTheButtonSound) {
  ReplayFolder folder;
  const std::string user = folder.Path() + "/user";
  ReplayRun run = folder.Run("", {"--ticks", "8", "--user-folder", user, "--press", "5:F12"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(5)["sounds"].Strings(), Strings{"Button.snd"});
  // Named after the local time of the seed's calendar second.
  std::string file;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(user + "/data/screenshots", error))
    if (entry.path().filename().string().rfind("nadir-blaze-19", 0) == 0) file = entry.path().string();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.substr(file.size() - 4), ".png");
  std::FILE* png = std::fopen(file.c_str(), "rb");
  ASSERT_NE(png, nullptr);
  unsigned char head[8] = {};
  EXPECT_EQ(std::fread(head, 1, 8, png), 8u);
  std::fclose(png);
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[2], 'N');
  EXPECT_EQ(head[3], 'G');
}

// F12 on a full disk (a tiny file system of its own over the screenshot
// folder, where the system lets a test make one): no cut picture is left,
// the reason goes to debug.log and standard error, and a line on the screen
// says so for a few seconds.
TEST(E2ePlayerOptions, F12OnAFullDiskLeavesNoPictureAndSaysWhy) {
  if (std::system("unshare -rm true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace for a small file system";
  ReplayFolder folder;
  const std::string user = folder.Path() + "/user";
  const std::string shots = user + "/data/screenshots";
  std::filesystem::create_directories(shots);
  auto run = [&](bool full, const std::string& shot) {
    std::vector<std::string> words = {"unshare", "-rm", "sh", "-c",
                                      full ? "mount -t tmpfs -o size=4k tmpfs \"$0\" && exec \"$@\""
                                           : "exec \"$@\"",
                                      shots, ReplayProgram(), "--press", "5:F12",
                                      "--trace", folder.Path() + "/trace.jsonl", "--ticks", "12", "--user-folder",
                                      user, "--log", folder.Path() + "/debug.log", "--screenshot", "10:" + shot,
                                      folder.Path()};
    return RunCommand(words, ".", folder.Path() + "/trace.jsonl");
  };
  ReplayRun full = run(true, folder.Path() + "/full.bmp");
  ASSERT_EQ(full.exitCode, 0) << full.errors;
  EXPECT_NE(full.errors.find("the screenshot is not saved: cannot write " + shots + "/nadir-blaze-"),
            std::string::npos)
      << full.errors;
  EXPECT_NE(full.errors.find("No space left on device"), std::string::npos) << full.errors;
  EXPECT_NE(ReadTextFile(folder.Path() + "/debug.log").find("No space left on device"), std::string::npos);
  // The mount went with the run: what is in the folder is what it left.
  EXPECT_TRUE(std::filesystem::is_empty(shots));

  ReplayRun plain = run(false, folder.Path() + "/plain.bmp");
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  EXPECT_FALSE(std::filesystem::is_empty(shots));
  EXPECT_NE(ReadTextFile(folder.Path() + "/full.bmp"), ReadTextFile(folder.Path() + "/plain.bmp"))
      << "no line on the screen";
}

}  // namespace
