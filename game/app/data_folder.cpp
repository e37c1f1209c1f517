// The data folder search.
#include "game/app/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace {

bool HoldsStageScript(const std::string& folder) {
  // stat follows links, so a linked script counts, but a folder of that name does not.
  struct stat info;
  return stat((folder + "/" + DefaultStageScript).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string CurrentFolder() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? cwd : ".";
}

}  // namespace

// Steps from the program's folder to the share folder beside it by text alone:
// /usr/games/nadir-blaze gives /usr/share/games/nadir-blaze. An empty result means the link could
// not be read.
std::string InstalledDataFolder() {
  char self[PATH_MAX];
  // readlink adds no terminator, so one byte of the buffer is kept back for it.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  self[length] = '\0';
  // The link names the program itself, its folders' links already followed.
  std::filesystem::path program(self);
  return (program.parent_path() / ".." / "share" / "games" / "nadir-blaze").lexically_normal().string();
}

bool FindDataFolder(const std::string& given, std::string* folder, std::string* message) {
  // A folder named by the user is not checked for the script, so a wrong one is not quietly
  // replaced by a folder found elsewhere.
  if (!given.empty()) {
    *folder = given;
    return true;
  }
  std::string here = CurrentFolder();
  if (HoldsStageScript(here)) {
    *folder = here;
    return true;
  }
  std::string installed = InstalledDataFolder();
  if (!installed.empty() && HoldsStageScript(installed)) {
    *folder = installed;
    return true;
  }
  *message = std::string("Cannot find the game's data (") + DefaultStageScript +
             " with its pictures, sounds and music). Looked in:\n  " + here + "\n  " +
             (installed.empty() ? "(the program's own folder is unknown)" : installed) +
             "\nStart the game in its data folder, or name the folder with --data DIR.";
  return false;
}
