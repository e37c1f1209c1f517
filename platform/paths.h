// Where the program keeps files of its own, so that it never writes into the
// data folder: a private scratch folder made for this process (every packed
// file is expanded there), and the player's own folders for settings, saved
// data and logs (the XDG base directories, each with "nadir-blaze" in it).
//
// The scratch folder is the same on every backend. The player's folders
// come from the environment on the SDL backend and from control.h on the
// headless one, so that tests and tools never touch a real home.
#pragma once
#include <string>

#include "platform/files.h"  // MakeFolders

namespace platform {

// --- the scratch folder --------------------------------------------------
// Made with mkdtemp as "nadir-blaze-XXXXXX" under $XDG_RUNTIME_DIR, else
// $TMPDIR, else /tmp, when it is first needed; the program makes it at
// start-up. It is removed with everything in it however the program ends: on
// return from main or exit(), and on SIGINT, SIGTERM and SIGHUP (the signal
// then ends the program as it would have).
//
// True when the folder exists. When it cannot be made, *where names the
// folder it was to be made in and *reason gives the system's reason.
bool MakeScratchFolder(std::string* where = nullptr, std::string* reason = nullptr);
// The folder, made when needed; empty when it cannot be made.
const std::string& ScratchFolder();
// A file of that name in the scratch folder. When the folder cannot be made
// the path lies in a folder that does not exist, so that nothing is written
// anywhere else.
std::string ScratchPath(const std::string& name);
// A bare file name (no folder in it) that the scratch folder holds, as its
// path there; any other name as it is. The sequencer opens "temp.$$$" so.
std::string FindInScratchFolder(const std::string& name);

// --- the player's folders -------------------------------------------------
enum UserFolderKind {
  UserFolderConfig,  // settings: $XDG_CONFIG_HOME, else ~/.config
  UserFolderData,    // saved data (scores ...): $XDG_DATA_HOME, else ~/.local/share
  UserFolderState,   // logs (debug.log ...): $XDG_STATE_HOME, else ~/.local/state
};
// "nadir-blaze" in the folder of that kind, made with its parents when
// missing. Empty when it cannot be made; *reason then says why.
std::string UserFolder(UserFolderKind kind, std::string* reason = nullptr);
inline std::string ConfigFolder(std::string* reason = nullptr) { return UserFolder(UserFolderConfig, reason); }
inline std::string UserDataFolder(std::string* reason = nullptr) { return UserFolder(UserFolderData, reason); }
inline std::string StateFolder(std::string* reason = nullptr) { return UserFolder(UserFolderState, reason); }

}  // namespace platform
