// Another stage than STAGE1.SRT: --stage FILE plays FILE with its pictures
// looked for beside it first, then in the data folder; a script that cannot
// be read is shown in a message box and the title menu comes back, and a
// picture that is a FIFO or names a terminal up the tree never blocks it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "replay_harness.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// clear.srt with another background picture.
std::string WithBackground(const std::string& picture) {
  std::string script = CaseFile("clear.srt");
  std::string::size_type at = script.find("BACK1.PIC");
  return script.replace(at, 9, picture);
}

TEST(E2eStageFile, PicturesBesideTheScriptComeFirstThenFromTheDataFolder) {
  ReplayFolder data;
  ReplayFolder stageFolder(" ");  // a folder of links; only the files written below are used
  // Beside the script, BACK1.PIC is the title picture; every other picture
  // the script names is only in the data folder.
  std::string mine = stageFolder.Path() + "/mine/";
  fs::create_directories(mine);
  fs::copy_file(std::string(NADIR_DATA_DIR) + "/STARWAR.PIC", mine + "BACK1.PIC");
  std::string script = stageFolder.Write("mine/mine.srt", CaseFile("clear.srt"));
  // The same picture named from the data folder (nothing of that name is
  // beside this script), and BACK1.PIC of the data folder.
  std::string named = stageFolder.Write("mine/named.srt", WithBackground("STARWAR.PIC"));
  std::string plain = stageFolder.Write("plain.srt", CaseFile("clear.srt"));
  std::string nowhere = stageFolder.Write("mine/nowhere.srt", WithBackground("NOWHERE.PIC"));

  auto play = [&](const std::string& stage, const std::string& shot) {
    return data.Run("1 RETURN\n2 -\n", {"--ticks", "40", "--stage", stage, "--screenshot",
                                        "30:" + stageFolder.Path() + "/" + shot});
  };
  ReplayRun beside = play(script, "beside.bmp");
  ReplayRun fromData = play(named, "named.bmp");
  ReplayRun usual = play(plain, "plain.bmp");
  ReplayRun none = play(nowhere, "nowhere.bmp");
  for (const ReplayRun* run : {&beside, &fromData, &usual, &none}) {
    ASSERT_EQ(run->exitCode, 0) << run->errors;
    EXPECT_EQ(run->Tick(30)["mode"].text, "stage");
  }
  std::string shot = ReadTextFile(stageFolder.Path() + "/beside.bmp");
  EXPECT_FALSE(shot.empty());
  EXPECT_TRUE(shot == ReadTextFile(stageFolder.Path() + "/named.bmp"));
  EXPECT_FALSE(shot == ReadTextFile(stageFolder.Path() + "/plain.bmp"));
  EXPECT_FALSE(shot == ReadTextFile(stageFolder.Path() + "/nowhere.bmp")) << "no picture was loaded";

  // A FIFO beside the script in a picture's place is named, never waited on.
  ASSERT_EQ(mkfifo((mine + "FIFO.PIC").c_str(), 0600), 0);
  const std::string log = stageFolder.Path() + "/debug.log";
  ReplayRun fifo = data.Run("1 RETURN\n2 -\n", {"--ticks", "40", "--stage", stageFolder.Write("mine/fifo.srt",
                                                  WithBackground("FIFO.PIC")), "--log", log});
  ASSERT_EQ(fifo.exitCode, 0) << fifo.errors;
  EXPECT_EQ(fifo.Tick(30)["mode"].text, "stage");
  EXPECT_NE(ReadTextFile(log).find(mine + "FIFO.PIC: cannot be read: it is a FIFO, not an ordinary file"), std::string::npos)
      << ReadTextFile(log);
}

