// The nadir-pack tool as a stage author uses it: a picture of the data
// folder unpacked, packed back and unpacked again, and the mistakes that
// must end with a message without touching OUT: exit code 2 for a wrong
// command line, 1 for a file that cannot be read or written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string Tool = std::string(NADIR_BINARY_DIR) + "/tools/nadir-pack";
const std::string DataDir = NADIR_DATA_DIR;

Bytes ReadBytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Runs the tool; its exit code, and what it said on the error stream.
int RunTool(const std::string& arguments, std::string* said = nullptr) {
  const int status = std::system((Tool + " " + arguments + " >/dev/null 2>nadir_pack_said.txt").c_str());
  if (said) {
    const Bytes text = ReadBytes("nadir_pack_said.txt");
    said->assign(text.begin(), text.end());
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NadirPack, APictureOfTheDataFolderGoesRoundTrip) {
  const std::string packed = DataDir + "/BACK1.PIC";
  ASSERT_FALSE(ReadBytes(packed).empty()) << packed;
  ASSERT_EQ(RunTool("unpack " + packed + " back.bmp"), 0);
  const Bytes picture = ReadBytes("back.bmp");
  ASSERT_GT(picture.size(), 54u);
  EXPECT_EQ(picture[0], 'B');
  EXPECT_EQ(picture[1], 'M');
  ASSERT_EQ(RunTool("pack back.bmp BACK1.PIC"), 0);
  ASSERT_EQ(RunTool("unpack BACK1.PIC again.bmp"), 0);
  EXPECT_EQ(ReadBytes("again.bmp"), picture);
  // The data folder's pictures are made by the same packer.
  EXPECT_EQ(ReadBytes("BACK1.PIC"), ReadBytes(packed));
}

TEST(NadirPack, MistakesEndWithAMessageAndLeaveOutAlone) {
  WriteBytes("cut.PIC", {9, 0, 0, 0, 0xFF, 1, 2});
  WriteBytes("plain.txt", {'h', 'i'});
  const Bytes earlier(20, 0xAB);
  struct Case {
    const char* what;
    std::string arguments;
    int exitCode;
  } cases[] = {
      {"no arguments", "", 2},
      {"unknown verb", "squash plain.txt out.bin", 2},
      {"missing input", "pack no-such-file out.bin", 1},
      {"a folder as input", "unpack . out.bin", 1},
      {"packed file cut short", "unpack cut.PIC out.bin", 1},
      {"not a packed file", "unpack plain.txt out.bin", 1},
      {"output cannot be made", "pack plain.txt no-such-dir/out.bin", 1},
  };
  for (const Case& c : cases) {
    WriteBytes("out.bin", earlier);
    std::string said;
    EXPECT_EQ(RunTool(c.arguments, &said), c.exitCode) << c.what;
    EXPECT_FALSE(said.empty()) << c.what;
    EXPECT_EQ(ReadBytes("out.bin"), earlier) << c.what;
  }
}

}  // namespace
