// The scratch folder in the browser: a folder of the program's file system,
// which lives in the page's memory and goes with it, so there is no signal
// or exit to clean up after. The desktop's removal
// (platform/native/scratch_folder.cpp) reads folders through a system call
// the browser has no form of.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/paths.h"
#include "platform/shared/scratch_folder.h"

namespace platform::backend {

std::string ScratchBase() { return "/tmp"; }

bool PrepareScratchFolder(const std::string& base, const std::string&, std::string* reason) {
  return MakeFolders(base, reason);
}

void ScratchFolderMade(const std::string&) {}

bool OwnScratchFolder() { return true; }

}  // namespace platform::backend
