// The file service: what a hostile path meets (a FIFO, a device, a folder, a
// file past its limit, a sparse file of 2 GB) answered at once by name, the
// safe replacement, the writer that says a full disk, and the path words.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"

namespace {

// Gives each test a fresh folder of its own under /tmp and removes it with its contents
// afterwards, so tests can use the same file names without meeting each other's files.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this has to be an array that can be
    // changed and not a pointer to a literal.
    char pattern[] = "/tmp/nadir-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
  }
  std::string folder;
};

TEST_F(Files, HostileFilesAreRefusedByNameAtOnce) {
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = folder + "/sparse";
  {
    const int fd = open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The shift is done in off_t because 2 << 30 is 2147483648, one more than a 32-bit int holds.
    ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0);  // 2 GB, no block used
    close(fd);
  }
  const std::string zeroLink = folder + "/scores";
  ASSERT_EQ(symlink("/dev/zero", zeroLink.c_str()), 0);
  // The limit itself is allowed: 10 bytes pass a limit of 10 and 11 do not.
  const std::string atLimit = Write("ten", std::string(10, 'x'));
  const std::string overLimit = Write("eleven", std::string(11, 'x'));

  struct Case {
    std::string path;
    platform::FileStatus status;
    const char* reason;
  } cases[] = {
      {folder + "/none", platform::FileMissing, "missing"},
      {folder, platform::FileNotOrdinary, "it is a folder, not an ordinary file"},
      {fifo, platform::FileNotOrdinary, "it is a FIFO, not an ordinary file"},
      {"/dev/zero", platform::FileNotOrdinary, "it is a device, not an ordinary file"},
      {"/dev/tty", platform::FileNotOrdinary, nullptr},  // a device, or no terminal at all
      {zeroLink, platform::FileNotOrdinary, "it is a device, not an ordinary file"},
      {sparse, platform::FileTooLarge, "larger than 10 bytes"},
      {overLimit, platform::FileTooLarge, "larger than 10 bytes"},
      {atLimit, platform::FileOk, ""},
  };
  // Text starts with something in it, so that a refusal has to clear it to pass. The one second
  // catches a read that waits for a writer on the FIFO or never comes to the end of /dev/zero.
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    std::string text = "left over", reason;
    const platform::FileStatus status = platform::ReadWholeFile(c.path, 10, &text, &reason);
    // Opening /dev/tty fails in different ways with and without a terminal, so neither the status
    // nor the reason is fixed. The branch also keeps the null reason from being compared with a
    // string.
    if (c.path == "/dev/tty") {
      EXPECT_NE(status, platform::FileOk);
    } else {
      EXPECT_EQ(status, c.status) << c.path;
      EXPECT_EQ(reason, c.reason) << c.path;
    }
    EXPECT_EQ(text, status == platform::FileOk ? std::string(10, 'x') : "") << c.path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;

    std::vector<std::uint8_t> head;
    std::uint64_t size = 0;
    // Reading the head asks for 4 bytes whatever the file's size, so files over the limit succeed
    // here; the other refusals stay refusals.
    const platform::FileStatus headStatus = platform::ReadFileHead(c.path, 4, &head, &size);
    EXPECT_EQ(headStatus == platform::FileOk, status == platform::FileOk || status == platform::FileTooLarge)
        << c.path;
  }
}

TEST_F(Files, AReplacementLeavesTheNewFileAndNoTemporaryOne) {
  const std::string path = Write("scores", "old\n");
  std::string reason;
  ASSERT_TRUE(platform::ReplaceFile(path, "new\n", &reason)) << reason;
  std::string text;
  ASSERT_EQ(platform::ReadWholeFile(path, 100, &text), platform::FileOk);
  EXPECT_EQ(text, "new\n");
  // A folder that cannot take the temporary file: the old file stays.
  EXPECT_FALSE(platform::ReplaceFile(folder + "/no/such/scores", "x", &reason));
  EXPECT_NE(reason.find("cannot make a file in"), std::string::npos) << reason;
  // A limit of -1 is below the age of a file made this very second, so a temporary file left by
  // either replacement would be counted.
  EXPECT_EQ(platform::RemoveOldTemporaryFiles(path, -1), 0);  // nothing of ours left behind
}

