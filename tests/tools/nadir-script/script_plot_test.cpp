// nadir-script's plot as a stage author runs it: one PNG of the stage, or
// the reason there is none.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/script_fixture.h"

namespace {

// Runs nadir-script with the arguments, its output going to the file;
// answers its exit code.
int RunTool(const std::string& arguments, const std::string& output = "/dev/null") {
  std::string command = "'" NADIR_BINARY_DIR "/tools/nadir-script' " + arguments + " > '" + output + "' 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScriptPlot, DrawsOnePngOfTheStageOrSaysWhyNot) {
  TempFolder folder;
  std::string path = WriteWithPictures(folder, QuietExample());
  std::string png = folder.path + "/plot.png";
  std::string said = folder.path + "/said.txt";
  ASSERT_EQ(RunTool("plot '" + path + "' '" + png + "'", said), 0);
  std::ifstream saidFile(said);
  std::string line;
  std::getline(saidFile, line);
  // The pictures are found by the names the script gives them.
  EXPECT_NE(line.find("with 2 of the 2 enemy pictures and the background"), std::string::npos) << line;
  std::FILE* f = std::fopen(png.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24] = {};
  EXPECT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  int width = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
  int height = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
  EXPECT_GT(width, 640);
  EXPECT_GT(height, 480);

  // Numbers at the ends of their range draw as well, cut to the picture.
  std::string text = Replaced(QuietExample(), "100, 0, 100, 480, 2,", "2147483647, -2147483647, 0, 480, 2147483647,");
  text = Replaced(text, "-250, SCROLL, 2", "-2147483647, SCROLL, -2147483647");
  text = Replaced(text, "500, SCROLL, 1", "2147483647, SCROLL, 2147483647");
  EXPECT_EQ(RunTool("plot '" + folder.Write("HUGE.SRT", text) + "' '" + folder.path + "/huge.png'"), 0);
  // Many definitions: the first ones are drawn, the rest named.
  std::string many = Replaced(QuietExample(), "ENEMY\nCount, 3\n", "ENEMY\nCount, 300\n");
  std::string definitions;
  for (int i = 4; i <= 300; ++i) definitions += std::to_string(i) + ", GUIDED, 1, 1, 5, 320, 0, 4, AIR, 0\n";
  many = Replaced(many, "Count, 7\n", definitions + "Count, 7\n");
  std::string manySaid = folder.path + "/many.txt";
  EXPECT_EQ(RunTool("plot '" + folder.Write("MANY.SRT", many) + "' '" + folder.path + "/many.png'", manySaid), 0);
  std::ifstream manyFile(manySaid);
  std::getline(manyFile, line);
  EXPECT_NE(line.find("wrote "), std::string::npos) << line;

  std::string broken = folder.Write("BROKEN.SRT", Replaced(QuietExample(), "2, TRACE", "4, TRACE"));
  EXPECT_EQ(RunTool("plot '" + broken + "' '" + folder.path + "/none.png'"), 1);
  EXPECT_EQ(std::fopen((folder.path + "/none.png").c_str(), "rb"), nullptr);
  EXPECT_EQ(RunTool("plot '" + path + "' '" + folder.path + "/no/such/folder.png'"), 1);
  EXPECT_EQ(RunTool("plot '" + path + "'"), 2);
  EXPECT_EQ(RunTool("plot '" + path + "' '" + png + "' --data"), 2);
}

// The tool run on what is no script file answers at once with the reason,
// for check and plot alike: a FIFO (which it used to wait on for ever), a
// device that never ends and a file of 2 GB.
TEST(ScriptTool, AScriptThatIsNoFileIsNamedAtOnce) {
  TempFolder folder;
  const std::string fifo = folder.path + "/FIFO.SRT";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = folder.Write("BIG.SRT", "Nadir Blaze Script File\n");
  ASSERT_EQ(truncate(big.c_str(), off_t{2} << 30), 0);
  struct Case {
    std::string path;
    const char* said;
  } cases[] = {
      {fifo, "it is a FIFO, not an ordinary file"},
      {"/dev/zero", "it is a device, not an ordinary file"},
      {big, "larger than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"check", "plot"}) {
      const std::string said = folder.path + "/said.txt";
      const std::string plot = std::string(command) == "plot" ? " '" + folder.path + "/out.png'" : "";
      EXPECT_EQ(RunTool("--data /nonexistent " + std::string(command) + " '" + c.path + "'" + plot, said), 1)
          << command << " " << c.path;
      std::ifstream in(said);
      std::string line;
      std::getline(in, line);
      EXPECT_NE(line.find(c.said), std::string::npos) << command << ": " << line;
    }
  }
}

}  // namespace
