// The scratch folder in the browser: a folder of the program's file system,
// which lives in the page's memory and goes with it, so there is no signal
// or exit to clean up after. The desktop's code (platform/scratch_folder.cpp)
// reads folders through a system call the browser has no form of.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/paths.h"

namespace platform {

namespace {

constexpr const char* Base = "/tmp";
std::string folder;  // empty while there is none

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool MakeScratchFolder(std::string* where, std::string* reason) {
  if (!folder.empty() && IsFolder(folder)) return true;
  folder.clear();
  if (where) *where = Base;
  std::string made = std::string(Base) + "/nadir-blaze-XXXXXX";
  if (!MakeFolders(Base, reason)) return false;
  if (mkdtemp(made.data()) == nullptr) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  folder = made;
  return true;
}

const std::string& ScratchFolder() {
  MakeScratchFolder();
  return folder;
}

std::string ScratchPath(const std::string& name) {
  const std::string& made = ScratchFolder();
  if (!made.empty()) return made + "/" + name;
  return std::string(Base) + "/nadir-blaze-XXXXXX/" + name;  // never made, so writing there fails
}

std::string FindInScratchFolder(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || folder.empty()) return name;
  std::string inside = folder + "/" + name;
  return access(inside.c_str(), F_OK) == 0 ? inside : name;
}

void RemoveScratchFolder() {
  // The game keeps only files in it, no folders.
  if (folder.empty()) return;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        std::remove((folder + "/" + entry->d_name).c_str());
    closedir(dir);
  }
  rmdir(folder.c_str());
  folder.clear();
}

}  // namespace platform
