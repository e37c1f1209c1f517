// Bitmap decoding and the rule that maps a picture's colours to the display
// palette: an index whose colour equals the palette's entry at that index is
// kept, anything else goes to the nearest entry, ties to the lowest index.
#include <gtest/gtest.h>

#include "bmp_fixture.h"
#include "platform/bitmap.h"

namespace {

using platform::PaletteEntry;

// Entry i is (i, 255 - i, 7 * i), each cut to its low 8 bits: entry 40 is (40, 215, 24), as 280
// wraps to 24. Red alone tells the entries apart for counts up to 256, so a wrong index cannot
// hide behind a repeated colour.
std::vector<PaletteEntry> Ramp(int count) {
  std::vector<PaletteEntry> table(count);
  for (int i = 0; i < count; ++i)
    table[i] = PaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7), 0};
  return table;
}

// Three pixels a row leave padding at the end of the stored rows, at 24 bits 9 bytes of colour in
// 12, so a reader that forgets to skip it gets the second row wrong.
TEST(BitmapDecoding, ReadsEveryDepth) {
  const std::vector<PaletteEntry> two = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  const struct {
    const char* name;
    int bits;
    std::vector<PaletteEntry> table;
    std::vector<std::uint32_t> pixels;  // 3 x 2
  } cases[] = {
      {"1", 1, two, {1, 0, 1, 0, 1, 1}},
      {"4", 4, Ramp(16), {15, 0, 7, 3, 9, 12}},
      {"8", 8, Ramp(256), {200, 0, 7, 255, 9, 128}},
      {"24", 24, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0, 0xFFFFFF}},
      {"32", 32, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0, 0xFFFFFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = fixture::WriteFile(std::string("depth") + c.name + ".bmp",
                                                fixture::MakeBmp(3, 2, c.bits, c.table, c.pixels));
    auto bitmap = platform::LoadBitmapFile(path.c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 3);
    EXPECT_EQ(bitmap->height, 2);
    for (int i = 0; i < 6; ++i) {
      // Depths up to 8 bits come back as one index a pixel, deeper ones as three bytes a pixel,
      // red first: 6 and 18 values for 3 x 2. The size is asserted before the elements are read,
      // so a short result ends the test instead of reading past the vector.
      if (c.bits <= 8) {
        ASSERT_EQ(bitmap->indices.size(), 6u);
        EXPECT_EQ(bitmap->indices[i], c.pixels[i]) << "pixel " << i;
      } else {
        ASSERT_EQ(bitmap->rgb.size(), 18u);
        const std::uint32_t rgb = bitmap->rgb[i * 3] << 16 | bitmap->rgb[i * 3 + 1] << 8 | bitmap->rgb[i * 3 + 2];
        EXPECT_EQ(rgb, c.pixels[i]) << "pixel " << i;
      }
    }
    if (c.bits <= 8) {
      // The decoded table may be longer than the one in the file but not shorter. Entry 1 stands
      // for the rest; in the ramps it is (1, 254, 7), so red and green exchanged would show.
      ASSERT_GE(bitmap->colourTable.size(), c.table.size());
      EXPECT_EQ(bitmap->colourTable[1].red, c.table[1].red);
      EXPECT_EQ(bitmap->colourTable[1].green, c.table[1].green);
    }
  }
}

TEST(BitmapDecoding, ScalesToTheSizeAsked) {
  const std::string path = fixture::WriteFile("scale.bmp", fixture::MakeBmp(2, 1, 8, Ramp(4), {1, 2}));
  // Doubling both sides turns each source pixel into a 2 x 2 block: the row 1, 2 becomes 1, 1, 2,
  // 2, twice.
  auto bitmap = platform::LoadBitmapFile(path.c_str(), 4, 2);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->indices, (std::vector<std::uint8_t>{1, 1, 2, 2, 1, 1, 2, 2}));
}

TEST(BitmapDecoding, RefusesBadFiles) {
  std::vector<std::uint8_t> good = fixture::MakeBmp(4, 4, 8, Ramp(256), std::vector<std::uint32_t>(16, 5));
  // Rows are stored bottom first, so the three bytes cut off belong to the top row. Header and
  // colour table stay whole, and the refusal has to come from the missing pixels.
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<std::uint8_t> huge = fixture::MakeBmp(1, 1, 8, Ramp(2), {0});
  // Bytes 18 to 21 hold the width, low byte first: 0x20 * 256 + 1. The rest of the file still
  // describes a single pixel.
  huge[18] = 0x01, huge[19] = 0x20, huge[20] = 0, huge[21] = 0;  // 8193 wide
  std::vector<std::uint8_t> notBitmap = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0};
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"truncated", truncated}, {"huge", huge}, {"not a bitmap", notBitmap}, {"empty", {}}};
  for (const auto& c : cases) {
    // The cases share one file name, as opening for writing drops the former contents. The empty
    // case still makes a file, of no bytes, which is a different thing from the missing one below.
    const std::string path = fixture::WriteFile("bad.bmp", c.bytes);
    EXPECT_EQ(platform::LoadBitmapFile(path.c_str()), nullptr) << c.name;
  }
  EXPECT_EQ(platform::LoadBitmapFile((::testing::TempDir() + "missing.bmp").c_str()), nullptr);
  // This differs from the truncated file in the last three bytes alone, so it shows that they are
  // what the refusal hangs on.
  EXPECT_NE(platform::LoadBitmapFile(fixture::WriteFile("good.bmp", good).c_str()), nullptr);
}

