// The player's saved-data folder, from the platform's folders.
#include "engine/files/user_folders.h"

#include "platform/paths.h"

std::string SavedDataFolder(std::string* reason) { return platform::UserDataFolder(reason); }

std::string SavedStateFolder(std::string* reason) { return platform::StateFolder(reason); }
