// Shared pieces of the graphics tests: a headless 640 x 480 x 8 display,
// and a writer of small bitmap files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "platform/headless/control.h"
#include "platform/window.h"

namespace graphics_test {

// The static is filled on the first call, so the class is registered once and later calls share
// one window. The handler answers 0 to any message.
inline platform::WindowHandle TestWindow() {
  static platform::WindowHandle window = [] {
    platform::RegisterWindowClass("Nadir Blaze", [](platform::WindowHandle, const platform::Message&) { return 0; });
    return platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
  }();
  return window;
}

// A bitmap file: bits 1, 4 or 8 with a colour table (reserved byte = flags)
// and one index a pixel, or 24 with red, green, blue a pixel; rows top first.
struct BmpLayout {
  int width = 1;
  int height = 1;
  int bits = 8;
  std::vector<PaletteEntry> table;
  std::vector<std::uint8_t> pixels;
  // Only the number written to the header. BmpBytes still writes 40 header bytes and reckons the
  // pixel offset from 40, whatever is set here.
  std::uint32_t infoSize = 40;
  std::uint32_t coloursUsed = 0;
};

// Lowest byte first, the order bitmap files use: 0x01020304 is written as 04 03 02 01.
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline std::vector<std::uint8_t> BmpBytes(const BmpLayout& layout) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 8 bits give (24 + 31) / 32 * 4 = 4, and
  // 2 pixels of 24 bits give 8.
  const int rowBytes = (layout.width * layout.bits + 31) / 32 * 4;
  const std::uint32_t tableBytes = static_cast<std::uint32_t>(layout.table.size() * 4);
  // A full table of 256 entries puts the pixels at 14 + 40 + 1024 = 1078.
  const std::uint32_t offBits = 14 + 40 + tableBytes;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + rowBytes * layout.height);
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, layout.infoSize);
  Put32(out, static_cast<std::uint32_t>(layout.width));
  Put32(out, static_cast<std::uint32_t>(layout.height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(layout.bits));
  Put32(out, 0);
  Put32(out, rowBytes * layout.height);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, layout.coloursUsed);
  Put32(out, 0);
  for (const PaletteEntry& e : layout.table) {
    out.push_back(e.blue);
    out.push_back(e.green);
    out.push_back(e.red);
    out.push_back(e.flags);
  }
  // A positive height in the header means bottom row first, so the rows given top first are
  // written backwards.
  for (int y = layout.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int x = 0; x < layout.width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * layout.width + x;
      if (layout.bits == 24) {
        row[3 * x + 0] = layout.pixels[3 * p + 2];
        row[3 * x + 1] = layout.pixels[3 * p + 1];
        row[3 * x + 2] = layout.pixels[3 * p + 0];
      } else {
        const int v = layout.pixels[p];
        const int bit = x * layout.bits;
        // Packs pixels from the high bits down. With 4 bits, pixel 0 is shifted by 4 and pixel 1
        // by 0, both into byte 0. The OR relies on the row starting as zeros, and an index too big
        // for its bits would spill into its neighbour.
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - layout.bits - bit % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Returns void because ASSERT_NE needs it. Binary mode keeps newline bytes in the pixels from
// being translated.
inline void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::vector<PaletteEntry> DefaultTable() {
  std::vector<PaletteEntry> table(256);
  for (int i = 0; i < 256; ++i) table[i] = DefaultPaletteEntry(i);
  return table;
}

// An 8-bit picture whose colour table is the default palette, so its
// indices survive the load on a display with that palette.
inline void WritePicture(const std::string& name, int width, int height,
                         const std::vector<std::uint8_t>& pixels) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.table = DefaultTable();
  layout.pixels = pixels;
  WriteFile(name, BmpBytes(layout));
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes before the display is built, so each test starts from a fresh platform. The logs
    // are cleared last, which leaves a test with just the entries it causes itself.
    platform::headless::Reset();
    display = std::make_unique<Display>(TestWindow(), 640, 480, 8);
    ASSERT_TRUE(display->primary->surface);
    ASSERT_TRUE(display->backBuffer->surface);
    platform::headless::ClearLogs();
  }
  void TearDown() override { display.reset(); }

  // A sprite of the given size whose pixels are the given indices.
  std::unique_ptr<Sprite> MakeSprite(int width, int height, const std::vector<std::uint8_t>& pixels) {
    auto sprite = std::make_unique<Sprite>(display.get(), width, height);
    // An EXPECT, since ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(sprite->Lock(), platform::ResultOk);
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) sprite->WritePixel(i, j, pixels[j * width + i]);
    sprite->Unlock();
    return sprite;
  }

  // Pixels of a sprite, read through a lock.
  static std::vector<std::uint8_t> PixelsOf(Sprite& sprite) {
    std::vector<std::uint8_t> out;
    // A failed lock gives an empty list, which a comparison with the expected pixels then shows.
    if (sprite.Lock() != platform::ResultOk) return out;
    for (int j = 0; j < sprite.desc.height; ++j)
      for (int i = 0; i < sprite.desc.width; ++i) out.push_back(static_cast<std::uint8_t>(sprite.ReadPixel(i, j)));
    sprite.Unlock();
    return out;
  }

  // Takes a lock for each pixel; PixelsOf reads a whole surface under one.
  std::uint8_t BackPixel(int x, int y) {
    display->backBuffer->Lock();
    const auto v = static_cast<std::uint8_t>(display->backBuffer->ReadPixel(x, y));
    display->backBuffer->Unlock();
    return v;
  }

  std::unique_ptr<Display> display;
};

}  // namespace graphics_test
