// The desktop's player folders from the XDG base directories: an absolute
// one is taken, a relative one is ignored for the default under the home
// folder (it would name a folder inside whatever folder the game is in).
#include <gtest/gtest.h>

#include <unistd.h>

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
