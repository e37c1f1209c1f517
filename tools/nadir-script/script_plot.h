// The stage as one picture for its author: a timeline of every event across
// the whole stage, and below it a map of the playfield for each enemy
// definition with its path, its start and its fire pattern.
#pragma once
#include <string>

// Reads the script as the game does and writes the picture as a PNG file.
// 0 on success; 1 (with a message on the error stream) when the script
// cannot be read or the picture cannot be written.
int PlotScript(const std::string& scriptPath, const std::string& pngPath, const std::string& dataFolder);
