// Bitmap decoding on the desktop through SDL_LoadBMP, which needs no display,
// from a file or from its bytes in memory.
#include <SDL.h>

#include <algorithm>
#include <climits>

#include "platform/shared/bitmap_decoder.h"

namespace platform {
namespace {

// Both decoders pass SDL's surface, or null on failure, to FromSurface, which fills either palette
// indices with their colour table or packed RGB bytes. IndexAt serves the first case, reading one
// pixel's index from rows that keep the leftmost pixel in a byte's highest bits.
int IndexAt(const SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  switch (surface->format->BitsPerPixel) {
    // At x = 10 this reads byte 1 and shifts by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2: return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default: return row[x];
  }
}

// What SDL read, into the bitmap; the surface is freed.
bool FromSurface(SDL_Surface* loaded, Bitmap* bitmap) {
  if (loaded == nullptr) return false;
  bitmap->width = loaded->w;
  bitmap->height = loaded->h;
  bool ok = true;
  if (SDL_Palette* table = loaded->format->palette; table != nullptr && loaded->format->BitsPerPixel <= 8) {
    // Entries are appended, so the bitmap must arrive with an empty table or the indices would
    // point at older colours.
    for (int i = 0; i < table->ncolors && i < 256; ++i)
      bitmap->colourTable.push_back(PaletteEntry{table->colors[i].r, table->colors[i].g, table->colors[i].b, 0});
    bitmap->indices.resize(static_cast<size_t>(loaded->w) * loaded->h);
    SDL_LockSurface(loaded);
    for (int y = 0; y < loaded->h; ++y)
      for (int x = 0; x < loaded->w; ++x)
        bitmap->indices[static_cast<size_t>(y) * loaded->w + x] = static_cast<std::uint8_t>(IndexAt(loaded, x, y));
    SDL_UnlockSurface(loaded);
  } else if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0); rgb != nullptr) {
    bitmap->rgb.resize(static_cast<size_t>(rgb->w) * rgb->h * 3);
    SDL_LockSurface(rgb);
    // Rows go one by one because pitch may include padding: 3 pixels fill 9 bytes, yet a row may
    // span 12.
    for (int y = 0; y < rgb->h; ++y)
      std::copy_n(static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch, rgb->w * 3,
                  bitmap->rgb.data() + static_cast<size_t>(y) * rgb->w * 3);
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
  } else {
    ok = false;
  }
  SDL_FreeSurface(loaded);
  return ok;
}

}  // namespace

bool DecodeBitmapFile(const char* fileName, Bitmap* bitmap) { return FromSurface(SDL_LoadBMP(fileName), bitmap); }

bool DecodeBitmapBytes(const std::uint8_t* data, std::size_t size, Bitmap* bitmap) {
  // SDL takes the size as an int, so a larger one would be mangled by the cast.
  if (size > static_cast<std::size_t>(INT_MAX)) return false;
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  // The 1 has SDL close source, even when loading fails.
  return source != nullptr && FromSurface(SDL_LoadBMP_RW(source, 1), bitmap);
}

}  // namespace platform
