// Bitmap decoding: our own checks first, so that a huge or truncated file is
// refused before anything is allocated, then the backend's decoder
// (bitmap_decoder.h), the scaling, and the colour-mapping rule of bitmap.h.
#include "platform/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/files.h"
#include "platform/shared/bitmap_decoder.h"
#include "platform/shared/video_device.h"

namespace platform {
namespace {

std::uint32_t Read32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::size_t HeadBytes = 54;

}  // namespace

// A run of a compressed row is two bytes for at most 255 pixels, and a row
// ends with a two-byte code: so many pixels, and so many rows, a compressed
// picture of that many bytes can hold (the codes that skip pixels are not
// counted on: no picture needs them to be this large).
bool BitmapHeadSound(const std::uint8_t* head, std::size_t got, std::int64_t size, int* pixelWidth,
                     int* pixelHeight) {
  if (got < 26 || head[0] != 'B' || head[1] != 'M') return false;
  const std::uint32_t offBits = Read32(head + 10);
  const std::uint32_t infoSize = Read32(head + 14);
  std::int64_t width, height;
  int bits;
  std::uint32_t compression = 0;
  if (infoSize == 12) {
    width = Read16(head + 18);
    height = static_cast<std::int16_t>(Read16(head + 20));
    bits = Read16(head + 24);
  } else {
    if (infoSize < 40 || got < HeadBytes) return false;
    width = static_cast<std::int32_t>(Read32(head + 18));
    height = static_cast<std::int32_t>(Read32(head + 22));
    bits = Read16(head + 28);
    compression = Read32(head + 30);
  }
  height = std::llabs(height);
  if (width <= 0 || height <= 0 || width > MaxBitmapSide || height > MaxBitmapSide) return false;
  const std::int64_t data = size - static_cast<std::int64_t>(offBits);
  if (compression == 0 || compression == 3) {
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    if (static_cast<std::int64_t>(offBits) + rowBytes * height > size) return false;
  } else if (compression == 1 || compression == 2) {
    if (data < 2 * height || width * height > data * 128) return false;
  }
  if (pixelWidth) *pixelWidth = static_cast<int>(width);
  if (pixelHeight) *pixelHeight = static_cast<int>(height);
  return true;
}

namespace {

bool HeadersSound(const std::uint8_t* head, std::size_t got, std::int64_t size) {
  return BitmapHeadSound(head, got, size, nullptr, nullptr);
}

bool FileHeadersSound(const char* fileName) {
  std::vector<std::uint8_t> head;
  std::uint64_t size = 0;
  if (ReadFileHead(fileName, HeadBytes, &head, &size) != FileOk) return false;
  return HeadersSound(head.data(), head.size(), static_cast<std::int64_t>(size));
}

// Nearest-sample scaling of one-byte-a-pixel or three-byte-a-pixel rows.
std::vector<std::uint8_t> Scaled(const std::vector<std::uint8_t>& from, int width, int height, int bytes,
                                 int newWidth, int newHeight) {
  std::vector<std::uint8_t> to(static_cast<size_t>(newWidth) * newHeight * bytes);
  for (int y = 0; y < newHeight; ++y) {
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * height / newHeight);
    for (int x = 0; x < newWidth; ++x) {
      const int sx = static_cast<int>(static_cast<std::int64_t>(x) * width / newWidth);
      for (int b = 0; b < bytes; ++b)
        to[(static_cast<size_t>(y) * newWidth + x) * bytes + b] = from[(static_cast<size_t>(sy) * width + sx) * bytes + b];
    }
  }
  return to;
}

// The decoded picture scaled to the size asked for (0 keeps its own).
std::unique_ptr<Bitmap> ScaledTo(std::unique_ptr<Bitmap> bitmap, int width, int height) {
  const int newWidth = width ? width : bitmap->width;
  const int newHeight = height ? height : bitmap->height;
  if (newWidth != bitmap->width || newHeight != bitmap->height) {
    if (!bitmap->indices.empty())
      bitmap->indices = Scaled(bitmap->indices, bitmap->width, bitmap->height, 1, newWidth, newHeight);
    else
      bitmap->rgb = Scaled(bitmap->rgb, bitmap->width, bitmap->height, 3, newWidth, newHeight);
    bitmap->width = newWidth;
    bitmap->height = newHeight;
  }
  return bitmap;
}

}  // namespace

std::unique_ptr<Bitmap> LoadBitmapFile(const char* fileName, int width, int height) {
  if (fileName == nullptr || !FileHeadersSound(fileName)) return nullptr;
  if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide) return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  if (!DecodeBitmapFile(fileName, bitmap.get()) || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
  return ScaledTo(std::move(bitmap), width, height);
}

std::unique_ptr<Bitmap> LoadBitmapBytes(const std::uint8_t* data, std::size_t size, int width, int height) {
  if (data == nullptr || !HeadersSound(data, std::min(size, HeadBytes), static_cast<std::int64_t>(size))) return nullptr;
  if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide) return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  if (!DecodeBitmapBytes(data, size, bitmap.get()) || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
  return ScaledTo(std::move(bitmap), width, height);
}

bool PaletteMapOf(const Bitmap& bitmap, const PaletteEntry palette[256], std::uint8_t map[256]) {
  if (bitmap.indices.empty()) return false;
  // Kept where the colours agree at the same index, so a picture drawn in
  // the display palette keeps its indices even where the palette repeats a
  // colour.
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry c = i < static_cast<int>(bitmap.colourTable.size()) ? bitmap.colourTable[i] : PaletteEntry{};
    const PaletteEntry& p = palette[i];
    map[i] = (c.red == p.red && c.green == p.green && c.blue == p.blue)
                 ? static_cast<std::uint8_t>(i)
                 : static_cast<std::uint8_t>(NearestPaletteIndex(palette, c.red, c.green, c.blue));
  }
  return true;
}

std::vector<std::uint8_t> MapToPalette(const Bitmap& bitmap, const PaletteEntry palette[256]) {
  std::vector<std::uint8_t> out;
  std::uint8_t map[256];
  if (PaletteMapOf(bitmap, palette, map)) {
    out.resize(bitmap.indices.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = map[bitmap.indices[i]];
    return out;
  }
  out.resize(bitmap.rgb.size() / 3);
  std::unordered_map<std::uint32_t, std::uint8_t> seen;
  for (size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* c = &bitmap.rgb[i * 3];
    const std::uint32_t key = c[0] | c[1] << 8 | std::uint32_t(c[2]) << 16;
    auto found = seen.find(key);
    if (found == seen.end())
      found = seen.emplace(key, static_cast<std::uint8_t>(NearestPaletteIndex(palette, c[0], c[1], c[2]))).first;
    out[i] = found->second;
  }
  return out;
}

}  // namespace platform
