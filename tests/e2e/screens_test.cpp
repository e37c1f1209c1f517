// The screens of the title menu end to end: Return on each of the six
// entries, Escape back from each screen, the options pages with binding by
// pressing and the settings file they write into the replay's user folder,
// the High Scores view, the How to Play pages, and the title menu's line
// about a settings file with problems.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/app/game.h"
#include "game/screens/title_menu.h"
#include "platform/headless/control.h"
#include "replay_harness.h"

namespace {

using Strings = std::vector<std::string>;

// Down pressed n times from tick 1, two ticks apart; Return at the tick
// answered, once the last click has ended (so that Return's is heard).
std::string ToEntry(int n, std::string* input) {
  int tick = 1;
  for (int i = 0; i < n; ++i, tick += 2) *input += std::to_string(tick) + " DOWN\n" + std::to_string(tick + 1) + " -\n";
  if (n > 0) tick += 20;
  *input += std::to_string(tick) + " RETURN\n" + std::to_string(tick + 1) + " -\n";
  return std::to_string(tick);
}

TEST(E2eScreens, ReturnOnEachEntryOpensItsScreen) {
  const struct {
    int entry;
    const char* mode;
    bool musicCloses;
  } cases[] = {
      {0, "stage", true}, {1, "stage", true}, {2, "options", false},
      {3, "scores", false}, {4, "help", false}, {5, "quit", true},
  };
  ReplayFolder folder(CaseFile("clear.srt"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    std::string input;
    const int tick = std::stoi(ToEntry(c.entry, &input));
    ReplayRun run = folder.Run(input, {"--ticks", std::to_string(tick + 3)});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Tick(tick - 1)["selected"].Int(), c.entry);
    EXPECT_EQ(run.Tick(tick)["mode"].text, c.mode);
    EXPECT_EQ(run.Tick(tick)["sounds"].Strings(), Strings{"Button.snd"});
    const Strings music = run.Tick(tick)["music"].Strings();
    EXPECT_EQ(!music.empty() && music[0] == "close all", c.musicCloses);
  }
}

TEST(E2eScreens, EscapeOrAPadsBLeavesEachScreenForTheMenuOnItsEntry) {
  ReplayFolder folder;
  for (int entry : {2, 3, 4}) {
    for (const char* leave : {"!ESCAPE", "PAD1_B"}) {
      SCOPED_TRACE(std::to_string(entry) + " " + leave);
      std::string input;
      const int tick = std::stoi(ToEntry(entry, &input));
      // Past the high-score table's half second, which takes no key.
      const int at = tick + 30;
      input += std::to_string(at) + " " + leave + "\n" + std::to_string(at + 1) + " -\n";
      ReplayRun run = folder.Run(input, {"--ticks", std::to_string(at + 4)});
      ASSERT_EQ(run.exitCode, 0) << run.errors;
      EXPECT_NE(run.Tick(at - 1)["mode"].text, "menu");
      EXPECT_EQ(run.Tick(at)["mode"].text, "menu");
      EXPECT_EQ(run.Tick(at)["selected"].Int(), entry);
      // The menu music played on throughout.
      for (int t = tick; t <= at + 3; ++t) EXPECT_TRUE(run.Tick(t)["music"].Strings().empty()) << t;
    }
  }
}

TEST(E2eScreens, TheHighScoresViewStaysTenSecondsOrUntilAKey) {
  ReplayFolder folder;
  std::string input;
  const int tick = std::stoi(ToEntry(3, &input));
  ReplayRun run = folder.Run(input, {"--ticks", std::to_string(tick + 410)});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(tick + 399)["mode"].text, "scores");
  EXPECT_EQ(run.Tick(tick + 399)["entering"].Int(), -1);
  EXPECT_EQ(run.Tick(tick + 401)["mode"].text, "menu");

