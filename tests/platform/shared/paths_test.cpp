// The scratch folder goes however the program ends, and the player's
// folders are made where the backend is told.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/headless/control.h"
#include "platform/native/signals.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

struct Ending {
  const char* what;
  int signal;  // 0: exit()
  bool windowCatches = false;  // the window asks to close at the first one
};

TEST(ScratchFolder, IsRemovedWithWhatItHoldsHoweverTheProgramEnds) {
  char pattern[] = "/tmp/nadir-scratch-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string base = pattern;
  for (Ending ending : {Ending{"exit", 0}, Ending{"SIGINT", SIGINT}, Ending{"SIGTERM", SIGTERM},
                        Ending{"SIGHUP", SIGHUP}, Ending{"a second SIGTERM to a window", SIGTERM, true},
                        Ending{"SIGHUP to a window", SIGHUP, true}, Ending{"abort()", SIGABRT},
                        Ending{"SIGQUIT", SIGQUIT}, Ending{"SIGPIPE", SIGPIPE}, Ending{"SIGUSR1", SIGUSR1},
                        Ending{"SIGALRM", SIGALRM}}) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    if (child == 0) {
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM}) signal(s, SIG_DFL);
      setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
      // The window comes up before the folder is made, as in the game.
      if (ending.windowCatches) platform::native::CatchCloseSignals();
      if (!platform::MakeScratchFolder()) _exit(3);
      // A file, and a folder with a file in it (the player's folders lie
      // in the scratch folder headless).
      std::FILE* f = std::fopen(platform::ScratchPath("temp.$$$").c_str(), "w");
      std::string state = platform::StateFolder();
      std::FILE* g = std::fopen((state + "/debug.log").c_str(), "w");
      if (f == nullptr || g == nullptr) _exit(4);
      std::fclose(f);
      std::fclose(g);
      std::string made = platform::ScratchFolder() + "\n";
      if (write(report[1], made.data(), made.size()) != static_cast<ssize_t>(made.size())) _exit(5);
      if (ending.windowCatches && ending.signal != SIGHUP) {
        raise(ending.signal);  // only asks the window to close
        if (!platform::native::CloseSignalled()) _exit(6);
      }
      if (ending.signal == SIGABRT) std::abort();
      if (ending.signal != 0) raise(ending.signal);
      std::exit(0);
    }
    close(report[1]);
    char made[512] = {};
    ssize_t got = read(report[0], made, sizeof made - 1);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GT(got, 0) << ending.what << ": the child made no scratch folder, status " << status;
    EXPECT_EQ(std::string(made).rfind(base + "/nadir-blaze-", 0), 0u) << made;
    if (ending.signal != 0) {
      // The signal still ends the program as it would have.
      ASSERT_TRUE(WIFSIGNALED(status)) << ending.what;
      EXPECT_EQ(WTERMSIG(status), ending.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_TRUE(fs::is_empty(base)) << ending.what << " left " << made;
  }
  fs::remove_all(base);
}

// A fresh start removes the scratch folders that processes now gone left
// behind (killed, or crashed past every handler), and no other.
TEST(ScratchFolder, FoldersOfProcessesNowGoneAreRemovedAtTheNextStart) {
  char pattern[] = "/tmp/nadir-stale-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string base = pattern;
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  std::string stat;
  {
    std::ifstream in("/proc/self/stat");
    std::getline(in, stat);
  }
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: when this process started
  const std::string alive = std::to_string(getpid()) + " " + field + "\n";
  struct Case {
    const char* name;
    std::string owner;  // "": no owner file
    bool old;           // changed two days ago
    bool removed;
  } cases[] = {
      {"nadir-blaze-Gone01", std::to_string(gone) + " 12345\n", false, true},
      {"nadir-blaze-Alive1", alive, false, false},
      {"nadir-blaze-Reused", std::to_string(getpid()) + " 1\n", false, true},  // a number used again
      {"nadir-blaze-Fresh1", "", false, false},                               // being made now
      {"nadir-blaze-Older1", "", true, true},
      {"other-Gone01", std::to_string(gone) + " 12345\n", false, false},     // not ours
  };
  for (const Case& c : cases) {
    const std::string folder = base + "/" + c.name;
    fs::create_directories(folder);
    std::ofstream(folder + "/temp.$$$") << "a picture";
    if (!c.owner.empty()) std::ofstream(folder + "/owner") << c.owner;
    if (c.old) {
      struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 2 * 86400, 0}};
      utimensat(AT_FDCWD, folder.c_str(), times, 0);
    }
  }
  pid_t child = fork();
  if (child == 0) {
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    _exit(platform::MakeScratchFolder() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(base + "/" + c.name), !c.removed) << c.name;
  fs::remove_all(base);
}

