// Writing 8-bit bitmap files: the headless backend's screenshots and the
// asset builder's pictures.
#include "platform/bitmap.h"

namespace platform {

namespace {

// Low byte first, whatever the byte order of the machine: 0x0436 goes out as 36 04.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

// The pixels must hold height rows that start pitch bytes apart, top row first, with width
// readable bytes in each; the palette is read to its 256th entry.
std::vector<std::uint8_t> EncodeBitmap8(int width, int height, int pitch, const std::uint8_t* pixels,
                                        const PaletteEntry palette[256]) {
  // A negative side gives a picture of no size: headers and palette are still written, but no
  // pixel is read.
  if (width < 0 || height < 0) width = height = 0;
  // Rounds the row up to a multiple of four: a width of 5 gives 8, so three zero bytes follow each
  // row, while a width of 8 stays 8.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3u) & ~3u;
  const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(height);
  // Where the pixels start: file header, info header and 256 palette entries of 4 bytes, 1078 in
  // all.
  const std::uint32_t offset = 14 + 40 + 1024;
  std::vector<std::uint8_t> out;
  out.reserve(offset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));  // rows bottom first
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 256);
  Put32(out, 0);
  for (int i = 0; i < 256; ++i) {
    out.push_back(palette[i].blue);
    out.push_back(palette[i].green);
    out.push_back(palette[i].red);
    out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    out.insert(out.end(), row, row + width);
    out.insert(out.end(), stride - static_cast<std::uint32_t>(width), 0);
  }
  return out;
}

}  // namespace platform
