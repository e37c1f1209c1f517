// The file formats the builder writes: 8-bit bitmaps with the game palette
// as their colour table, PNG icons, 16-bit mono PCM WAV files with the plain 44-byte
// header, and the packed form every game asset is stored in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

constexpr int SampleRate = 22050;

std::vector<std::uint8_t> EncodeBmp(const Canvas& picture);
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);
// A PNG of 8-bit RGBA pixels, rows top first, its data in stored (unpacked)
// deflate blocks: icons are small, and this needs no compression library.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// 1 on success, 0 when the file cannot be written.
int WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
int WritePacked(const std::string& path, const std::vector<std::uint8_t>& bytes);