  input += std::to_string(tick + 40) + " X\n" + std::to_string(tick + 41) + " -\n";
  ReplayRun key = folder.Run(input, {"--ticks", std::to_string(tick + 45)});
  EXPECT_EQ(key.Tick(tick + 39)["mode"].text, "scores");
  EXPECT_EQ(key.Tick(tick + 40)["mode"].text, "menu");
}

TEST(E2eScreens, HowToPlayTurnsItsPagesWithLeftAndRight) {
  ReplayFolder folder;
  std::string input;
  const int tick = std::stoi(ToEntry(4, &input));
  // Right three times (the last page stays), Left once, then Return twice:
  // the next page, and leaving from the last.
  const char* names[] = {"RIGHT", "RIGHT", "RIGHT", "LEFT", "RETURN", "RETURN"};
  const int pages[] = {1, 2, 2, 1, 2, -1};
  for (int i = 0; i < 6; ++i) {
    const int at = tick + 10 + 4 * i;
    input += std::to_string(at) + " " + names[i] + "\n" + std::to_string(at + 1) + " -\n";
  }
  ReplayRun run = folder.Run(input, {"--ticks", std::to_string(tick + 40)});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(tick)["page"].Int(), 0);
  for (int i = 0; i < 6; ++i) {
    const Json& line = run.Tick(tick + 10 + 4 * i);
    SCOPED_TRACE(i);
    if (pages[i] < 0) {
      EXPECT_EQ(line["mode"].text, "menu");
    } else {
      EXPECT_EQ(line["mode"].text, "help");
      EXPECT_EQ(line["page"].Int(), pages[i]);
    }
  }
}

// Options, a page and a line of it, from the title menu: Down presses from tick 1.
std::string OptionsInput(int page, int line) {
  std::string input;
  int tick = std::stoi(ToEntry(2, &input)) + 2;
  auto press = [&](const std::string& key) {
    input += std::to_string(tick) + " " + key + "\n" + std::to_string(tick + 1) + " -\n";
    tick += 2;
  };
  for (int i = 0; i < page; ++i) press("DOWN");
  press("RETURN");
  for (int i = 0; i < line; ++i) press("DOWN");
  return input;
}

int LastTickOf(const std::string& input) {
  std::size_t end = input.rfind('\n', input.size() - 2);
  return std::stoi(input.substr(end == std::string::npos ? 0 : end + 1));
}

struct UserFolder {
  std::string path;
  explicit UserFolder(const ReplayFolder& folder) : path(folder.Path() + "/user") {
    std::filesystem::remove_all(path);
  }
  std::string Settings() const { return ReadTextFile(path + "/config/nadir-blaze.ini"); }
};

TEST(E2eScreens, TheSoundPageStepsTheVolumeByTenWithAClickAndSavesOnLeaving) {
  ReplayFolder folder;
  UserFolder user(folder);
  std::string input = OptionsInput(1, 0);  // Sound: music volume
  int t = LastTickOf(input) + 2;
  const int first = t;
  for (const char* key : {"LEFT", "LEFT", "RIGHT", "LEFT"}) {
    input += std::to_string(t) + " " + key + "\n" + std::to_string(t + 1) + " -\n";
    t += 8;  // each click has ended before the next
  }
  input += std::to_string(t) + " !ESCAPE\n";
  ReplayRun run = folder.Run(input, {"--ticks", std::to_string(t + 3), "--user-folder", user.path});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(first)["mode"].text, "options");
  EXPECT_EQ(run.Tick(first)["page"].text, "sound");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(run.Tick(first + 8 * i)["sounds"].Strings(), Strings{"Button.snd"}) << i;
  EXPECT_EQ(run.Tick(t)["page"].text, "pages");
  // 100, 90, 80, 90, 80: only the changed value is written.
  const std::string file = user.Settings();
  EXPECT_NE(file.find("\nmusic_volume = 80\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\neffects_volume = 100\n"), std::string::npos) << file;
}

