// The bitmap reader of every backend against SDL's (SDL_LoadBMP, which the
// desktop read its pictures with before): every picture of the data folder
// and a small file of each depth read the same, pixel for pixel and colour
// for colour, and what SDL refuses it refuses too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/files/packed_file.h"
#include "platform/bitmap.h"
#include "platform/shared/bmp_reader.h"
#include "tests/platform/shared/bmp_fixture.h"

namespace {

using platform::Bitmap;
using platform::PaletteEntry;

// Stream buffer iterators take the bytes as they are, white space included. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rows are pitch bytes apart, which may be more than the pixels need. Packed depths hold the
// leftmost pixel in the highest bits: at 1 bit x = 3 is byte 0 shifted right by 4, at 4 bits x = 1
// is the low half of byte 0.
int IndexAt(const SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  switch (surface->format->BitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default: return row[x];
  }
}

// The file as SDL reads it; null when SDL refuses it (or an index names no
// colour of its table, which LoadBitmapFile refuses).
std::unique_ptr<Bitmap> ReadWithSdl(const std::string& path) {
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (loaded == nullptr) return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->width = loaded->w;
  bitmap->height = loaded->h;
  // Pictures with a table keep their indices, and the others are converted to three bytes a pixel,
  // red first, the layout the rgb comparison expects.
  if (SDL_Palette* table = loaded->format->palette; table != nullptr && loaded->format->BitsPerPixel <= 8) {
    for (int i = 0; i < table->ncolors && i < 256; ++i)
      bitmap->colourTable.push_back(PaletteEntry{table->colors[i].r, table->colors[i].g, table->colors[i].b, 0});
    for (int y = 0; y < loaded->h; ++y)
      for (int x = 0; x < loaded->w; ++x) bitmap->indices.push_back(static_cast<std::uint8_t>(IndexAt(loaded, x, y)));
  } else if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0); rgb != nullptr) {
    for (int y = 0; y < rgb->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
      // Copies width * 3 bytes and not the whole pitch, or the padding at the end of a row would
      // count as pixels.
      bitmap->rgb.insert(bitmap->rgb.end(), row, row + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
  }
  SDL_FreeSurface(loaded);
  // Runs after the surface is freed, as it needs the copies alone. With 16 colours an index of 200
  // makes the whole picture null; a picture in rgb has no indices and passes straight through.
  for (std::uint8_t index : bitmap->indices)
    if (index >= bitmap->colourTable.size()) return nullptr;
  return bitmap;
}

// Reads the file both ways and compares; LoadBitmapFile, which reads
// through our reader after its own checks, agrees.
void ExpectSameAsDesktop(const std::string& path) {
  SCOPED_TRACE(path);
  const std::vector<std::uint8_t> bytes = ReadAll(path);
  const std::unique_ptr<Bitmap> desktop = ReadWithSdl(path);
  Bitmap web;
  const bool read = platform::ReadBmp(bytes.data(), bytes.size(), &web);
  // Has to stop here on a difference, since desktop is followed below. When both refuse the file
  // there is nothing left to compare, and the function returns early.
  ASSERT_EQ(read, desktop != nullptr);
  EXPECT_EQ(platform::LoadBitmapFile(path.c_str()) != nullptr, read);
  if (!read) return;
  EXPECT_EQ(web.width, desktop->width);
  EXPECT_EQ(web.height, desktop->height);
  EXPECT_EQ(web.indices, desktop->indices);
  EXPECT_EQ(web.rgb, desktop->rgb);
  // The sizes must match before the loop indexes both tables with one counter. Flags are not
  // compared.
  ASSERT_EQ(web.colourTable.size(), desktop->colourTable.size());
  for (size_t i = 0; i < web.colourTable.size(); ++i) {
    EXPECT_EQ(web.colourTable[i].red, desktop->colourTable[i].red);
    EXPECT_EQ(web.colourTable[i].green, desktop->colourTable[i].green);
    EXPECT_EQ(web.colourTable[i].blue, desktop->colourTable[i].blue);
  }
}

// The pictures are stored packed, so each is expanded and written out as a plain bitmap, because
// SDL_LoadBMP is given a path. The extension is matched with its case, and subfolders are not
// entered.
TEST(BitmapReader, ReadsEveryPictureOfTheGameAsTheDesktopDoes) {
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(NADIR_DATA_DIR)) {
    if (entry.path().extension() != ".PIC") continue;
    const std::vector<std::uint8_t> packed = ReadAll(entry.path().string());
    std::vector<std::uint8_t> plain;
    ASSERT_TRUE(ExpandPackedBytes(packed.data(), packed.size(), plain)) << entry.path();
    // A fatal failure in the helper returns from the helper only, so the loop goes on and the
    // remaining pictures are still compared.
    ExpectSameAsDesktop(fixture::WriteFile(entry.path().filename().string() + ".bmp", plain));
    ++pictures;
  }
  // Without this a wrong or empty data folder would pass, the loop having compared nothing.
  EXPECT_GT(pictures, 10);
}

