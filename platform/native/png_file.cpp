// PNG pictures on the desktop through SDL2_image, made in memory: the
// game's screenshots (8-bit with their palette, as the player saw them,
// written whole) and the tools' pictures (24-bit). The library (with the decoders of every
// format it reads) is loaded at the first picture written, not with the
// program, whose start it would only slow; it stays loaded.
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/files.h"

namespace platform {
namespace {

decltype(&::IMG_SavePNG_RW) SavePng() {
  static std::once_flag loading;
  static decltype(&::IMG_SavePNG_RW) save = nullptr;
  std::call_once(loading, [] {
    if (void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL))
      save = reinterpret_cast<decltype(&::IMG_SavePNG_RW)>(dlsym(library, "IMG_SavePNG_RW"));
  });
  return save;
}

std::vector<std::uint8_t>& BytesOf(SDL_RWops* rw) {
  return *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, int pitch, const std::uint8_t* pixels,
                                    const PaletteEntry palette[256], std::string* reason) {
  const auto save = SavePng();
  if (save == nullptr) {
    if (reason) *reason = "the PNG library (SDL2_image) cannot be loaded";
    return {};
  }
  const int rowBytes = palette != nullptr ? width : width * 3;
  if (pixels == nullptr || width <= 0 || height <= 0 || pitch < rowBytes) {
    if (reason) *reason = "no picture to write";
    return {};
  }
  SDL_Surface* surface = palette != nullptr
                             ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8)
                             : SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) {
    if (reason) *reason = "the picture cannot be made";
    return {};
  }
  if (palette != nullptr) {
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i)
      colours[i] = SDL_Color{palette[i].red, palette[i].green, palette[i].blue, 255};
    SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
  }
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                pixels + static_cast<size_t>(y) * pitch, static_cast<size_t>(rowBytes));
  std::vector<std::uint8_t> png;
  SDL_RWops* out = SDL_AllocRW();
  bool made = false;
  if (out != nullptr) {
    out->hidden.unknown.data1 = &png;
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
      const auto* from = static_cast<const std::uint8_t*>(data);
      BytesOf(rw).insert(BytesOf(rw).end(), from, from + size * count);
      return count;
    };
    // Written front to back: a seek only asks where the end is.
    out->size = [](SDL_RWops* rw) -> Sint64 { return static_cast<Sint64>(BytesOf(rw).size()); };
    out->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 { return static_cast<Sint64>(BytesOf(rw).size()); };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->close = [](SDL_RWops* rw) -> int {
      SDL_FreeRW(rw);
      return 0;
    };
    made = save(surface, out, 1) == 0;  // closes out
  }
  SDL_FreeSurface(surface);
  if (!made || png.empty()) {
    if (reason) *reason = "the picture cannot be made";
    return {};
  }
  return png;
}

bool WritePng8(const char* fileName, int width, int height, int pitch, const std::uint8_t* pixels,
               const PaletteEntry palette[256], std::string* reason) {
  if (fileName == nullptr || palette == nullptr) return false;
  // Made in memory and written whole, so that a full disk leaves no cut
  // picture behind and is told.
  const std::vector<std::uint8_t> png = EncodePng(width, height, pitch, pixels, palette, reason);
  if (png.empty()) return false;
  return SaveNewFile(fileName, png.data(), png.size(), reason);
}

}  // namespace platform
