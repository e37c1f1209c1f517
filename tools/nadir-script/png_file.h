// Writing a picture as a PNG file, for the tool's plots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels, three bytes (red, green, blue) each, rows top
// first. Answers "" on success, otherwise what went wrong.
std::string WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
