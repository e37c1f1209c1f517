// Bitmap and palette loading. Pixels come from the platform's bitmap
// decoder; the palette reader below reads the colour table itself, so the
// display palette is exactly what the picture file says.
#include "engine/graphics/bitmap_loader.h"

#include <cstring>
#include <string>

#include "engine/files/packed_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "engine/graphics/error_report.h"

namespace {

// The three sizes add up to 14 + 40 + 1024 = 1078 bytes, the most ReadPaletteFile reads of a
// picture.
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int ColourTableMax = 256 * 4;

// The top byte is widened to unsigned before its shift, since 128 or more shifted by 24 would not
// fit an int; the lower three bytes fit as they are.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

SurfacePtr BitmapSurface(platform::VideoDevice* directDraw, const platform::Bitmap& bitmap) {
  platform::Surface* made = nullptr;
  if (platform::CreateOffscreenSurface(directDraw, bitmap.width, bitmap.height, &made) !=
      platform::ResultOk) {
    return nullptr;
  }
  SurfacePtr surface(made);
  // A width and height of 0 make CopyBitmap use the bitmap's own size, which is the size the
  // surface was just made with.
  CopyBitmap(surface.get(), &bitmap, 0, 0, 0, 0);
  return surface;
}

// Splits the index into three bits of red, three of green and two of blue, each stretched to
// 0-255. Index 182 (binary 10110110) has red 5, green 5 and blue 2, giving 182, 182 and 170.
PaletteEntry DefaultPaletteEntry(int index) {
  PaletteEntry entry;
  entry.red = static_cast<std::uint8_t>(((index >> 5) & 7) * 255 / 7);
  entry.green = static_cast<std::uint8_t>(((index >> 2) & 7) * 255 / 7);
  entry.blue = static_cast<std::uint8_t>((index & 3) * 255 / 3);
  entry.flags = 0;
  return entry;
}

SurfacePtr LoadBitmapSurface(platform::VideoDevice* directDraw, const char* fileName,
                             std::int32_t* width, std::int32_t* height) {
  if (directDraw == nullptr || fileName == nullptr) return nullptr;
  auto bitmap = platform::LoadBitmapFile(fileName);
  if (!bitmap) return nullptr;
  SurfacePtr surface = BitmapSurface(directDraw, *bitmap);
  // The sizes are written only once there is a surface, so after a null return the caller's
  // variables are unchanged. Either pointer may be null.
  if (surface) {
    if (width) *width = bitmap->width;
    if (height) *height = bitmap->height;
  }
  return surface;
}

SurfacePtr LoadBitmapSurfaceSized(platform::VideoDevice* directDraw, const char* fileName,
                                  std::int32_t width, std::int32_t height) {
  if (directDraw == nullptr || fileName == nullptr || width < 0 || height < 0) return nullptr;
  auto bitmap = platform::LoadBitmapFile(fileName, width, height);
  if (!bitmap) return nullptr;
  return BitmapSurface(directDraw, *bitmap);
}

platform::Result ReloadBitmap(platform::Surface* surface, const char* fileName) {
  auto bitmap = fileName ? platform::LoadBitmapFile(fileName) : nullptr;
  if (!bitmap) {
    DebugReport("handle is null\n");
    return platform::ResultFail;
  }
  const platform::Result result = CopyBitmap(surface, bitmap.get(), 0, 0, 0, 0);
  if (result != platform::ResultOk) DebugReport("ddcopybitmap failed\n");
  return result;
}

platform::Result CopyBitmap(platform::Surface* surface, const platform::Bitmap* bitmap,
                            std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  if (surface == nullptr || bitmap == nullptr) return platform::ResultFail;
  platform::Restore(surface);
  // Each zero is replaced separately: a 100 by 80 bitmap with width 0 and height 50 is drawn 100
  // by 50.
  if (width == 0) width = bitmap->width;
  if (height == 0) height = bitmap->height;
  platform::DrawContext* context = nullptr;
  platform::Result result = platform::GetDrawContext(surface, &context);
  if (result == platform::ResultOk) {
    result = platform::StretchBitmap(context, bitmap, x, y, width, height);
    platform::ReleaseDrawContext(surface, context);
  }
  return result;
}

int PaletteEntriesIn(const char* fileName) {
  PaletteEntry entries[256];
  return ReadPaletteFile(fileName, entries);
}

int ReadPaletteFile(const char* fileName, PaletteEntry entries[256]) {
  for (int i = 0; i < 256; ++i) entries[i] = DefaultPaletteEntry(i);
  if (fileName == nullptr) return 0;
  std::vector<std::uint8_t> head;
  if (platform::ReadFileHead(fileName, FileHeaderSize + InfoHeaderSize + ColourTableMax, &head, nullptr) !=
      platform::FileOk) {
    return 0;
  }
  const std::uint8_t* data = head.data();
  const std::size_t got = head.size();
  if (got < FileHeaderSize + InfoHeaderSize) return 0;

  const std::uint8_t* info = data + FileHeaderSize;
  const std::uint32_t size = ReadU32(info);
  const std::uint16_t bitCount = ReadU16(info + 14);
  const std::uint32_t coloursUsed = ReadU32(info + 32);
  std::uint32_t count = 0;
  if (size == InfoHeaderSize && bitCount <= 8) {
    count = coloursUsed != 0 ? coloursUsed : (1u << bitCount);
  }
  if (count > 256) count = 256;
  // Only entries the file holds whole are taken.
  const std::uint32_t held = static_cast<std::uint32_t>((got - FileHeaderSize - InfoHeaderSize) / 4);
  if (count > held) count = held;

  const std::uint8_t* table = info + InfoHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* quad = table + 4 * i;
    entries[i].blue = quad[0];
    entries[i].green = quad[1];
    entries[i].red = quad[2];
    entries[i].flags = quad[3];
  }
  return static_cast<int>(count);
}

