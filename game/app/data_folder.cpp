// The data folder search.
#include "game/app/data_folder.h"

#include "platform/files.h"

namespace {

// The script alone marks a data folder: one holding STAGE1.SRT but no pictures or sounds still
// passes.
bool HoldsStageScript(const std::string& folder) {
  return platform::OrdinaryFile(folder + "/" + DefaultStageScript) == platform::FileOk;
}

}  // namespace

// Empty when the program's folder is unknown. Test for that before HoldsStageScript, which would
// turn "" into "/STAGE1.SRT" and look in the root folder.
std::string InstalledDataFolder() {
  const std::string program = platform::ProgramFolder();
  if (program.empty()) return "";
  // A program in /opt/nadir/bin gives /opt/nadir/share/games/nadir-blaze.
  return platform::AbsolutePath(program + "/../share/games/nadir-blaze");
}

bool FindDataFolder(const std::string& given, std::string* folder, std::string* message) {
  // A named folder is not checked for the script, so success here does not prove that STAGE1.SRT
  // exists.
  if (!given.empty()) {
    *folder = given;
    return true;
  }
  std::string here = platform::CurrentFolder();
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
  // *folder keeps the caller's value here; only *message is set.
  return false;
}
