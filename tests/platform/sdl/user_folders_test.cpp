// The desktop's player folders from the XDG base directories: an absolute
// one is taken, a relative one is ignored for the default under the home
// folder (it would name a folder inside whatever folder the game is in);
// so is a relative HOME, for the account's home folder.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

TEST(UserFolders, AbsoluteBaseDirectoriesAreTakenAndRelativeOnesIgnored) {
  const fs::path home = fs::current_path() / "user-folders-home";
  const fs::path start = fs::current_path() / "user-folders-start";
  fs::remove_all(home);
  fs::remove_all(start);
  fs::create_directories(start);
  const fs::path before = fs::current_path();
  fs::current_path(start);
  setenv("HOME", home.c_str(), 1);
  const struct {
    const char* variable;
    platform::UserFolderKind kind;
    std::string value;
    std::string folder;
  } cases[] = {
      {"XDG_CONFIG_HOME", platform::UserFolderConfig, (home / "xdg").string(), (home / "xdg/nadir-blaze").string()},
      {"XDG_CONFIG_HOME", platform::UserFolderConfig, "config", (home / ".config/nadir-blaze").string()},
      {"XDG_DATA_HOME", platform::UserFolderData, "data", (home / ".local/share/nadir-blaze").string()},
      {"XDG_STATE_HOME", platform::UserFolderState, "./state", (home / ".local/state/nadir-blaze").string()},
  };
  for (const auto& c : cases) {
    setenv(c.variable, c.value.c_str(), 1);
    std::string reason;
    EXPECT_EQ(platform::UserFolder(c.kind, &reason), c.folder) << c.variable << "=" << c.value << ": " << reason;
    EXPECT_TRUE(fs::is_directory(c.folder)) << c.folder;
    unsetenv(c.variable);
  }
  EXPECT_TRUE(fs::is_empty(start)) << "a folder was made where the program is";
  fs::current_path(before);
  fs::remove_all(home);
  fs::remove_all(start);
}

}  // namespace

namespace {

// A relative HOME is no home: the account's is taken. Played in a child of
// its own namespace, with a small file system of its own over the
// account's home, so that the real one is never touched.
TEST(UserFolders, ARelativeHomeGivesWayToTheAccountsHome) {
  if (std::system("unshare -rm true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace for a home of its own";
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  const std::string accountHome = account->pw_dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(10);
    auto write = [](const char* file, const std::string& text) {
      FILE* f = std::fopen(file, "w");
      return f != nullptr && std::fputs(text.c_str(), f) >= 0 && std::fclose(f) == 0;
    };
    if (!write("/proc/self/setgroups", "deny") || !write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      _exit(11);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(12);
    if (mount("tmpfs", accountHome.c_str(), "tmpfs", 0, "size=64k") != 0) _exit(13);
    setenv("HOME", "relative-home", 1);
    unsetenv("XDG_CONFIG_HOME");
    const std::string folder = platform::UserFolder(platform::UserFolderConfig);
    _exit(folder == accountHome + "/.config/nadir-blaze" && fs::is_directory(folder) && !fs::exists("relative-home") ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the relative HOME was taken; 10 and up: the namespace could not be made";
}

}  // namespace