PalettePtr LoadPaletteFile(platform::VideoDevice* directDraw, const char* fileName) {
  PaletteEntry entries[256];
  // The count is not needed: an unreadable file still leaves the default colours, so null is
  // returned only when the palette cannot be created.
  ReadPaletteFile(fileName, entries);
  platform::Palette* made = nullptr;
  if (platform::CreatePalette(directDraw, entries, &made) != platform::ResultOk) return nullptr;
  return PalettePtr(made);
}

// Finds the pixel value the surface gives a colour by writing the colour to pixel (0, 0), reading
// the raw byte back and then restoring the pixel. With ColourInvalid nothing is written, and the
// value already at (0, 0) is returned.
std::uint32_t MatchColour(platform::Surface* surface, std::uint32_t rgb) {
  if (surface == nullptr) return ColourInvalid;
  std::uint32_t result = ColourInvalid;
  platform::Colour saved = ColourInvalid;
  platform::DrawContext* context = nullptr;
  bool wrote = false;
  if (rgb != ColourInvalid && platform::GetDrawContext(surface, &context) == platform::ResultOk) {
    saved = platform::GetPixelColour(context, 0, 0);
    platform::SetPixelColour(context, 0, 0, rgb);
    // Given back before the lock below, so the context is not held while the pixels are read
    // directly.
    platform::ReleaseDrawContext(surface, context);
    wrote = true;
  }
  platform::LockInfo info;
  platform::Result locked;
  do {
    locked = platform::Lock(surface, &info);
  } while (locked == platform::ResultWasStillDrawing);
  if (locked == platform::ResultOk) {
    // One byte a pixel in the 8-bit mode: the value is pixel (0, 0).
    if (info.pixels != nullptr && info.width > 0 && info.height > 0) result = info.pixels[0];
    platform::Unlock(surface);
  }
  // Only a pixel that was overwritten is put back; without the write, saved holds no real colour.
  if (wrote && platform::GetDrawContext(surface, &context) == platform::ResultOk) {
    platform::SetPixelColour(context, 0, 0, saved);
    platform::ReleaseDrawContext(surface, context);
  }
  return result;
}

platform::Result SetColourKeyRGB(platform::Surface* surface, std::uint32_t rgb) {
  if (surface == nullptr) return platform::ResultFail;
  const std::uint32_t key = MatchColour(surface, rgb);
  // A matched key is one byte, 0 to 255, so -1 cannot be mistaken for one.
  return platform::SetColourKey(surface, key == ColourInvalid ? -1 : static_cast<int>(key));
}

std::unique_ptr<platform::Bitmap> LoadPackedPicture(const char* fileName) {
  if (fileName == nullptr) return nullptr;
  // A file of its own in the scratch folder, so that the game's "temp.$$$"
  // is left alone.
  const std::string scratch = platform::ScratchPath("picture.$$$");
  std::unique_ptr<platform::Bitmap> bitmap;
  if (ExpandPackedFile(fileName, scratch.c_str()) == 0) bitmap = platform::LoadBitmapFile(scratch.c_str());
  platform::RemoveFile(scratch);
  return bitmap;
}

bool ReadPackedPictureHead(const char* fileName, PictureHead* head, std::string* reason) {
  *head = PictureHead();
  if (fileName == nullptr) return false;
  // 54 header bytes take at most this many packed ones (a flag byte for
  // every eight literals), with room for the length field.
  constexpr std::size_t HeadBytes = 54, PackedHeadBytes = 4 + HeadBytes * 9 / 8 + 8;
  std::vector<std::uint8_t> packed, bitmapHead;
  std::uint64_t size = 0;
  std::string why;
  if (platform::ReadFileHead(fileName, PackedHeadBytes, &packed, &size, &why) != platform::FileOk) {
    if (reason) *reason = why;
    return false;
  }
  const std::uint32_t length = PackedLength(packed.data(), packed.size());
  // A length the file's bytes cannot expand to is refused by the expander
  // before it asks for memory.
  if (length <= size * 9 + 18) head->expandedBytes = length;
  if (!ExpandPackedHead(packed.data(), packed.size(), HeadBytes, bitmapHead) ||
      !platform::BitmapHeadSound(bitmapHead.data(), bitmapHead.size(), length, &head->width, &head->height)) {
    if (reason) *reason = "no picture whose file holds the pixels it declares";
    return false;
  }
  return true;
}
