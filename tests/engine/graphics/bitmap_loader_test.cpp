// Bitmap and palette loading: the default palette, the palette reader on
// every kind of header, pictures onto surfaces, and colour matching.
#include "engine/graphics/bitmap_loader.h"

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

using platform::ResultOk;

// Writes small BMP files from BmpLayout descriptions, loads them and compares the palette entries
// or surface pixels that come out. DefaultPaletteEntry is checked against fixed colours first,
// because IsDefault then relies on it to recognise entries the file did not supply. Table and
// FromTable form the matching pair for entries that did come from the file. The palette reader's
// tests need no display, while the LoaderTest ones work on surfaces made through the display of
// DisplayTest.
TEST(DefaultPalette, IsThreeThreeTwo) {
  struct Case {
    int index, red, green, blue;
  } cases[] = {
      {0, 0, 0, 0}, {255, 255, 255, 255}, {224, 255, 0, 0}, {28, 0, 255, 0}, {3, 0, 0, 255}, {73, 72, 72, 85},
  };
  // The index holds three bits of red, three of green and two of blue. 73 is 010 010 01: red and
  // green are 2 x 255 / 7 = 72, rounded down, and blue is 1 x 255 / 3 = 85.
  for (const Case& c : cases) {
    const PaletteEntry e = DefaultPaletteEntry(c.index);
    EXPECT_EQ(e.red, c.red) << c.index;
    EXPECT_EQ(e.green, c.green) << c.index;
    EXPECT_EQ(e.blue, c.blue) << c.index;
    EXPECT_EQ(e.flags, 0) << c.index;
  }
}

// A table whose entry i is (i, 255 - i, i / 2) with flags i & 3.
std::vector<PaletteEntry> Table(int n) {
  // Each channel follows its own formula so that swapped channels or shifted entries show up:
  // entry 5 is (5, 250, 2) with flags 1. The values go into bytes, so n must not exceed 256.
  std::vector<PaletteEntry> t(n);
  for (int i = 0; i < n; ++i)
    t[i] = PaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>(i / 2), static_cast<std::uint8_t>(i & 3)};
  return t;
}

bool FromTable(const PaletteEntry& e, int i) {
  return e.red == i && e.green == 255 - i && e.blue == i / 2 && e.flags == (i & 3);
}
// Flags must be 0 here, whereas three of four table entries carry other flags.
bool IsDefault(const PaletteEntry& e, int i) {
  const PaletteEntry d = DefaultPaletteEntry(i);
  return e.red == d.red && e.green == d.green && e.blue == d.blue && e.flags == 0;
}