TEST_F(Files, AFullDiskIsSaidAndNothingIsWrittenWhereItShouldNotBe) {
  platform::OutputFile out;
  ASSERT_TRUE(out.Open("/dev/full"));
  // /dev/full opens like a file and answers writes with a full disk. The error may come with a
  // write or only when buffered bytes go out, so the test asks after Close.
  out.Write(std::string(100000, 'x'));
  EXPECT_FALSE(out.Close());
  EXPECT_TRUE(out.Failed());
  std::string reason;
  // OutputFile opens the device, but WriteWholeFile refuses it for its kind before the full disk
  // can matter.
  EXPECT_FALSE(platform::WriteWholeFile("/dev/full", "x", 1, &reason));
  EXPECT_NE(reason.find("not an ordinary file"), std::string::npos) << reason;
  // A FIFO with no reader is not waited on.
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing normally blocks until someone reads it; here it has to fail at
  // once.
  EXPECT_FALSE(out.Open(fifo, &reason));
}

TEST_F(Files, OldLeftoversGoAndFreshOnesStay) {
  // A temporary name is the file's own name, a dot and six letters or digits. The kept files miss
  // one part of that: another ending, or, for settings.AbC123, another file's name.
  const std::string old = Write("scores.AbC123", "x");
  const std::string fresh = Write("scores.XyZ789", "x");
  // Old too, but no temporary file: kept whatever their age.
  const std::vector<std::string> kept = {Write("scores.bad", "x"), Write("scores.lock", "x"),
                                         Write("scores.bad.2", "x"), Write("settings.AbC123", "x")};
  // Sets the modification time two days back, 172800 seconds against the limit of 86400, and
  // leaves the access time alone.
  struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 2 * 86400, 0}};
  for (const std::string& file : kept) ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
  EXPECT_EQ(platform::RemoveOldTemporaryFiles(folder + "/scores", 86400), 1);
  EXPECT_FALSE(platform::PathExists(old));
  EXPECT_TRUE(platform::PathExists(fresh));
  for (const std::string& file : kept) EXPECT_TRUE(platform::PathExists(file)) << file;
}

TEST(FilePaths, NamesThatLeaveTheirFolderAndAbsolutePaths) {
  struct Case {
    const char* name;
    bool stays;
  } names[] = {
      {"E1.PIC", true},     {"sub/E1.PIC", true},   {"..E1.PIC", true},  {"../E1.PIC", false},
      {"a/../../x", false}, {"/etc/passwd", false}, {"a/..", false},     {"..\\x", false},
      {"", false},
  };
  // Two dots count only as a whole part of the path, so ..E1.PIC stays. a/../../x goes down one
  // and up two, which leaves the folder; a/.. ends at the folder itself and is refused too. A
  // backslash separates parts as a slash does.
  for (const Case& c : names) EXPECT_EQ(platform::StaysInFolder(c.name), c.stays) << c.name;

  const std::string here = platform::CurrentFolder();
  struct Absolute {
    std::string given, made;
  } paths[] = {
      {"/a//b/./c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/..", "/"}, {"tmp", here + "/tmp"},
  };
  // Doubled slashes, single dots and a slash at the end drop out, two dots take away the part
  // before them, and at the root they take away nothing. A relative path starts from the current
  // folder.
  for (const Absolute& c : paths) EXPECT_EQ(platform::AbsolutePath(c.given), c.made) << c.given;
  EXPECT_EQ(platform::FolderOf("/x"), "/");
  EXPECT_EQ(platform::FolderOf("x"), ".");
  EXPECT_EQ(platform::NameOf("a/b.ini"), "b.ini");
  EXPECT_FALSE(platform::ProgramFolder().empty());
}

}  // namespace
