// The reader of the bitmap files the game draws with, on every backend:
// uncompressed pictures of 1, 4 or 8 bits a pixel with their colour table
// (so that a picture drawn in the game palette keeps its indices), and of
// 24 or 32 bits. Plain C++ on bytes in memory.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/bitmap.h"

namespace platform {

// False for anything else (compressed, truncated, not a bitmap).
bool ReadBmp(const std::uint8_t* data, std::size_t size, Bitmap* bitmap);

}  // namespace platform