// Whatever the file lacks is filled from the default palette, so all 256 entries are defined on
// return. A 24-bit picture's table and a header of another size than 40 bytes are passed over
// entirely.
TEST(PaletteReader, TakesAsManyEntriesAsTheHeaderAndTheFileGive) {
  struct Case {
    const char* what;
    int bits;
    // Entries really written to the file, which may be more or fewer than coloursUsed claims.
    int tableSize;
    // 0 stands for the full table of the bit depth, such as 16 entries for 4 bits.
    std::uint32_t coloursUsed;
    std::uint32_t infoSize;
    std::size_t cutTo;  // 0: whole file
    int fromTable;      // entries 0 .. fromTable-1 from the file, the rest default
  } cases[] = {
      {"8-bit, all colours", 8, 256, 0, 40, 0, 256},
      {"8-bit, 10 used", 8, 256, 10, 40, 0, 10},
      {"4-bit", 4, 16, 0, 40, 0, 16},
      {"1-bit", 1, 2, 0, 40, 0, 2},
      {"24-bit", 24, 0, 0, 40, 0, 0},
      {"24-bit with a table", 24, 16, 16, 40, 0, 0},
      {"header not 40 bytes", 8, 256, 0, 108, 0, 0},
      {"more than 256 used", 8, 256, 300, 40, 0, 256},
      {"table cut inside entry 5", 8, 256, 0, 40, 54 + 5 * 4 + 2, 5},
      {"headers only", 8, 256, 0, 40, 54, 0},
      {"cut inside the header", 8, 256, 0, 40, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmpLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.bits = c.bits;
    layout.table = Table(c.tableSize);
    // The picture is 2 x 1: two pixels of three bytes at 24 bits, otherwise one index per pixel.
    layout.pixels.assign(c.bits == 24 ? 6 : 2, 0);
    layout.infoSize = c.infoSize;
    layout.coloursUsed = c.coloursUsed;
    auto bytes = BmpBytes(layout);
    // Cutting after the file is built leaves the header claiming the full table. At 54 + 5 x 4 + 2
    // = 76 bytes, entries 0 to 4 are whole and entry 5 has two of its four bytes, so entry 5 must
    // be the default one.
    if (c.cutTo) bytes.resize(c.cutTo);
    WriteFile("palette_reader.bmp", bytes);
    PaletteEntry entries[256];
    ReadPaletteFile("palette_reader.bmp", entries);
    for (int i = 0; i < 256; ++i) {
      if (i < c.fromTable) {
        ASSERT_TRUE(FromTable(entries[i], i)) << "entry " << i;
      } else {
        ASSERT_TRUE(IsDefault(entries[i], i)) << "entry " << i;
      }
    }
  }
  PaletteEntry entries[256];
  ReadPaletteFile("no such file.bmp", entries);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(IsDefault(entries[i], i));
  ReadPaletteFile(nullptr, entries);
  EXPECT_TRUE(IsDefault(entries[200], 200));
}

class LoaderTest : public DisplayTest {};

// Rows of three pixels are padded to four bytes in a BMP file, and the padding must not reach the
// surface's six pixels. The sized load stretches 3 x 2 to 6 x 4, so the corners keep the indices 0
// and 255.
TEST_F(LoaderTest, PictureKeepsItsIndicesAndSize) {
  const std::vector<std::uint8_t> pixels = {0, 1, 2, 224, 28, 255};
  WritePicture("loader_3x2.bmp", 3, 2, pixels);
  std::int32_t w = 0, h = 0;
  SurfacePtr surface = LoadBitmapSurface(display->directDraw.get(), "loader_3x2.bmp", &w, &h);
  ASSERT_TRUE(surface);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(surface->pixels, pixels);

  SurfacePtr sized = LoadBitmapSurfaceSized(display->directDraw.get(), "loader_3x2.bmp", 6, 4);
  ASSERT_TRUE(sized);
  EXPECT_EQ(sized->width, 6);
  EXPECT_EQ(sized->height, 4);
  EXPECT_EQ(sized->pixels[0], 0);
  EXPECT_EQ(sized->pixels[6 * 4 - 1], 255);
}

TEST_F(LoaderTest, BrokenPicturesGiveNoSurface) {
  WritePicture("loader_whole.bmp", 4, 4, std::vector<std::uint8_t>(16, 1));
  std::vector<std::uint8_t> bytes = BmpBytes([] {
    BmpLayout s;
    s.width = 4;
    s.height = 4;
    s.table = DefaultTable();
    s.pixels.assign(16, 1);
    return s;
  }());
  // Rows of four pixels have no padding, so the three bytes removed are real pixels while the
  // headers stay intact.
  bytes.resize(bytes.size() - 3);
  WriteFile("loader_truncated.bmp", bytes);

  BmpLayout huge;
  // The file holds all 8193 pixels it promises, so it is the width that gets it refused.
  huge.width = 8193;
  huge.height = 1;
  huge.table = DefaultTable();
  huge.pixels.assign(8193, 1);
  WriteFile("loader_huge.bmp", BmpBytes(huge));
  WriteFile("loader_text.bmp", {'h', 'e', 'l', 'l', 'o'});

  // A failed load must leave the caller's width alone, and -1 would reveal a write.
  std::int32_t w = -1, h = -1;
  for (const char* name : {"loader_truncated.bmp", "loader_huge.bmp", "loader_text.bmp", "loader_missing.bmp"}) {
    EXPECT_FALSE(LoadBitmapSurface(display->directDraw.get(), name, &w, &h)) << name;
    EXPECT_FALSE(LoadBitmapSurfaceSized(display->directDraw.get(), name, 8, 8)) << name;
  }
  EXPECT_EQ(w, -1);
  EXPECT_FALSE(LoadBitmapSurface(display->directDraw.get(), nullptr, &w, &h));

  // Reloading a surface from a broken file fails and says so on the debug output.
  SurfacePtr surface = LoadBitmapSurface(display->directDraw.get(), "loader_whole.bmp", &w, &h);
  ASSERT_TRUE(surface);
  // The failed loads above may have written to the debug output, and exactly one line is expected
  // from the reload.
  platform::headless::ClearLogs();
  EXPECT_EQ(ReloadBitmap(surface.get(), "loader_truncated.bmp"), platform::ResultFail);
  ASSERT_EQ(platform::headless::DebugLog().size(), 1u);
  EXPECT_EQ(platform::headless::DebugLog()[0], "handle is null\n");
  // The failed reload leaves the surface usable, so a whole file can still be loaded onto it.
  EXPECT_EQ(ReloadBitmap(surface.get(), "loader_whole.bmp"), ResultOk);
}

TEST_F(LoaderTest, CopyBitmapStretchesOntoTheWholeSurface) {
  platform::Bitmap bitmap;
  bitmap.width = 2;
  bitmap.height = 2;
  bitmap.indices = {1, 2, 3, 4};
  bitmap.colourTable = DefaultTable();
  Sprite target(display.get(), 4, 4);
  // A width and height of 0 stand for the bitmap's own size. Stretching 2 x 2 to 4 x 4 turns each
  // index into a block of 2 x 2 pixels.
  ASSERT_EQ(CopyBitmap(target.surface.get(), &bitmap, 0, 0, 0, 0), ResultOk);
  EXPECT_EQ(target.surface->pixels,
            (std::vector<std::uint8_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  // Part of the bitmap: its right column only.
  ASSERT_EQ(CopyBitmap(target.surface.get(), &bitmap, 1, 0, 1, 2), ResultOk);
  // The column starting at x 1, one wide and two high, holds 2 above 4, so the first pixel is 2
  // and the last one 4.
  EXPECT_EQ(target.surface->pixels[0], 2);
  EXPECT_EQ(target.surface->pixels[15], 4);
  EXPECT_EQ(CopyBitmap(nullptr, &bitmap, 0, 0, 0, 0), platform::ResultFail);
  EXPECT_EQ(CopyBitmap(target.surface.get(), nullptr, 0, 0, 0, 0), platform::ResultFail);
}

// The answers depend on the palette in force, so the default one is loaded first through a file
// that does not exist. Pure red is then 224, blue 3 and green 28.
TEST_F(LoaderTest, MatchColourFindsThePaletteIndexAndPutsPixelZeroBack) {
  ASSERT_EQ(display->LoadPalette("no palette file.bmp", 0), 1);  // the default palette
  Sprite sprite(display.get(), 2, 2);
  sprite.Fill(9);
  EXPECT_EQ(MatchColour(sprite.surface.get(), platform::Rgb(255, 0, 0)), 224u);
  EXPECT_EQ(MatchColour(sprite.surface.get(), platform::Rgb(0, 0, 255)), 3u);
  // Matching must leave no trace: pixel (0, 0) holds the 9 of the fill again.
  EXPECT_EQ(sprite.surface->pixels[0], 9);
  EXPECT_EQ(MatchColour(sprite.surface.get(), ColourInvalid), 9u);  // what pixel (0, 0) holds
  // ColourInvalid serves both ways: as an argument it asks for no match, and as a result it
  // reports that there was no surface.
  EXPECT_EQ(MatchColour(nullptr, 0), ColourInvalid);

  EXPECT_EQ(SetColourKeyRGB(sprite.surface.get(), platform::Rgb(0, 255, 0)), ResultOk);
  EXPECT_EQ(sprite.surface->colourKey, 28);
}

TEST_F(LoaderTest, PaletteFileBecomesAPaletteObject) {
  BmpLayout layout;
  layout.bits = 4;
  layout.table = Table(16);
  layout.pixels = {0};
  WriteFile("loader_palette.bmp", BmpBytes(layout));
  PalettePtr palette = LoadPaletteFile(display->directDraw.get(), "loader_palette.bmp");
  ASSERT_TRUE(palette);
  // A 4-bit file supplies entries 0 to 15, so 15 and 16 are the two sides of the border between
  // the file's colours and the default ones.
  EXPECT_TRUE(FromTable(palette->entries[15], 15));
  EXPECT_TRUE(IsDefault(palette->entries[16], 16));
}

}  // namespace
}  // namespace graphics_test
