// PNG files through SDL2_image. The tool writes its plots itself; the game
// and the engine never write PNG, so this stays with the tool.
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