TEST(E2eScreens, AKeyPressedForAControlIsBoundAndTheControlThatHadItTakesTheOldKey) {
  ReplayFolder folder;
  UserFolder user(folder);
  // Controls, the first line: player one's Up. Return, then W (player two's Up).
  std::string input = OptionsInput(0, 0);
  int t = LastTickOf(input) + 2;
  input += std::to_string(t) + " RETURN\n" + std::to_string(t + 1) + " -\n";
  input += std::to_string(t + 4) + " W\n" + std::to_string(t + 5) + " -\n";
  input += std::to_string(t + 8) + " !ESCAPE\n";
  ReplayRun run = folder.Run(input, {"--ticks", std::to_string(t + 10), "--user-folder", user.path});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(t)["page"].text, "controls");
  EXPECT_EQ(run.Tick(t + 3)["waiting"].number, 1);
  EXPECT_FALSE(run.Tick(t + 4).Has("waiting"));
  EXPECT_EQ(run.Tick(t + 4)["message"].text, "W was P2 Up's: P2 Up is now Up");
  const std::string file = user.Settings();
  EXPECT_NE(file.find("\np1_up = W "), std::string::npos) << file;
  EXPECT_NE(file.find("\np2_up = Up "), std::string::npos) << file;
}

TEST(E2eScreens, EscapeWhileWaitingForAKeyCancelsAndBindsNothing) {
  ReplayFolder folder;
  UserFolder user(folder);
  std::string input = OptionsInput(0, 4);  // player one's fire
  int t = LastTickOf(input) + 2;
  input += std::to_string(t) + " RETURN\n" + std::to_string(t + 1) + " -\n";
  input += std::to_string(t + 4) + " !ESCAPE\n";
  input += std::to_string(t + 8) + " !ESCAPE\n";
  ReplayRun run = folder.Run(input, {"--ticks", std::to_string(t + 10), "--user-folder", user.path});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(t + 4)["page"].text, "controls");
  EXPECT_FALSE(run.Tick(t + 4).Has("waiting"));
  EXPECT_EQ(run.Tick(t + 8)["page"].text, "pages");
  // Nothing changed: no file is written.
  EXPECT_FALSE(std::filesystem::exists(user.path + "/config/nadir-blaze.ini"));
}

TEST(E2eScreens, APadButtonIsBoundToAPadControlAndSwapped) {
  ReplayFolder folder;
  UserFolder user(folder);
  // The pad lines follow both players' controls: the first is the pad's fire.
  std::string input = OptionsInput(0, 16);
  int t = LastTickOf(input) + 2;
  input += std::to_string(t) + " RETURN\n" + std::to_string(t + 1) + " -\n";
  // A key is no pad button: it is not taken.
  input += std::to_string(t + 4) + " Q\n" + std::to_string(t + 5) + " -\n";
  input += std::to_string(t + 8) + " PAD1_Y\n" + std::to_string(t + 9) + " -\n";
  input += std::to_string(t + 12) + " !ESCAPE\n";
  ReplayRun run = folder.Run(input, {"--ticks", std::to_string(t + 14), "--user-folder", user.path});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(t + 4)["waiting"].number, 1);
  EXPECT_FALSE(run.Tick(t + 8).Has("waiting"));
  const std::string file = user.Settings();
  EXPECT_NE(file.find("\npad_fire = Y "), std::string::npos) << file;
  EXPECT_NE(file.find("\npad_switch = X "), std::string::npos) << file;
}

