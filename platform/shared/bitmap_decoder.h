// The decoding part of reading a bitmap file: the pixels and colour table
// of a file whose headers LoadBitmapFile has already found sound (a sane
// size, every row in the file), by the reader of bmp_reader.h. Only the
// platform layer includes it.
#pragma once
#include "platform/bitmap.h"

namespace platform {

// Fills width, height and either indices with the colour table (8 bits a
// pixel or less) or rgb; false when the file cannot be decoded.
bool DecodeBitmapFile(const char* fileName, Bitmap* bitmap);
// The same for the file's bytes in memory.
bool DecodeBitmapBytes(const std::uint8_t* data, std::size_t size, Bitmap* bitmap);

}  // namespace platform