// A relative TMPDIR names a folder in the one the program started in, not
// in the data folder it then changes into.
TEST(ScratchFolder, ARelativeTmpdirIsTakenFromTheStartingFolder) {
  const std::string start = platform::StartFolder();
  fs::create_directories(start + "/relative-tmp");
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  if (child == 0) {
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", "relative-tmp", 1);
    if (chdir("/") != 0 || !platform::MakeScratchFolder()) _exit(1);
    const std::string made = platform::ScratchFolder();
    // exit(), not _exit(): the folder goes as the game's does.
    std::exit(write(report[1], made.data(), made.size()) == static_cast<ssize_t>(made.size()) ? 0 : 2);
  }
  close(report[1]);
  char made[512] = {};
  ASSERT_GT(read(report[0], made, sizeof made - 1), 0);
  close(report[0]);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(std::string(made).rfind(start + "/relative-tmp/nadir-blaze-", 0), 0u) << made;
  EXPECT_TRUE(fs::is_empty(start + "/relative-tmp")) << "left behind";
  fs::remove_all(start + "/relative-tmp");
}

TEST(ScratchFolder, TheSequencerFindsABareNameThere) {
  ASSERT_TRUE(platform::MakeScratchFolder());
  std::string inside = platform::ScratchPath("temp.$$$");
  { std::FILE* f = std::fopen(inside.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  EXPECT_EQ(platform::FindInScratchFolder("temp.$$$"), inside);
  EXPECT_EQ(platform::FindInScratchFolder("MENU.MUS"), "MENU.MUS");  // not there
  EXPECT_EQ(platform::FindInScratchFolder("./temp.$$$"), "./temp.$$$");  // a folder is named
  std::remove(inside.c_str());
}

TEST(UserFolders, AreMadeWhereTheBackendIsToldOrSayWhyNot) {
  namespace headless = platform::headless;
  headless::Reset();
  // By default inside the scratch folder.
  std::string state = platform::StateFolder();
  EXPECT_EQ(state.rfind(platform::ScratchFolder() + "/", 0), 0u) << state;
  EXPECT_TRUE(fs::is_directory(state));

  std::string home = fs::current_path().string() + "/home";
  headless::SetUserFolders(home + "/config/nadir-blaze", home + "/data/nadir-blaze", home + "/state/nadir-blaze");
  EXPECT_EQ(platform::ConfigFolder(), home + "/config/nadir-blaze");
  EXPECT_TRUE(fs::is_directory(home + "/config/nadir-blaze"));
  EXPECT_EQ(platform::UserDataFolder(), home + "/data/nadir-blaze");

  // A file where a folder should be.
  { std::FILE* f = std::fopen("blocked", "w"); std::fclose(f); }
  headless::SetUserFolders("", "", fs::current_path().string() + "/blocked/state");
  std::string reason;
  EXPECT_EQ(platform::StateFolder(&reason), "");
  EXPECT_NE(reason.find("blocked"), std::string::npos) << reason;
  headless::Reset();
}

}  // namespace