TEST(E2eScreens, AReplaysChangeGoesIntoItsUserFolderStartingFromItsConfigFile) {
  ReplayFolder folder;
  UserFolder user(folder);
  const std::string mine = "# mine\nmusic_volume = 50   # quiet\nodd = line\n";
  const std::string config = folder.Write("my.ini", mine);
  std::string input = OptionsInput(1, 0);
  int t = LastTickOf(input) + 2;
  input += std::to_string(t) + " LEFT\n" + std::to_string(t + 1) + " -\n";
  input += std::to_string(t + 4) + " !ESCAPE\n";
  ReplayRun run =
      folder.Run(input, {"--ticks", std::to_string(t + 6), "--config", config, "--user-folder", user.path});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(user.Settings(), "# mine\nmusic_volume = 40   # quiet\nodd = line\n");
  EXPECT_EQ(ReadTextFile(config), mine);
}

TEST(E2eScreens, ASettingsFileThatCannotBeWrittenIsNamedOnTheScreen) {
  ReplayFolder folder;
  UserFolder user(folder);
  // The user folder's config folder cannot be made: a file is in its place.
  std::filesystem::create_directories(user.path);
  folder.Write("user/config", "not a folder\n");
  std::string input = OptionsInput(1, 0);
  int t = LastTickOf(input) + 2;
  input += std::to_string(t) + " LEFT\n" + std::to_string(t + 1) + " -\n";
  input += std::to_string(t + 4) + " !ESCAPE\n";
  ReplayRun run = folder.Run(input, {"--ticks", std::to_string(t + 6), "--user-folder", user.path});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(t + 4)["page"].text, "pages");
  EXPECT_EQ(run.Tick(t + 4)["message"].text.rfind("Not saved: ", 0), 0u) << run.Tick(t + 4)["message"].text;
  EXPECT_NE(run.errors.find("the settings are not saved"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadTextFile(user.path + "/config"), "not a folder\n");
}

TEST(E2eScreens, TheTitleMenuSaysOnceWhatTheSettingsFileHadWrong) {
  std::string many;
  for (int i = 0; i < 25; ++i) many += "colour = red\n";
  const struct {
    std::string file;
    const char* notice;  // empty: no line
  } cases[] = {
      {many, "25 lines of my.ini were not understood: see Options"},
      {"music_volume = 50\n", ""},
      {"colour = red\n", "1 line of my.ini was not understood: see Options"},
      {"colour = red\nwindow_scale = 99\n# fine\n", "2 lines of my.ini were not understood: see Options"},
      {"p1_bomb = Return\n", "my.ini: two controls share a key: see Options"},
      {"p1_bomb = Return\nvsync = perhaps\n",
       "1 line of my.ini was not understood and two controls share a key: see Options"},
  };
  ReplayFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string config = folder.Write("my.ini", c.file);
    // Through Options and back: the line is gone.
    std::string input;
    const int tick = std::stoi(ToEntry(2, &input));
    input += std::to_string(tick + 4) + " !ESCAPE\n";
    const std::string log = folder.Path() + "/debug.log";
    ReplayRun run = folder.Run(input, {"--ticks", std::to_string(tick + 6), "--config", config, "--log", log});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Tick(0)["notice"].text, c.notice);
    EXPECT_FALSE(run.Tick(tick + 4).Has("notice"));
    // Each problem also on standard error and in debug.log.
    EXPECT_EQ(run.errors.find("my.ini") != std::string::npos, *c.notice != '\0') << run.errors;
    EXPECT_EQ(ReadTextFile(log).find("my.ini") != std::string::npos, *c.notice != '\0') << ReadTextFile(log);
  }
}

