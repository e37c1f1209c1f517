// The folder maker every backend shares (paths.h).
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/paths.h"

namespace platform {
namespace {

// Makes a path's folders one level at a time from the left, then lets a last look at the whole
// path decide the answer.
bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool MakeFolders(const std::string& path, std::string* reason) {
  if (path.empty()) {
    if (reason) *reason = std::strerror(ENOENT);
    return false;
  }
  std::string::size_type at = 0;
  while (at != std::string::npos) {
    // Starting at at + 1 steps over a leading slash: "/a/b" gives "/a", then npos makes substr
    // take all of "/a/b".
    at = path.find('/', at + 1);
    std::string part = path.substr(0, at);
    if (part.empty() || IsFolder(part)) continue;
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      if (reason) *reason = part + ": " + std::strerror(errno);
      return false;
    }
  }
  if (IsFolder(path)) return true;
  if (reason) *reason = path + ": " + std::strerror(ENOTDIR);
  return false;
}

}  // namespace platform
