// The player's folders in the browser: the XDG base directories under the
// home folder of the program's file system, which lives in the page's
// memory (HOME is /home/web_user there). They last as long as the page.
#include <cstdlib>

#include "platform/paths.h"

namespace platform {

std::string UserFolder(UserFolderKind kind, std::string* reason) {
  const char* home = std::getenv("HOME");
  std::string base = home != nullptr && home[0] == '/' ? home : "/home/web_user";
  base += kind == UserFolderConfig ? "/.config" : kind == UserFolderData ? "/.local/share" : "/.local/state";
  const std::string path = base + "/nadir-blaze";
  return MakeFolders(path, reason) ? path : "";
}

}  // namespace platform
