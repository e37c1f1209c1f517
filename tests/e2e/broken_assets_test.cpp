// Pictures and sounds that cannot be read: the game plays on without them,
// and debug.log names each file once with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/packed_file.h"
#include "replay_harness.h"

namespace {

namespace fs = std::filesystem;

// The folder's entries are links to the built data: the link goes, and a
// file of the folder's own takes its place.
void Replace(const ReplayFolder& folder, const std::string& name, const std::string& content) {
  fs::remove(fs::path(folder.Path()) / name);
  folder.Write(name, content);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(E2eBrokenAssets, EachFileIsNamedOnceWithItsReasonAndTheGamePlaysOn) {
  ReplayFolder folder(CaseFile("clear.srt"));
  fs::remove(fs::path(folder.Path()) / "BOX.PIC");
  fs::remove(fs::path(folder.Path()) / "BIGBLOW1.PIC");  // two sets of blasts load it
  const std::string item = ReadText(std::string(NADIR_DATA_DIR) + "/Item.snd");
  Replace(folder, "Item.snd", item.substr(0, item.size() / 2));
  const std::string words = "no picture in here";
  const std::vector<std::uint8_t> packed = PackBytes(reinterpret_cast<const std::uint8_t*>(words.data()), words.size());
  Replace(folder, "ENEMY01.PIC", std::string(packed.begin(), packed.end()));
  Replace(folder, "COIN.PIC", std::string(packed.begin(), packed.end()));  // read ahead at start-up
  Replace(folder, "Win.snd", "");

  ReplayFolder elsewhere;
  const std::string log = elsewhere.Path() + "/debug.log";
  // Two stages: the stage's pictures are loaded twice, and named once.
  ReplayRun run = folder.Run("1 RETURN\n2 -\n20 !ESCAPE\n25 RETURN\n26 -\n", {"--ticks", "40", "--log", log});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(30)["mode"].text, "stage");
  EXPECT_EQ(ReadText(log),
            "BIGBLOW1.PIC: missing\n"
            "COIN.PIC: not a picture\n"
            "BOX.PIC: missing\n"
            "Win.snd: empty\n"
            "Item.snd: too short\n"
            "ENEMY01.PIC: not a picture\n");
}

// A stage naming 25 pictures that are not there: twenty are named, then
// "and 5 more", and the stage plays on.
TEST(E2eBrokenAssets, TwentyFilesAreNamedAndTheRestCounted) {
  std::string script = "Nadir Blaze Script File\nStage Number, 1\nStage Name, X\nCount, 0\nCount, 0\nCount, 0\nCount, 25\n";
  std::string expected;
  for (int i = 0; i < 25; ++i) {
    const std::string name = "GONE" + std::to_string(10 + i) + ".PIC";
    script += name + "\n";
    if (i < 20) expected += name + ": missing\n";
  }
  expected += "and 5 more files cannot be read\n";
  ReplayFolder folder(script + "ENEMY\nCount, 0\nCount, 1\n400, END, 0\n");
  ReplayFolder elsewhere;
  const std::string log = elsewhere.Path() + "/debug.log";
  ReplayRun run = folder.Run("1 RETURN\n2 -\n", {"--ticks", "20", "--log", log});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.Tick(15)["mode"].text, "stage");
  EXPECT_EQ(ReadText(log), expected);
}

}  // namespace
