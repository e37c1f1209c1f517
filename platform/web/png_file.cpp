// Screenshots in the browser: the page makes the PNG (with its canvas) from
// the pixels through their palette, writes it where the game asked, in the
// program's file system, and hands it to the player as a download.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/files.h"

namespace platform {
namespace {

// The PNG's bytes, or 0 when none could be made; then copied by nadir_take_picture.
EM_ASYNC_JS(int, nadir_save_picture, (const std::uint32_t* rgba, int width, int height, const char* name), {
  const path = UTF8ToString(name);
  const bytes = await Module.page.savePicture(HEAPU8.slice(rgba, rgba + width * height * 4), width, height,
                                              path.substring(path.lastIndexOf('/') + 1));
  Module.page.lastPicture = bytes;
  return bytes ? bytes.length : 0;
});
EM_JS(void, nadir_take_picture, (std::uint8_t* out), {
  HEAPU8.set(Module.page.lastPicture, out);
  Module.page.lastPicture = null;
});

}  // namespace

bool WritePng8(const char* fileName, int width, int height, int pitch, const std::uint8_t* pixels,
               const PaletteEntry palette[256], std::string* reason) {
  if (fileName == nullptr || pixels == nullptr || palette == nullptr || width <= 0 || height <= 0) return false;
  std::vector<std::uint32_t> rgba(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const PaletteEntry& e = palette[pixels[static_cast<size_t>(y) * pitch + x]];
      rgba[static_cast<size_t>(y) * width + x] = 0xFF000000u | std::uint32_t{e.blue} << 16 | std::uint32_t{e.green} << 8 | e.red;
    }
  const int size = nadir_save_picture(rgba.data(), width, height, fileName);
  if (size <= 0) return false;
  std::vector<std::uint8_t> png(static_cast<size_t>(size));
  nadir_take_picture(png.data());
  return SaveNewFile(fileName, png.data(), png.size(), reason);
}

}  // namespace platform