// The game's first start, whose settings cannot be saved (a file stands
// where the folder should be), says so on the title menu as well as on
// standard error and in debug.log, a long path cut to its end. (The game
// itself, in-process: a replay never writes a settings file.)
TEST(E2eScreens, AFirstStartThatCannotSaveItsSettingsSaysSoOnTheTitleMenu) {
  ReplayFolder folder;
  const std::string deep(60, 'd'), saved = "Settings could not be saved to ";
  const struct {
    std::string home;  // the player's folders; its config is a file
    std::string configFile;  // --config FILE, else the config folder's
    std::string notice;
  } cases[] = {
      {"/u", "", saved + folder.Path() + "/u/config: Not a directory"},
      {"/v", "/v/config/my.ini", saved + folder.Path() + "/v/config/my.ini: Not a directory"},
      {"/" + deep, "", saved + "..." + deep.substr(0, 41) + "/config: Not a directory"},
  };
  for (const auto& c : cases) {
    const std::string home = folder.Path() + c.home;
    std::filesystem::create_directories(home);
    folder.Write(c.home.substr(1) + "/config", "not a folder\n");
    platform::headless::Reset();
    platform::headless::SetUserFolders(home + "/config", home + "/data", home + "/state");
    CommandLine line;
    line.dataFolder = folder.Path();
    line.logFile = folder.Path() + "/debug.log";
    if (!c.configFile.empty()) line.configFile = folder.Path() + c.configFile;
    LoadProgramSettings(ProgramGame, &line, nullptr);
    std::string notice = "(no title menu)";
    ProgramHooks hooks;
    hooks.context = &notice;
    hooks.afterTick = [](void* context, int) {
      if (theGame && theGame->titleMenu) *static_cast<std::string*>(context) = theGame->titleMenu->notice;
      return false;
    };
    hooks.clock = &platform::headless::VirtualMicroseconds;
    RunProgram(line, &hooks);
    EXPECT_EQ(notice, c.notice);
    EXPECT_NE(ReadTextFile(line.logFile).find(home + "/config"), std::string::npos) << ReadTextFile(line.logFile);
    EXPECT_EQ(ReadTextFile(home + "/config"), "not a folder\n");
  }
}

TEST(E2eScreens, AReplayStartsOnTheTitleMenuAndTheDemoIsUnchanged) {
  // nadir-replay never shows How to Play first, even with no settings file.
  ReplayFolder folder;
  ReplayRun run = folder.Run("", {"--ticks", "2"});
  EXPECT_EQ(run.Tick(0)["mode"].text, "menu");
}

}  // namespace

namespace {

// The pause menu: P pauses, then Up and Down move and Return chooses.
TEST(E2eScreens, ThePauseMenuResumesShowsTheControlsOrQuitsToTheTitleMenu) {
  const struct {
    const char* keys;  // pressed from tick 20 on, four ticks apart
    const char* mode;  // at the last press
    bool paused;
    int entry;         // -1: no pauseEntry
    bool controls;
  } cases[] = {
      {"RETURN", "stage", false, -1, false},
      {"DOWN", "stage", true, 1, false},
      {"DOWN RETURN", "stage", true, 1, true},
      {"DOWN RETURN X", "stage", true, 1, false},
      {"DOWN DOWN RETURN", "menu", false, -1, false},
      {"UP RETURN", "menu", false, -1, false},  // wraps to Quit
      {"DOWN UP LCTRL", "stage", false, -1, false},  // player two's fire chooses too
  };
  ReplayFolder folder(CaseFile("clear.srt"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string input = "1 RETURN\n2 -\n16 P\n17 -\n";
    int tick = 20;
    std::string words = c.keys, key;
    for (std::size_t at = 0; at <= words.size(); ++at) {
      if (at < words.size() && words[at] != ' ') {
        key += words[at];
        continue;
      }
      input += std::to_string(tick) + " " + key + "\n" + std::to_string(tick + 1) + " -\n";
      key.clear();
      tick += 4;
    }
    const int last = tick - 4;
    ReplayRun run = folder.Run(input, {"--ticks", std::to_string(last + 3)});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Tick(18)["paused"].number, 1);
    const Json& line = run.Tick(last);
    EXPECT_EQ(line["mode"].text, c.mode);
    EXPECT_EQ(line.Has("paused"), c.paused);
    EXPECT_EQ(line.Has("pauseEntry") ? line["pauseEntry"].Int() : -1, c.entry);
    EXPECT_EQ(line.Has("pauseControls"), c.controls);
  }
}

}  // namespace
