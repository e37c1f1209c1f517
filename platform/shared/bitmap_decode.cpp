// Bitmap decoding on every backend: the whole file is read and handed to
// the reader of bmp_reader.h, as bytes already in memory are.
#include <cstdio>
#include <vector>

#include "platform/shared/bitmap_decoder.h"
#include "platform/shared/bmp_reader.h"

namespace platform {

bool DecodeBitmapFile(const char* fileName, Bitmap* bitmap) {
  std::FILE* file = std::fopen(fileName, "rb");
  if (file == nullptr) return false;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return ReadBmp(bytes.data(), bytes.size(), bitmap);
}

bool DecodeBitmapBytes(const std::uint8_t* data, std::size_t size, Bitmap* bitmap) {
  return ReadBmp(data, size, bitmap);
}

}  // namespace platform
