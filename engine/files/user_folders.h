// The player's own folder for saved data (scores, screenshots ...), kept
// apart from the data folder the game reads its assets from.
#pragma once
#include <string>

// "nadir-blaze" in the player's data folder, made when missing; empty when
// it cannot be made, and *reason then says why.
std::string SavedDataFolder(std::string* reason = nullptr);
// "nadir-blaze" in the player's state folder (logs, bug reports), made when
// missing; empty when it cannot be made.
std::string SavedStateFolder(std::string* reason = nullptr);
