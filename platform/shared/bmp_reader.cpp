// The bitmap file reader: the file header, the 12-byte or the longer info
// header, the colour table, then rows bottom first (top first when the
// height is negative), each padded to four bytes.
#include "platform/shared/bmp_reader.h"

#include <cstdlib>

namespace platform {
namespace {

// The top byte is widened to unsigned before its shift, as 128 or more moved up 24 bits would not
// fit an int.
std::uint32_t Read32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool ReadBmp(const std::uint8_t* data, std::size_t size, Bitmap* bitmap) {
  // 26 bytes hold the file header and the 12-byte info header, so the reads up to the short
  // header's last field stay inside the data.
  if (data == nullptr || bitmap == nullptr || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t offBits = Read32(data + 10);
  const std::uint32_t infoSize = Read32(data + 14);
  std::int64_t width, height;
  int bits;
  std::uint32_t compression = 0, coloursUsed = 0;
  if (infoSize == 12) {
    width = Read16(data + 18);
    height = static_cast<std::int16_t>(Read16(data + 20));
    bits = Read16(data + 24);
  } else {
    if (infoSize < 40 || size < 54) return false;
    width = static_cast<std::int32_t>(Read32(data + 18));
    height = static_cast<std::int32_t>(Read32(data + 22));
    bits = Read16(data + 28);
    compression = Read32(data + 30);
    coloursUsed = Read32(data + 46);
  }
  // The sign has to be taken before the next line drops it; in 64 bits even the lowest 32-bit
  // height can be negated.
  const bool topFirst = height < 0;
  height = std::llabs(height);
  if (width <= 0 || height <= 0 || width > MaxBitmapSide || height > MaxBitmapSide) return false;
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) return false;
  // Row bits rounded up to whole 32-bit words: 10 pixels of 1 bit take 4 bytes, 3 pixels of 24
  // bits take 12.
  const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
  // The loops below read rows without further checks, relying on this one.
  if (static_cast<std::int64_t>(offBits) + rowBytes * height > static_cast<std::int64_t>(size)) return false;

  // Until here a refusal leaves the caller's bitmap as it was; a later one leaves it partly
  // filled.
  bitmap->width = static_cast<int>(width);
  bitmap->height = static_cast<int>(height);
  bitmap->indices.clear();
  bitmap->colourTable.clear();
  bitmap->rgb.clear();
  // Takes y counted from the top of the picture: with 3 rows stored bottom first, row 0 lies two
  // rows into the pixels.
  auto row = [&](std::int64_t y) { return data + offBits + rowBytes * (topFirst ? y : height - 1 - y); };
  if (bits <= 8) {
    const std::size_t entryBytes = infoSize == 12 ? 3 : 4;
    // A count of zero, or one too large for the depth, means the full table: 16 entries at 4 bits.
    std::uint32_t count = coloursUsed != 0 && coloursUsed < (1u << bits) ? coloursUsed : 1u << bits;
    const std::size_t tableAt = 14 + static_cast<std::size_t>(infoSize);
    if (tableAt + count * entryBytes > size) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = data + tableAt + i * entryBytes;
      bitmap->colourTable.push_back(PaletteEntry{e[2], e[1], e[0], 0});
    }
    bitmap->indices.resize(static_cast<std::size_t>(width * height));
    const int mask = (1 << bits) - 1;
    for (std::int64_t y = 0; y < height; ++y) {
      const std::uint8_t* in = row(y);
      std::uint8_t* out = bitmap->indices.data() + y * width;
      for (std::int64_t x = 0; x < width; ++x) {
        const std::int64_t bit = x * bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shifted by 8 - 4 - 4 = 0, its low half.
        const int value = (in[bit >> 3] >> (8 - bits - (bit & 7))) & mask;
        // An index beyond a short colour table names no colour: the file is refused.
        if (value >= static_cast<int>(count)) return false;
        out[x] = static_cast<std::uint8_t>(value);
      }
    }
    return true;
  }
  const int bytes = bits / 8;
  bitmap->rgb.resize(static_cast<std::size_t>(width * height * 3));
  for (std::int64_t y = 0; y < height; ++y) {
    const std::uint8_t* in = row(y);
    std::uint8_t* out = bitmap->rgb.data() + y * width * 3;
    for (std::int64_t x = 0; x < width; ++x) {
      // Stored pixels run blue, green, red and are turned round here; the fourth byte of a 32-bit
      // pixel is dropped.
      out[x * 3] = in[x * bytes + 2];
      out[x * 3 + 1] = in[x * bytes + 1];
      out[x * 3 + 2] = in[x * bytes];
    }
  }
  return true;
}

}  // namespace platform
