// Bitmap decoding: a BMP file (1, 4, 8, 24 or 32 bits) read into pixels and
// its colour table, and the rule that maps its colours to the display
// palette: a source index whose colour equals the display palette's entry
// at the same index keeps that index; any other colour becomes the nearest
// display entry (ties to the lowest index). The same on every backend.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/video.h"

namespace platform {

struct Bitmap {
  int width = 0;
  int height = 0;
  // For pictures of 8 bits or less: one colour-table index a pixel, rows top
  // first, and the colour table. For deeper pictures: indices is empty and
  // rgb holds red, green, blue per pixel.
  std::vector<std::uint8_t> indices;
  std::vector<PaletteEntry> colourTable;
  std::vector<std::uint8_t> rgb;
};

// Largest picture side accepted; larger or truncated files give null.
constexpr int MaxBitmapSide = 8192;

// Whether a bitmap file's first `got` bytes (54 are enough) declare a
// picture of sane size that the file's `size` bytes can hold: every row of
// plain pixels, or as many compressed pixels as the compressed bytes can
// give. The picture's size when it is. Nothing is asked of the memory for a
// file that fails.
bool BitmapHeadSound(const std::uint8_t* head, std::size_t got, std::int64_t size, int* width, int* height);
// Reads a bitmap file; null when it is missing, truncated, too large or not
// a bitmap. width and height, when not 0, scale the picture to that size.
std::unique_ptr<Bitmap> LoadBitmapFile(const char* fileName, int width = 0, int height = 0);
// The same for a bitmap file's bytes held in memory: the same checks, the
// same decoding, the same picture.
std::unique_ptr<Bitmap> LoadBitmapBytes(const std::uint8_t* data, std::size_t size, int width = 0, int height = 0);

// An 8-bit bitmap file (bottom-up rows, 256-entry colour table) of the
// pixels given rows top first, pitch bytes apart.
std::vector<std::uint8_t> EncodeBitmap8(int width, int height, int pitch, const std::uint8_t* pixels,
                                        const PaletteEntry palette[256]);

// The pixels (rows top first, pitch bytes apart) as a PNG file's bytes:
// 8-bit indices with their palette, or, when palette is null, three bytes
// (red, green, blue) a pixel. Empty, with the reason, when none can be made.
// The desktop backends' (the browser's page makes its own).
std::vector<std::uint8_t> EncodePng(int width, int height, int pitch, const std::uint8_t* pixels,
                                    const PaletteEntry palette[256], std::string* reason = nullptr);
// Writes the pixels (rows top first, pitch bytes apart) with their palette
// as an 8-bit PNG file, whole or not at all; false with the reason when it
// cannot be written (nothing is left of it then).
bool WritePng8(const char* fileName, int width, int height, int pitch, const std::uint8_t* pixels,
               const PaletteEntry palette[256], std::string* reason = nullptr);

// The display indices of the bitmap's pixels under the mapping rule.
std::vector<std::uint8_t> MapToPalette(const Bitmap& bitmap, const PaletteEntry palette[256]);
// For a bitmap of indices, the display index that rule gives each of them;
// false for a bitmap of colours.
bool PaletteMapOf(const Bitmap& bitmap, const PaletteEntry palette[256], std::uint8_t map[256]);

}  // namespace platform
