// Picture files: the bitmap decoder at its own size and scaled, the palette
// mapping of what it decodes, and the palette reader.
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/bitmap_loader.h"
#include "fuzz_file.h"
#include "platform/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::MemoryFile file("bitmap");
  fuzz::StartRun();
  if (!file.Write(data, size)) return 0;
  const char* name = file.Path();
  PaletteEntry palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = DefaultPaletteEntry(i);
  if (auto bitmap = platform::LoadBitmapFile(name)) {
    const std::size_t pixels = static_cast<std::size_t>(bitmap->width) * bitmap->height;
    if (bitmap->width <= 0 || bitmap->height <= 0) std::abort();
    if (bitmap->indices.empty() ? bitmap->rgb.size() != pixels * 3 : bitmap->indices.size() != pixels)
      std::abort();
    if (MapToPalette(*bitmap, palette).size() != pixels) std::abort();
  }
  // Scaled to a small size picked by the input's last byte.
  const int side = size ? 1 + data[size - 1] % 40 : 1;
  if (auto scaled = platform::LoadBitmapFile(name, side, side + 1)) {
    if (scaled->width != side || scaled->height != side + 1) std::abort();
    MapToPalette(*scaled, palette);
  }
  ReadPaletteFile(name, palette);
  return 0;
}
