// The high-score table and its file: the order and the ties, the text read
// back, a broken file moved aside, and writes that fail or are cut short by
// a kill leaving a whole table behind.
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/scores/score_file.h"
#include "game/scores/score_table.h"

namespace fs = std::filesystem;

namespace {

ScoreEntry Entry(int score, const std::string& name = "AAA", int players = 1) {
  ScoreEntry e;
  e.score = score;
  e.name = name;
  e.date = "2026-12-18";
  e.stage = "River Country";
  e.players = players;
  return e;
}

std::vector<int> Scores(const ScoreTable& table) {
  std::vector<int> out;
  for (const ScoreEntry& e : table.Entries()) out.push_back(e.score);
  return out;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// An empty folder for the test.
std::string Folder() {
  fs::path path = fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

TEST(ScoreTable, KeepsTheTenBestBestFirstAndAnEqualScoreGoesBelowTheOlderOne) {
  ScoreTable table;
  for (int s : {50, 70, 60}) table.Insert(Entry(s, "OLD"));
  EXPECT_EQ(table.Insert(Entry(70, "NEW")), 1);
  EXPECT_EQ(Scores(table), (std::vector<int>{70, 70, 60, 50}));
  EXPECT_EQ(table.Entries()[0].name, "OLD");
  EXPECT_EQ(table.Entries()[1].name, "NEW");

  // Full: a score equal to the last does not enter, a better one pushes it out.
  for (int s : {10, 20, 30, 40, 45, 55}) table.Insert(Entry(s));
  ASSERT_EQ(table.Entries().size(), 10u);
  struct Case {
    int score;
    int row;
  } cases[] = {{10, -1}, {5, -1}, {0, -1}, {-3, -1}, {11, 9}, {100, 0}, {70, 2}};
  for (const Case& c : cases) {
    ScoreTable copy = table;
    EXPECT_EQ(copy.Insert(Entry(c.score)), c.row) << c.score;
    EXPECT_EQ(copy.Entries().size(), 10u);
  }
  ScoreTable empty;
  EXPECT_FALSE(empty.Qualifies(0));
  EXPECT_TRUE(empty.Qualifies(5));
}

TEST(ScoreFile, ReadsBackWhatItWrote) {
  ScoreTable table;
  table.Insert(Entry(1230, "ABC", 2));
  ScoreEntry odd = Entry(40, "???");
  odd.stage = "Two\twords\nand more";
  odd.difficulty = 0;
  table.Insert(odd);
  ScoreEntry hard = Entry(20, "HRD");
  hard.difficulty = 2;
  hard.continued = true;
  table.Insert(hard);
  const std::string text = FormatScoreFile(table);
  EXPECT_EQ(text,
            "nadir-blaze scores 1\n"
            "1230 ABC 2026-12-18 2 River Country\n"
            "40 ??? 2026-12-18 1e Two words and more\n"
            "20 HRD 2026-12-18 1+h River Country\n");
  ScoreTable read;
  std::string why;
  ASSERT_TRUE(ParseScoreFile(text, &read, &why)) << why;
  EXPECT_EQ(Scores(read), (std::vector<int>{1230, 40, 20}));
  EXPECT_EQ(read.Entries()[1].stage, "Two words and more");
  EXPECT_EQ(read.Entries()[0].players, 2);
  EXPECT_EQ(read.Entries()[0].difficulty, 1);
  EXPECT_EQ(read.Entries()[1].difficulty, 0);
  EXPECT_EQ(read.Entries()[2].difficulty, 2);
  EXPECT_TRUE(read.Entries()[2].continued);
}

TEST(ScoreFile, RefusesWhatIsNotAScoreFile) {
  const std::string head = "nadir-blaze scores 1\n";
  const char* const broken[] = {
      "",
      "nadir-blaze scores 2\n",
      "10 ABC 2026-12-18 1\n",
      "\x01\x02\x03 binary",
      "nadir-blaze scores 1\n10 abc 2026-12-18 1 S\n",
      "nadir-blaze scores 1\n10 ABCD 2026-12-18 1 S\n",
      "nadir-blaze scores 1\n10 ABC 2026-13-18 1 S\n",
      "nadir-blaze scores 1\n10 ABC 2026-12-18 3 S\n",
      "nadir-blaze scores 1\n10 ABC 2026-12-18 1x S\n",
      "nadir-blaze scores 1\n10 ABC 2026-12-18 e S\n",
      "nadir-blaze scores 1\n-10 ABC 2026-12-18 1 S\n",
      "nadir-blaze scores 1\n99999999999999 ABC 2026-12-18 1 S\n",
      "nadir-blaze scores 1\n10 ABC\n",
  };
  for (const char* text : broken) {
    ScoreTable table;
    std::string why;
    EXPECT_FALSE(ParseScoreFile(text, &table, &why)) << text;
    EXPECT_FALSE(why.empty());
  }
  std::string eleven = head;
  for (int i = 0; i < 11; ++i) eleven += std::to_string(100 - i) + " ABC 2026-12-18 1 S\n";
  ScoreTable table;
  std::string why;
  EXPECT_FALSE(ParseScoreFile(eleven, &table, &why));
}

TEST(ScoreFile, ABrokenFileIsMovedAsideAndANewTableStarts) {
  const std::string folder = Folder(), path = folder + "/scores";
  WriteText(path, "not a score file\n");
  WriteText(folder + "/scores.bad", "an older broken one\n");
  ScoreTable table;
  table.Insert(Entry(5));
  std::string warning;
  LoadScoreFile(path, &table, &warning);
  EXPECT_TRUE(table.Entries().empty());
  EXPECT_NE(warning.find("scores.bad.2"), std::string::npos) << warning;
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(ReadText(folder + "/scores.bad"), "an older broken one\n");
  EXPECT_EQ(ReadText(folder + "/scores.bad.2"), "not a score file\n");

  // No file at all is an empty table and nothing to say.
  LoadScoreFile(path, &table, &warning);
  EXPECT_TRUE(warning.empty());
  EXPECT_TRUE(table.Entries().empty());
}

// What is no ordinary file in the table's place (a FIFO that would block
// the score screen, a link to a device that never ends) is named as what it
// is, set aside, and the next save writes a new table in its place.
TEST(ScoreFile, WhatIsNoOrdinaryFileIsNamedAndSetAside) {
  const struct {
    const char* what;
    bool fifo;  // else the link
    const char* said;
  } cases[] = {{"a FIFO", true, "it is a FIFO, not an ordinary file"},
               {"a link to /dev/zero", false, "it is a device, not an ordinary file"}};
  for (const auto& c : cases) {
    const std::string folder = Folder(), path = folder + "/scores";
    if (c.fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    }
    ScoreTable table;
    std::string warning;
    LoadScoreFile(path, &table, &warning);
    EXPECT_TRUE(table.Entries().empty()) << c.what;
    EXPECT_NE(warning.find(c.said), std::string::npos) << c.what << ": " << warning;
    EXPECT_NE(warning.find("scores.bad"), std::string::npos) << c.what << ": " << warning;
    std::string why;
    ScoreTable merged;
    ASSERT_TRUE(MergeScoreFile(path, {Entry(50)}, &merged, &why, &warning)) << c.what << ": " << why;
    LoadScoreFile(path, &table, &warning);
    EXPECT_TRUE(warning.empty()) << c.what << ": " << warning;
    EXPECT_EQ(table.Entries().size(), 1u) << c.what;
  }
}

TEST(ScoreFile, AWriteThatFailsMidwayLeavesTheOldTable) {
  const std::string folder = Folder(), path = folder + "/scores";
  ScoreTable old;
  old.Insert(Entry(300, "OLD"));
  std::string why;
  ASSERT_TRUE(SaveScoreFile(path, old, &why)) << why;
  const std::string before = ReadText(path);

  ScoreTable big;
  for (int i = 0; i < 10; ++i) big.Insert(Entry(1000 + i, "NEW"));
  // A disk that fills up after 40 bytes of the new file.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{40, 40};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string reason;
    _exit(SaveScoreFile(path, big, &reason) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report the failed write";
  EXPECT_EQ(ReadText(path), before);
  // Its own unfinished file is gone; nothing else is in the folder.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"scores"});
}

TEST(ScoreFile, KilledWhileWritingLeavesTheOldTableOrTheNewOne) {
  const std::string path = Folder() + "/scores";
  ScoreTable a, b;
  for (int i = 0; i < 10; ++i) {
    a.Insert(Entry(100 + i, "AAA"));
    b.Insert(Entry(900 + i, "BBB", 2));
  }
  std::string why;
  ASSERT_TRUE(SaveScoreFile(path, a, &why)) << why;
  const std::string textA = FormatScoreFile(a), textB = FormatScoreFile(b);
  for (int round = 0; round < 20; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = 0;; ++n) {
        std::string reason;
        SaveScoreFile(path, n % 2 ? a : b, &reason);
      }
    }
    usleep(2000 + 1500 * round);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string text = ReadText(path);
    ASSERT_TRUE(text == textA || text == textB) << "round " << round << ":\n" << text;
    ScoreTable read;
    std::string warning;
    LoadScoreFile(path, &read, &warning);
    EXPECT_TRUE(warning.empty()) << warning;
    EXPECT_EQ(read.Entries().size(), 10u);
  }
}

// Twenty games that end at once, each with its own two entries: every entry
// that belongs in the ten best is in the table afterwards, and a killed
// save's temporary file of two days ago is gone.
TEST(ScoreFile, GamesSavingAtOnceKeepEveryEntryThatBelongs) {
  const std::string folder = Folder(), path = folder + "/scores";
  const std::string stale = folder + "/scores.Q1w2E3";
  WriteText(stale, "half a table");
  struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 2 * 86400, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);
  constexpr int Games = 20;
  std::vector<pid_t> children;
  for (int g = 0; g < Games; ++g) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each game read the table when its score screen opened, long before.
      std::string why;
      const bool saved = MergeScoreFile(path, {Entry(1000 + g, "AAA"), Entry(3000 + g, "BBB", 2)}, nullptr, &why);
      _exit(saved ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ScoreTable read;
  std::string warning;
  LoadScoreFile(path, &read, &warning);
  EXPECT_TRUE(warning.empty()) << warning;
  std::vector<int> scores;
  for (const ScoreEntry& e : read.Entries()) scores.push_back(e.score);
  std::vector<int> best;
  for (int g = Games - 1; g >= Games - ScoreTable::Size; --g) best.push_back(3000 + g);
  EXPECT_EQ(scores, best);
  EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
