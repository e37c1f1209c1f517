// Picture files onto surfaces: loads a bitmap file into a new off-screen
// surface of its own size (or of a given size), copies it again onto an
// existing surface after a loss, builds the display palette from a picture's
// colour table (a 3-3-2 palette where the file gives none), and finds the
// surface value of an RGB colour for a colour key.
//
// Also the owning handles of the platform's video objects, so that every
// owner releases them in its destructor.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/drawing.h"
#include "platform/results.h"
#include "platform/video.h"

struct SurfaceRelease {
  void operator()(platform::Surface* surface) const { platform::ReleaseSurface(surface); }
};
struct PaletteRelease {
  void operator()(platform::Palette* palette) const { platform::ReleasePalette(palette); }
};
struct VideoDeviceRelease {
  void operator()(platform::VideoDevice* device) const { platform::ReleaseVideoDevice(device); }
};

using SurfacePtr = std::unique_ptr<platform::Surface, SurfaceRelease>;
using PalettePtr = std::unique_ptr<platform::Palette, PaletteRelease>;
using VideoDevicePtr = std::unique_ptr<platform::VideoDevice, VideoDeviceRelease>;

using PaletteEntry = platform::PaletteEntry;

// Colour value that names no colour (0xFFFFFFFF).
constexpr std::uint32_t ColourInvalid = platform::ColourInvalid;

// Entry i of the default palette: three bits of red, three of green, two of
// blue (i = rrrgggbb), each scaled to 0..255.
PaletteEntry DefaultPaletteEntry(int index);

// A new off-screen surface holding the picture at its own size, or null.
// On success the picture's size goes to width and height.
SurfacePtr LoadBitmapSurface(platform::VideoDevice* directDraw, const char* fileName,
                             std::int32_t* width, std::int32_t* height);

// A new off-screen surface holding a picture already decoded, or null.
SurfacePtr BitmapSurface(platform::VideoDevice* directDraw, const platform::Bitmap& bitmap);

// A new off-screen surface of the given size with the picture scaled onto
// it (0 keeps the picture's own width or height), or null.
SurfacePtr LoadBitmapSurfaceSized(platform::VideoDevice* directDraw, const char* fileName,
                                  std::int32_t width, std::int32_t height);

// Copies the picture onto the whole surface again, stretched to fit.
// 0 on success, otherwise a failure code.
platform::Result ReloadBitmap(platform::Surface* surface, const char* fileName);

// Copies the part (x, y, width, height) of the bitmap onto the whole surface,
// stretched when the sizes differ; width or height 0 stand for the bitmap's.
// 0 on success, otherwise a failure code.
platform::Result CopyBitmap(platform::Surface* surface, const platform::Bitmap* bitmap,
                            std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height);

// A packed picture file expanded (into a file of its own in the scratch
// folder, not the game's "temp.$$$") and decoded; null when the file is missing, is
// no packed file or holds no bitmap.
std::unique_ptr<platform::Bitmap> LoadPackedPicture(const char* fileName);

// What a packed picture file declares, read from its first bytes without
// expanding the rest: its width and height and its expanded length. False,
// with the reason, when it is no packed bitmap whose expanded file can hold
// the pixels its headers declare (a picture that would only claim memory);
// the expanded length is still given when the file is packed.
struct PictureHead {
  int width = 0;
  int height = 0;
  std::uint32_t expandedBytes = 0;
};
bool ReadPackedPictureHead(const char* fileName, PictureHead* head, std::string* reason);

// Reads the 256 palette entries a picture file gives (its colour table, the
// default palette for the rest), without creating a palette object; answers
// how many entries the file gave.
int ReadPaletteFile(const char* fileName, PaletteEntry entries[256]);
// How many colour-table entries ReadPaletteFile takes from the file.
int PaletteEntriesIn(const char* fileName);

// A new palette from the picture's colour table; a missing or unsuitable
// file gives the default palette. Null only when no palette can be made.
PalettePtr LoadPaletteFile(platform::VideoDevice* directDraw, const char* fileName);

// The surface pixel value that the RGB colour becomes, or ColourInvalid.
// ColourInvalid as rgb reads the value pixel (0, 0) already holds.
std::uint32_t MatchColour(platform::Surface* surface, std::uint32_t rgb);

// Sets the surface's source colour key to the value of the RGB colour.
platform::Result SetColourKeyRGB(platform::Surface* surface, std::uint32_t rgb);
