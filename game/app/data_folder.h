// Where the game's data folder is (its pictures, sounds, music and
// STAGE1.SRT): the folder named on the command line, taken as it is; else the
// current folder when it holds STAGE1.SRT; else the folder an install puts
// beside the program, ../share/games/nadir-blaze from the program's own
// folder (games/ or bin/), so an install tree works wherever it is put.
#pragma once
#include <string>

// The script every stage plays unless the command line names another.
constexpr const char* DefaultStageScript = "STAGE1.SRT";

// The installed data folder as seen from the running program.
std::string InstalledDataFolder();

// True with *folder set when the data folder is found. False when neither
// the current folder nor the installed one holds STAGE1.SRT; *message then
// lists where it looked.
bool FindDataFolder(const std::string& given, std::string* folder, std::string* message);
