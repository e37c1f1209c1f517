// Small bitmap files for the platform tests, written from a colour table
// and a few pixels so each case shows what it is about.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/video.h"

namespace fixture {

// Pixels are table indices for 1, 4 and 8 bits, 0xRRGGBB for 24 and 32.
inline std::vector<std::uint8_t> MakeBmp(int width, int height, int bits,
                                         const std::vector<platform::PaletteEntry>& table,
                                         const std::vector<std::uint32_t>& pixels) {
  const int rowBytes = (width * bits + 31) / 32 * 4;
  const std::uint32_t offBits = 54 + 4 * static_cast<std::uint32_t>(table.size());
  std::vector<std::uint8_t> out;
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((value >> (8 * i)) & 255);
  };
  out.push_back('B');
  out.push_back('M');
  put(offBits + rowBytes * height, 4);
  put(0, 4);
  put(offBits, 4);
  put(40, 4);
  put(width, 4);
  put(height, 4);
  put(1, 2);
  put(bits, 2);
  put(0, 4);
  put(rowBytes * height, 4);
  put(2835, 4);
  put(2835, 4);
  put(static_cast<std::uint32_t>(table.size()), 4);
  put(0, 4);
  for (const auto& e : table) {
    out.push_back(e.blue);
    out.push_back(e.green);
    out.push_back(e.red);
    out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[y * width + x];
      switch (bits) {
        case 1: row[x / 8] |= (p & 1) << (7 - x % 8); break;
        case 4: row[x / 2] |= (p & 15) << (x % 2 ? 0 : 4); break;
        case 8: row[x] = p & 255; break;
        default:
          for (int c = 0; c < 3; ++c) row[x * (bits / 8) + c] = (p >> (8 * c)) & 255;  // blue, green, red
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

inline std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = name;  // the test program works in a directory of its own
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

}  // namespace fixture
