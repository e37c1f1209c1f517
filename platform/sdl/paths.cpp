// The player's folders on the desktop: the XDG base directories from the
// environment, with the defaults under the home folder.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"

namespace platform {

namespace {

// The home folder: $HOME when it names an absolute path (a relative one
// would name a folder inside the data folder the game works in), else the
// account's.
std::string Home() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

std::string UserFolder(UserFolderKind kind, std::string* reason) {
  const char* variable = "XDG_STATE_HOME";
  const char* fallback = ".local/state";
  if (kind == UserFolderConfig) {
    variable = "XDG_CONFIG_HOME";
    fallback = ".config";
  } else if (kind == UserFolderData) {
    variable = "XDG_DATA_HOME";
    fallback = ".local/share";
  }
  std::string base;
  const char* value = std::getenv(variable);
  // The base directories name absolute paths; a relative one is ignored.
  if (value != nullptr && value[0] == '/') {
    base = value;
  } else {
    std::string home = Home();
    if (home.empty()) {
      if (reason) *reason = std::string("no home folder, and ") + variable + " is not set";
      return "";
    }
    base = home + "/" + fallback;
  }
  std::string path = base + "/nadir-blaze";
  return MakeFolders(path, reason) ? path : "";
}

}  // namespace platform
