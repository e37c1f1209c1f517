// PNG files on the desktop through SDL2_image: an 8-bit picture with its
// palette, as the player saw it. The library (with the decoders of every
// format it reads) is loaded at the first picture written, not with the
// program, whose start it would only slow; it stays loaded.
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "platform/bitmap.h"

namespace platform {
namespace {

decltype(&::IMG_SavePNG) SavePng() {
  static std::once_flag loading;
  static decltype(&::IMG_SavePNG) save = nullptr;
  std::call_once(loading, [] {
    if (void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL))
      save = reinterpret_cast<decltype(&::IMG_SavePNG)>(dlsym(library, "IMG_SavePNG"));
  });
  return save;
}

}  // namespace

bool WritePng8(const char* fileName, int width, int height, int pitch, const std::uint8_t* pixels,
               const PaletteEntry palette[256]) {
  const auto save = SavePng();
  if (save == nullptr || fileName == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  if (surface == nullptr) return false;
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = SDL_Color{palette[i].red, palette[i].green, palette[i].blue, 255};
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                pixels + static_cast<size_t>(y) * pitch, static_cast<size_t>(width));
  const bool written = save(surface, fileName) == 0;
  SDL_FreeSurface(surface);
  return written;
}

}  // namespace platform
