// The data folder is only ever read: a read-only one played by a user who
// cannot write it plays exactly as a writable one, eight runs at once on one
// folder agree byte for byte, and the temporary folders are left empty.
// Also where the data folder is looked for, and what is said when it is not
// found or the private scratch folder cannot be made.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "replay_harness.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

// A folder of the test's own with the given mode, removed at the end.
class Folder {
 public:
  explicit Folder(mode_t mode = 0700) {
    char pattern[] = "/tmp/nadir-data-test-XXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
    chmod(path_.c_str(), mode);
  }
  ~Folder() {
    std::error_code ignored;
    // Writable again, so that a user without root can remove it too.
    for (auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Name, kind, size, mode and modification time of every entry, in name order.
std::string Listing(const std::string& folder) {
  std::vector<std::string> rows;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat info;
    if (lstat(entry.path().c_str(), &info) != 0) continue;
    rows.push_back(entry.path().filename().string() + " " + std::to_string(info.st_mode) + " " +
                   std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                   std::to_string(info.st_mtim.tv_nsec));
  }
  std::sort(rows.begin(), rows.end());
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

bool IsEmpty(const std::string& folder) { return fs::is_empty(folder); }

// Copies of every built data file (not links: the copies are what is made
// read-only).
void CopyData(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(NADIR_DATA_DIR)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "debug.log" || name == "temp.$$$") continue;
    fs::copy_file(entry.path(), fs::path(folder) / name);
  }
}

// The environment every run of this file gets: its scratch folder goes
// into tmp, whatever the machine's session has.
Words Environment(const std::string& tmp) { return {"env", "-u", "XDG_RUNTIME_DIR", "TMPDIR=" + tmp}; }

bool OnPath(const char* program) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
    if (access((std::string(dir) + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

const char* const Play =
    "1 RETURN\n2 -\n60 LEFT RETURN\n61 LEFT\n200 RIGHT RETURN RSHIFT\n201 RIGHT\n260 -\n";

TEST(E2eDataFolder, AReadOnlyFolderPlayedByAUserWhoCannotWriteItPlaysTheSame) {
  // Root may write anywhere, so root plays it as another user; anyone else
  // cannot write a folder without write permission, not even their own.
  Words asOtherUser;
  if (getuid() == 0) {
    if (OnPath("setpriv")) {
      asOtherUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    } else if (OnPath("runuser")) {
      asOtherUser = {"runuser", "-u", "nobody", "--"};
    } else {
      GTEST_SKIP() << "running as root without setpriv or runuser to play as another user";
    }
  }
  Folder writable;
  Folder readOnly(0755);
  Folder out(0777);  // input, traces and screenshots, for either user
  Folder tmp(0777);
  CopyData(writable.Path());
  CopyData(readOnly.Path());
  for (const auto& entry : fs::directory_iterator(readOnly.Path())) chmod(entry.path().c_str(), 0444);
  chmod(readOnly.Path().c_str(), 0555);
  // The other user may not reach into the build (a clone under /root, say):
  // it runs a copy of the program from the test's own folder.
  std::string program = out / "nadir-replay";
  fs::copy_file(ReplayProgram(), program);
  chmod(program.c_str(), 0755);
  std::string input = out / "input.txt";
  { std::FILE* f = std::fopen(input.c_str(), "w"); std::fputs(Play, f); std::fclose(f); }
  chmod(input.c_str(), 0644);

  // The user really cannot write it.
  Words touch = asOtherUser;
  touch.insert(touch.end(), {"sh", "-c", "touch '" + readOnly.Path() + "/x' 2>/dev/null"});
  ASSERT_NE(RunCommand(touch, out.Path(), out / "none").exitCode, 0);

  const std::string before[] = {Listing(writable.Path()), Listing(readOnly.Path())};
  auto run = [&](const Words& user, const std::string& name, const std::string& data) {
    Words words = user;
    for (const std::string& w : Environment(tmp.Path())) words.push_back(w);
    words.insert(words.end(), {program, "--seed", "7", "--input", input, "--ticks", "300",
                               "--objects", "--trace", out / (name + ".jsonl"), "--screenshot",
                               "150:" + out / (name + "150.bmp"), "--screenshot",
                               "290:" + out / (name + "290.bmp"), data});
    return RunCommand(words, out.Path(), out / (name + ".jsonl"));
  };
  ReplayRun plain = run({}, "writable", writable.Path());
  ReplayRun locked = run(asOtherUser, "locked", readOnly.Path());
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  ASSERT_EQ(locked.exitCode, 0) << locked.errors;
  ASSERT_EQ(plain.ticks.size(), 300u);
  EXPECT_EQ(plain.Tick(290)["mode"].text, "stage");
  EXPECT_TRUE(locked.traceText == plain.traceText) << "the read-only folder played differently";
  for (const char* shot : {"150.bmp", "290.bmp"}) {
    std::string a = ReadTextFile(out / (std::string("writable") + shot));
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == ReadTextFile(out / (std::string("locked") + shot))) << shot;
  }
  EXPECT_EQ(Listing(writable.Path()), before[0]);
  EXPECT_EQ(Listing(readOnly.Path()), before[1]);
  EXPECT_TRUE(IsEmpty(tmp.Path())) << "a scratch folder was left behind";
}

TEST(E2eDataFolder, EightRunsAtOnceOnOneFolderGiveTheSameTraceAndPicture) {
  ReplayFolder data;
  Folder out;
  Folder tmp;
  std::string input = data.Write("play.in", Play);
  auto words = [&](int i) {
    Words w = Environment(tmp.Path());
    w.insert(w.end(), {ReplayProgram(), "--seed", "11", "--input", input, "--ticks", "300",
                       "--objects", "--trace", out / (std::to_string(i) + ".jsonl"), "--screenshot",
                       "290:" + out / (std::to_string(i) + ".bmp"), data.Path()});
    return w;
  };
  const std::string before = Listing(data.Path());
  // The run alone first, then eight at once.
  ReplayRun alone = RunCommand(words(8), ".", out / "8.jsonl");
  ASSERT_EQ(alone.exitCode, 0) << alone.errors;
  ASSERT_EQ(alone.ticks.size(), 300u);
  std::string together;
  for (int i = 0; i < 8; ++i) {
    std::string line;
    for (const std::string& w : words(i)) line += "'" + w + "' ";
    together += "(" + line + "2>/dev/null) & ";
  }
  ASSERT_EQ(std::system((together + "wait").c_str()), 0);
  const std::string picture = ReadTextFile(out / "8.bmp");
  EXPECT_FALSE(picture.empty());
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(ReadTextFile(out / (std::to_string(i) + ".jsonl")) == alone.traceText) << "run " << i;
    EXPECT_TRUE(ReadTextFile(out / (std::to_string(i) + ".bmp")) == picture) << "run " << i;
  }
  // Nothing was shown in a box or written to the debug output.
  for (const Json& line : alone.ticks) {
    EXPECT_FALSE(line.Has("messages") || line.Has("debug")) << "tick " << line["tick"].Int();
  }
  EXPECT_EQ(Listing(data.Path()), before);
  EXPECT_TRUE(IsEmpty(tmp.Path())) << "a scratch folder was left behind";
}

TEST(E2eDataFolder, FoundHereOrInstalledElseTheBoxSaysWhereItLooked) {
  ReplayFolder here;
  Folder elsewhere;
  Folder tmp;
  // An install tree: the program in P/games, its data in P/share/games/nadir-blaze.
  Folder prefix;
  fs::create_directories(prefix / "games");
  fs::create_directories(prefix / "share/games/nadir-blaze");
  fs::copy_file(ReplayProgram(), prefix / "games/nadir-replay");
  for (const auto& entry : fs::directory_iterator(NADIR_DATA_DIR)) {
    fs::create_symlink(entry.path(), fs::path(prefix / "share/games/nadir-blaze") / entry.path().filename());
  }
  const std::string built = fs::path(ReplayProgram()).parent_path().parent_path().string() +
                            "/share/games/nadir-blaze";
  ASSERT_FALSE(fs::exists(built + "/STAGE1.SRT"));

  struct Case {
    const char* what;
    std::string program;
    std::string folder;
    int exitCode;
  } cases[] = {
      {"the current folder holds STAGE1.SRT", ReplayProgram(), here.Path(), 0},
      {"installed beside the program", prefix / "games/nadir-replay", elsewhere.Path(), 0},
      {"neither", ReplayProgram(), elsewhere.Path(), 1},
  };
  for (const Case& c : cases) {
    Words words = Environment(tmp.Path());
    words.insert(words.end(), {c.program, "--ticks", "2", "--trace", tmp / "trace.jsonl"});
    ReplayRun run = RunCommand(words, c.folder, tmp / "trace.jsonl");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.errors;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.ticks.size(), 2u) << c.what;
    } else {
      EXPECT_TRUE(run.ticks.empty()) << c.what;
      EXPECT_NE(run.errors.find("Looked in:\n  " + c.folder + "\n  " + built + "\n"), std::string::npos)
          << run.errors;
    }
    fs::remove(tmp / "trace.jsonl");
    fs::remove(tmp / "trace.jsonl.errors");
  }
  EXPECT_TRUE(IsEmpty(tmp.Path())) << "a scratch folder was left behind";
}

TEST(E2eDataFolder, AScratchFolderThatCannotBeMadeStopsTheProgramSayingWhy) {
  ReplayFolder data;
  ReplayRun run = RunCommand({"env", "XDG_RUNTIME_DIR=/nonexistent/nadir-runtime", ReplayProgram(),
                              "--ticks", "5", "--trace", data.Path() + "/trace.jsonl", data.Path()},
                             ".", data.Path() + "/trace.jsonl");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("in /nonexistent/nadir-runtime: No such file or directory"), std::string::npos)
      << run.errors;
  EXPECT_TRUE(run.ticks.empty());
}

}  // namespace