// A file's bytes held in memory give the very picture the file gives, and
// are refused where the file is.
TEST(BitmapDecoding, BytesInMemoryReadAsTheirFile) {
  std::vector<std::uint8_t> truncated = fixture::MakeBmp(4, 4, 8, Ramp(256), std::vector<std::uint32_t>(16, 5));
  truncated.resize(truncated.size() - 3);
  std::vector<std::uint8_t> huge = fixture::MakeBmp(1, 1, 8, Ramp(2), {0});
  huge[18] = 0x01, huge[19] = 0x20, huge[20] = 0, huge[21] = 0;  // 8193 wide
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int width, height;  // asked for; 0 keeps the picture's
  } cases[] = {
      {"1 bit", fixture::MakeBmp(3, 2, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, {1, 0, 1, 0, 1, 1}), 0, 0},
      {"4 bits", fixture::MakeBmp(3, 2, 4, Ramp(16), {15, 0, 7, 3, 9, 12}), 0, 0},
      {"8 bits scaled", fixture::MakeBmp(2, 1, 8, Ramp(4), {1, 2}), 4, 2},
      {"24 bits", fixture::MakeBmp(3, 2, 24, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0, 0xFFFFFF}), 0, 0},
      {"truncated", truncated, 0, 0},
      {"huge", huge, 0, 0},
      {"not a bitmap", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {"empty", {}, 0, 0},
  };
  // Packs an entry into one number, red highest and flags lowest, so that two whole tables can be
  // compared with a single ==.
  auto entries = [](const platform::Bitmap& b) {
    std::vector<std::uint32_t> out;
    for (const PaletteEntry& e : b.colourTable) out.push_back(e.red << 24 | e.green << 16 | e.blue << 8 | e.flags);
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = fixture::WriteFile("memory.bmp", c.bytes);
    auto fromFile = platform::LoadBitmapFile(path.c_str(), c.width, c.height);
    auto fromBytes = platform::LoadBitmapBytes(c.bytes.data(), c.bytes.size(), c.width, c.height);
    // Says only that both ways agree on refusing; which files must load is settled by the tests
    // above. It also has to come before the two pointers are followed.
    ASSERT_EQ(fromFile == nullptr, fromBytes == nullptr);
    if (fromFile == nullptr) continue;
    EXPECT_EQ(fromBytes->width, fromFile->width);
    EXPECT_EQ(fromBytes->height, fromFile->height);
    EXPECT_EQ(fromBytes->indices, fromFile->indices);
    EXPECT_EQ(fromBytes->rgb, fromFile->rgb);
    EXPECT_EQ(entries(*fromBytes), entries(*fromFile));
  }
}

TEST(ColourMapping, PictureInTheDisplayPaletteKeepsItsIndices) {
  // The palette repeats a colour at 3 and 9 and again at 200: a nearest
  // search would send all three to 3.
  PaletteEntry palette[256];
  const std::vector<PaletteEntry> ramp = Ramp(256);
  std::copy(ramp.begin(), ramp.end(), palette);
  // Changed before the table is copied from the palette below, so both hold the repeated colour
  // and each index meets its own colour in the palette.
  palette[3] = palette[9] = palette[200] = PaletteEntry{10, 20, 30, 0};
  platform::Bitmap bitmap;
  bitmap.width = 6;
  bitmap.height = 1;
  bitmap.colourTable.assign(palette, palette + 256);
  bitmap.indices = {3, 9, 200, 0, 255, 77};
  EXPECT_EQ(platform::MapToPalette(bitmap, palette), bitmap.indices);
}

TEST(ColourMapping, OtherColoursGoToTheNearestEntry) {
  PaletteEntry palette[256] = {};  // all black but for these
  palette[10] = {200, 0, 0, 0};
  palette[20] = {0, 200, 0, 0};
  palette[30] = {0, 200, 0, 0};   // the same green again: 20 wins the tie
  palette[40] = {100, 100, 100, 0};
  platform::Bitmap bitmap;
  bitmap.width = 5;
  bitmap.height = 1;
  bitmap.colourTable = {
      {190, 5, 0, 0},     // near red
      {0, 200, 0, 0},     // green, at an index where the palette differs
      {98, 101, 99, 0},   // near grey
      {0, 0, 0, 0},       // black: index 3 keeps itself, the palette is black there
      {0, 0, 0, 0},       // black at index 4 too
  };
  bitmap.indices = {0, 1, 2, 3, 4};
  // Index 0 is 10 away in red and 5 in green from entry 10. Index 1 finds black at palette entry
  // 1, so it is searched for, and 20 comes before 30. Indices 3 and 4 stay although a search for
  // black would stop at 0.
  EXPECT_EQ(platform::MapToPalette(bitmap, palette), (std::vector<std::uint8_t>{10, 20, 40, 3, 4}));

  platform::Bitmap deep;
  deep.width = 3;
  deep.height = 1;
  // Colours without indices have no place of their own to keep, so black goes to the lowest black
  // entry, 0, where the indexed picture above kept 3 and 4.
  deep.rgb = {0, 190, 10, 0, 0, 0, 120, 90, 100};
  EXPECT_EQ(platform::MapToPalette(deep, palette), (std::vector<std::uint8_t>{20, 0, 40}));
}

}  // namespace