TEST(E2eStageFile, AScriptThatCannotBeReadIsShownAndTheTitleMenuComesBack) {
  ReplayFolder data;
  ReplayFolder noScript(" ");  // every asset but STAGE1.SRT
  fs::remove(noScript.Path() + "/STAGE1.SRT");
  std::string broken = data.Write("broken.srt", "Nadir Blaze Script File\nStage Number, 1\nStage Nam, X\n");
  fs::create_directories(data.Path() + "/folder.srt");
  const std::string fifo = data.Path() + "/fifo.srt";
  mkfifo(fifo.c_str(), 0600);
  // The game's own background named 20 times: 80 MB of pixels.
  std::string backgrounds = "Nadir Blaze Script File\nStage Number, 1\nStage Name, X\nCount, 0\nCount, 0\nCount, 0\n"
                            "Count, 20\n";
  for (int i = 0; i < 20; ++i) backgrounds += "BACK1.PIC\n";
  std::string greedy = data.Write("greedy.srt", backgrounds);
  // A picture name that climbs out to a terminal, which would block.
  std::string climbing = data.Write("climbing.srt", WithBackground("../../../../../../dev/stdin"));
  const std::string clear = CaseFile("clear.srt");
  const auto lineOfBackground = std::count(clear.begin(), clear.begin() + static_cast<long>(clear.find("BACK1.PIC")), '\n');
  const int climbingLine = 1 + static_cast<int>(lineOfBackground);
  struct Case {
    std::string what;
    Strings arguments;
    const ReplayFolder* folder;
    std::string message;
  } cases[] = {
      {"an error in it", {"--stage", broken}, &data,
       "Nadir Blaze: " + broken + ":3:1: expected \"Stage Name\", found \"Stage Nam\""},
      {"missing", {"--stage", data.Path() + "/none.srt"}, &data,
       "Nadir Blaze: " + data.Path() + "/none.srt:0:0: cannot open the file: No such file or directory"},
      {"a folder", {"--stage", data.Path() + "/folder.srt"}, &data,
       "Nadir Blaze: " + data.Path() + "/folder.srt:0:0: cannot read the file: it is a folder, not an ordinary file"},
      {"a FIFO", {"--stage", fifo}, &data,
       "Nadir Blaze: " + fifo + ":0:0: cannot read the file: it is a FIFO, not an ordinary file"},
      {"a device that never ends", {"--stage", "/dev/zero"}, &data,
       "Nadir Blaze: /dev/zero:0:0: cannot read the file: it is a device, not an ordinary file"},
      {"pictures past the stage's budget", {"--stage", greedy}, &data,
       "Nadir Blaze: " + greedy + ":24:1: the picture \"BACK1.PIC\" (500 x 8000) takes the stage's pictures past the "
       "64 MB they may take together"},
      {"a picture name that leaves the folders", {"--stage", climbing}, &data,
       "Nadir Blaze: " + climbing + ":" + std::to_string(climbingLine) +
           ":1: expected a picture file name of the script's folder or the data folder"},
      {"no STAGE1.SRT in the data folder", {}, &noScript,
       "Nadir Blaze: STAGE1.SRT:0:0: cannot open the file: No such file or directory"},
  };
  for (const Case& c : cases) {
    Strings arguments = c.arguments;
    arguments.insert(arguments.end(), {"--ticks", "12"});
    ReplayRun run = c.folder->Run("1 RETURN\n2 -\n6 RETURN\n7 -\n10 !ESCAPE\n", arguments);
    ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.errors;
    for (int tick : {1, 6}) {
      const Json& line = run.Tick(tick);
      EXPECT_EQ(line["mode"].text, "menu") << c.what;
      ASSERT_EQ(line["messages"].Size(), 1u) << c.what << " at tick " << tick;
      EXPECT_EQ(line["messages"][0].text.rfind(c.message, 0), 0u) << line["messages"][0].text;
      // No stage music: the title menu's starts again.
      EXPECT_EQ(line["music"].Strings().back(), "play MUSIC from 0 notify") << c.what;
    }
    EXPECT_FALSE(run.Tick(2).Has("messages")) << c.what;
    // Escape on the title menu still ends the game.
    EXPECT_EQ(run.LastTick(), 9) << c.what;
  }
}

}  // namespace
