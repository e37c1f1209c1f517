// The scratch folder (paths.h) as the desktop and the browser share it
// (scratch_folder.cpp): where it is made and what is kept of it, and the
// calls that differ, one set for the desktop's backends
// (platform/native/scratch_folder.cpp) and one for the browser's. Only the
// platform layer includes this header.
#pragma once
#include <string>

namespace platform::backend {

// The folder the scratch folder is made in.
std::string ScratchBase();
// Before the folder is made from the pattern under base: false, with the
// system's reason, when it cannot be.
bool PrepareScratchFolder(const std::string& base, const std::string& pattern, std::string* reason);
// The folder was made: from now on it is removed however the program ends.
void ScratchFolderMade(const std::string& folder);
// Whether the folder made is this process's own (a fork's child leaves it
// to the parent).
bool OwnScratchFolder();

}  // namespace platform::backend
