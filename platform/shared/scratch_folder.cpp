// The private scratch folder every backend shares: made with mkdtemp when
// first needed, and the names of the files in it. How it is removed, and
// where it is made, is the desktop's or the browser's (scratch_folder.h).
#include "platform/shared/scratch_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/paths.h"

namespace platform {

namespace {

std::string folder;  // empty while there is none

}  // namespace

bool MakeScratchFolder(std::string* where, std::string* reason) {
  if (!folder.empty() && backend::OwnScratchFolder() && IsFolder(folder)) return true;
  folder.clear();
  std::string base = backend::ScratchBase();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (where) *where = base;
  std::string made = (base == "/" ? "" : base) + "/nadir-blaze-XXXXXX";
  if (!backend::PrepareScratchFolder(base, made, reason)) return false;
  if (mkdtemp(made.data()) == nullptr) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  folder = made;
  backend::ScratchFolderMade(folder);
  return true;
}

const std::string& ScratchFolder() {
  MakeScratchFolder();
  return folder;
}

std::string ScratchPath(const std::string& name) {
  const std::string& made = ScratchFolder();
  if (!made.empty()) return made + "/" + name;
  // Under a folder that mkdtemp never makes, so writing there fails.
  return backend::ScratchBase() + "/nadir-blaze-XXXXXX/" + name;
}

std::string FindInScratchFolder(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || folder.empty()) return name;
  std::string inside = folder + "/" + name;
  return access(inside.c_str(), F_OK) == 0 ? inside : name;
}


}  // namespace platform
