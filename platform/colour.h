// The colours of text and single pixels: RGB values 0x00BBGGRR, mapped to
// the display palette when drawn. Plain constants, which every layer may use.
#pragma once
#include <cstdint>

namespace platform {

using Colour = std::uint32_t;  // 0x00BBGGRR
constexpr Colour ColourInvalid = 0xFFFFFFFF;

constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>((red & 255) | ((green & 255) << 8) | ((blue & 255) << 16));
}

}  // namespace platform
