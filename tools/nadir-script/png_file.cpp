// PNG files of 24-bit pixels through SDL2_image, for the tool's plots (the
// platform's writer takes the 8-bit pictures of the game's screenshots).
#include "png_file.h"

#include <SDL.h>
#include <SDL_image.h>

std::string WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return "no picture to write";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()), width, height, 24,
                                                            width * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return SDL_GetError();
  std::string failure;
  if (IMG_SavePNG(surface, path.c_str()) != 0) failure = std::string("cannot write the PNG file: ") + IMG_GetError();
  SDL_FreeSurface(surface);
  return failure;
}