TEST(BitmapReader, ReadsEveryDepthAndRefusesWhatTheDesktopRefuses) {
  const std::vector<PaletteEntry> two = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::vector<PaletteEntry> sixteen, full;
  for (int i = 0; i < 16; ++i) sixteen.push_back({std::uint8_t(i * 16), std::uint8_t(255 - i * 16), 7, 0});
  for (int i = 0; i < 256; ++i) full.push_back({std::uint8_t(i), std::uint8_t(i / 2), std::uint8_t(255 - i), 0});
  const std::vector<std::uint32_t> indices = {0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0};
  const std::vector<std::uint32_t> fours = {0, 5, 15, 9, 3, 2, 1, 14, 7, 8, 11, 12};
  const std::vector<std::uint32_t> bytes = {0, 200, 17, 255, 3, 128, 64, 9, 1, 2, 254, 100};
  const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0,
                                              0x808080, 0xABCDEF, 0x010203, 0xFEDCBA, 0x00FFFF, 0xFF00FF};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
  };
  // The two files with the short table differ in their pixels alone: the first keeps its indices
  // below 16, the second uses 200 and others the table lacks. The odd width of 3 adds a padding
  // byte to each row at 8 bits.
  std::vector<Case> cases = {
      {"one.bmp", fixture::MakeBmp(4, 3, 1, two, indices)},
      {"four.bmp", fixture::MakeBmp(4, 3, 4, sixteen, fours)},
      {"eight.bmp", fixture::MakeBmp(4, 3, 8, full, bytes)},
      {"odd-width.bmp", fixture::MakeBmp(3, 4, 8, full, bytes)},
      {"short-table.bmp", fixture::MakeBmp(4, 3, 8, sixteen, fours)},
      {"index-beyond-table.bmp", fixture::MakeBmp(4, 3, 8, sixteen, bytes)},
      {"rgb24.bmp", fixture::MakeBmp(4, 3, 24, {}, colours)},
      {"rgb32.bmp", fixture::MakeBmp(3, 4, 32, {}, colours)},
      {"empty.bmp", {}},
      {"not-a-bitmap.bmp", {'P', 'K', 3, 4, 0, 0, 0, 0}},
  };
  // Rows top first (a negative height), and a file cut short.
  std::vector<std::uint8_t> topFirst = fixture::MakeBmp(4, 3, 8, full, bytes);
  // Bytes 22 to 25 hold the height, low byte first, and 0xFFFFFFFD is -3. The rows themselves are
  // not moved, so the picture reads upside down compared with eight.bmp, and both readers have to
  // see it so.
  topFirst[22] = 0xFD, topFirst[23] = topFirst[24] = topFirst[25] = 0xFF;
  cases.push_back({"top-first.bmp", topFirst});
  std::vector<std::uint8_t> cut = fixture::MakeBmp(4, 3, 8, full, bytes);
  // Takes three of the four bytes of the last stored row; the header still promises them.
  cut.resize(cut.size() - 3);
  cases.push_back({"cut.bmp", cut});
  for (const Case& c : cases) ExpectSameAsDesktop(fixture::WriteFile(c.name, c.file));
}

}  // namespace
