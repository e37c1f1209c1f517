// Drawing contexts: text rendered by the backend's text renderer
// (text_renderer.h) without anti-aliasing, single pixels as RGB, and decoded
// bitmaps stretched onto a surface. Headless pictures match what the player
// sees on the desktop, since both draw text with the same renderer.
#include "platform/drawing.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/shared/text_renderer.h"
#include "platform/shared/video_device.h"

namespace platform {

struct DrawContext {
  Surface* surface = nullptr;
  Font* font = nullptr;  // null: the default font
  Colour colour = 0;
  bool transparent = false;
};

namespace {

std::uint8_t MapColour(const Surface* surface, Colour colour) {
  const PaletteEntry* palette = MappingPalette(surface->device);
  return static_cast<std::uint8_t>(
      NearestPaletteIndex(palette, colour & 255, (colour >> 8) & 255, (colour >> 16) & 255));
}

void NoteChange(Surface* surface) {
  if (surface->front) FrontChanged(surface->device);
}

// A line of text as a font draws it, stretched to the character width the
// font was asked for: 1 where its ink is, row by row.
struct Rendering {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;
};

// The lines drawn lately, by font and text, so that a score, the frame-rate
// text or a menu entry that did not change is not shaped and rendered again
// every frame. Fonts are kept until the program ends, so a font's address
// names it for good. Emptied when full.
constexpr std::size_t MaxRenderings = 64;
std::map<std::pair<const Font*, std::string>, Rendering> renderings;

// The line in the font, rendered on first use; null when it cannot be drawn.
const Rendering* RenderingOf(const Font* font, const std::string& line) {
  auto key = std::make_pair(font, line);
  if (auto found = renderings.find(key); found != renderings.end()) return &found->second;
  TextMask glyphs;
  if (!RenderTextLine(font, line, &glyphs)) return nullptr;
  Rendering rendering;
  const double stretch = FontStretch(font);
  rendering.width = line.empty() ? 0 : static_cast<int>(glyphs.width * stretch + 0.5);
  rendering.height = line.empty() ? 0 : glyphs.height;
  rendering.ink.assign(static_cast<size_t>(rendering.width) * rendering.height, 0);
  for (int j = 0; j < rendering.height; ++j) {
    const std::uint8_t* row = glyphs.ink.data() + static_cast<size_t>(j) * glyphs.width;
    std::uint8_t* out = rendering.ink.data() + static_cast<size_t>(j) * rendering.width;
    for (int i = 0; i < rendering.width; ++i) {
      const int gx = std::min(static_cast<int>((i + 0.5) / stretch), glyphs.width - 1);
      out[i] = row[gx] != 0 ? 1 : 0;
    }
  }
  if (renderings.size() >= MaxRenderings) renderings.clear();
  return &renderings.emplace(std::move(key), std::move(rendering)).first->second;
}

}  // namespace

Result GetDrawContext(Surface* surface, DrawContext** context) {
  if (surface == nullptr || context == nullptr) return ResultInvalidArgument;
  *context = nullptr;
  if (surface->lost) return ResultSurfaceLost;
  if (surface->locked || surface->hasDc) return ResultCantCreateDc;
  surface->hasDc = true;
  surface->keyRunsKey = -1;  // drawing may change the pixels: keyed runs are made again
  *context = new DrawContext{surface};
  return ResultOk;
}

Result ReleaseDrawContext(Surface* surface, DrawContext* context) {
  if (surface == nullptr || context == nullptr || context->surface != surface) return ResultInvalidArgument;
  surface->hasDc = false;
  delete context;
  VideoDevice* device = surface->device;
  if (surface->front && device != nullptr && device->present != nullptr) device->present(device, PresentDrawn);
  return ResultOk;
}

Font* CreateFont(const char* face, int height, int width, int weight, bool italic) {
  // Every screen that asks for a face again gets the font made the first
  // time: the title menu asks on each visit, and a font holds its glyphs.
  struct Close {
    void operator()(Font* font) const { CloseFont(font); }
  };
  using Key = std::tuple<std::string, int, int, int, bool>;
  static std::map<Key, std::unique_ptr<Font, Close>> fonts;
  auto& font = fonts[Key{face ? face : "", height, width, weight, italic}];
  if (!font) font.reset(OpenFont(face, height, width, weight, italic));
  return font.get();
}

Font* DefaultFont() {
  static Font* const font = CreateFont("Sans", 16, 0, 700, false);  // lives as long as the program
  return font;
}

Font* SelectFont(DrawContext* context, Font* font) {
  if (context == nullptr) return nullptr;
  Font* before = context->font;
  context->font = font;
  return before;
}

void SetTextColour(DrawContext* context, Colour colour) {
  if (context) context->colour = colour;
}

void SetTransparentBackground(DrawContext* context, bool transparent) {
  if (context) context->transparent = transparent;
}

int TextWidth(Font* font, const char* text) {
  if (text == nullptr) return 0;
  const Rendering* glyphs = RenderingOf(font ? font : DefaultFont(), text);
  return glyphs != nullptr ? glyphs->width : 0;
}

int TextHeight(Font* font, const char* text) {
  if (text == nullptr) return 0;
  const Rendering* glyphs = RenderingOf(font ? font : DefaultFont(), text);
  return glyphs != nullptr ? glyphs->height : 0;
}

Result DrawText(DrawContext* context, int x, int y, const char* text, int length) {
  if (context == nullptr || text == nullptr) return ResultInvalidArgument;
  Surface* surface = context->surface;
  Font* font = context->font ? context->font : DefaultFont();
  std::string line(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
  const Rendering* glyphs = font != nullptr ? RenderingOf(font, line) : nullptr;
  if (glyphs == nullptr) return ResultFail;
  if (line.empty()) return ResultOk;
  const std::uint8_t ink = MapColour(surface, context->colour);
  const std::uint8_t paper = context->transparent ? 0 : MapColour(surface, Rgb(255, 255, 255));
  // The columns and rows inside the surface, worked in 64 bits: text at
  // INT_MAX must not wrap round.
  const std::int64_t left = std::max<std::int64_t>(0, -std::int64_t{x});
  const std::int64_t right = std::min<std::int64_t>(glyphs->width, std::int64_t{surface->width} - x);
  const std::int64_t top = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t bottom = std::min<std::int64_t>(glyphs->height, std::int64_t{surface->height} - y);
  const bool transparent = context->transparent;
  const std::int64_t n = right - left;
  for (std::int64_t j = top; n > 0 && j < bottom; ++j) {
    const std::uint8_t* row = glyphs->ink.data() + static_cast<size_t>(j * glyphs->width + left);
    std::uint8_t* out = surface->pixels.data() + static_cast<size_t>((y + j) * surface->pitch + x + left);
    std::int64_t i = 0;
    // Sixteen pixels at a time, then one by one.
    typedef std::uint8_t Lanes __attribute__((vector_size(16)));
    for (; i + 16 <= n; i += 16) {
      Lanes mask, under;
      std::memcpy(&mask, row + i, 16);
      if (transparent) {
        std::memcpy(&under, out + i, 16);
      } else {
        under = Lanes{} + paper;
      }
      const Lanes drawn = mask != 0 ? Lanes{} + ink : under;
      std::memcpy(out + i, &drawn, 16);
    }
    for (; i < n; ++i) {
      if (row[i] != 0) out[i] = ink;
      else if (!transparent) out[i] = paper;
    }
  }
  NoteChange(surface);
  return ResultOk;
}

Colour GetPixelColour(DrawContext* context, int x, int y) {
  if (context == nullptr) return ColourInvalid;
  const Surface* surface = context->surface;
  if (x < 0 || y < 0 || x >= surface->width || y >= surface->height) return ColourInvalid;
  const PaletteEntry& e = MappingPalette(surface->device)[surface->pixels[static_cast<size_t>(y) * surface->pitch + x]];
  return Rgb(e.red, e.green, e.blue);
}

Colour SetPixelColour(DrawContext* context, int x, int y, Colour colour) {
  if (context == nullptr || colour == ColourInvalid) return ColourInvalid;
  Surface* surface = context->surface;
  if (x < 0 || y < 0 || x >= surface->width || y >= surface->height) return ColourInvalid;
  const std::uint8_t index = MapColour(surface, colour);
  surface->pixels[static_cast<size_t>(y) * surface->pitch + x] = index;
  NoteChange(surface);
  const PaletteEntry& e = MappingPalette(surface->device)[index];
  return Rgb(e.red, e.green, e.blue);
}

Result StretchBitmap(DrawContext* context, const Bitmap* bitmap, int sx, int sy, int sw, int sh) {
  if (context == nullptr || bitmap == nullptr) return ResultInvalidArgument;
  Surface* surface = context->surface;
  if (sw == 0) sw = bitmap->width;
  if (sh == 0) sh = bitmap->height;
  if (sw <= 0 || sh <= 0 || bitmap->width <= 0 || bitmap->height <= 0) return ResultInvalidArgument;
  // A picture of indices is mapped on the way, one of colours first.
  std::uint8_t map[256];
  std::vector<std::uint8_t> mapped;
  const std::uint8_t* pixels = bitmap->indices.data();
  if (!PaletteMapOf(*bitmap, MappingPalette(surface->device), map)) {
    mapped = MapToPalette(*bitmap, MappingPalette(surface->device));
    pixels = mapped.data();
    for (int i = 0; i < 256; ++i) map[i] = static_cast<std::uint8_t>(i);
  }
  bool unmapped = true;
  for (int i = 0; i < 256; ++i) unmapped = unmapped && map[i] == i;
  // Each pixel takes the picture's pixel under its centre. The columns are
  // worked out once: they rise with x, so those inside the picture are one
  // run, and where they follow one another (no stretch) a row is one copy.
  std::vector<std::int32_t> columns(static_cast<size_t>(surface->width));
  int firstX = surface->width, endX = 0;
  for (int x = 0; x < surface->width; ++x) {
    const std::int64_t bx = sx + (2 * static_cast<std::int64_t>(x) + 1) * sw / (2 * static_cast<std::int64_t>(surface->width));
    if (bx < 0 || bx >= bitmap->width) continue;
    columns[static_cast<size_t>(x)] = static_cast<std::int32_t>(bx);
    firstX = std::min(firstX, x);
    endX = x + 1;
  }
  bool straight = true;
  for (int x = firstX; x < endX; ++x)
    straight = straight && columns[static_cast<size_t>(x)] == columns[static_cast<size_t>(firstX)] + (x - firstX);
  for (int y = 0; firstX < endX && y < surface->height; ++y) {
    const std::int64_t by = sy + (2 * static_cast<std::int64_t>(y) + 1) * sh / (2 * static_cast<std::int64_t>(surface->height));
    if (by < 0 || by >= bitmap->height) continue;
    std::uint8_t* out = surface->pixels.data() + static_cast<size_t>(y) * surface->pitch;
    const std::uint8_t* row = pixels + static_cast<size_t>(by) * bitmap->width;
    if (straight) {
      const std::uint8_t* in = row + columns[static_cast<size_t>(firstX)];
      if (unmapped) std::memcpy(out + firstX, in, static_cast<size_t>(endX - firstX));
      else for (int i = 0; i < endX - firstX; ++i) out[firstX + i] = map[in[i]];
    } else {
      for (int x = firstX; x < endX; ++x) out[x] = map[row[columns[static_cast<size_t>(x)]]];
    }
  }
  NoteChange(surface);
  return ResultOk;
}

}  // namespace platform
