// Drawing contexts: text through SDL2_ttf (solid, that is without
// anti-aliasing) in fonts found by fontconfig, single pixels as RGB, and
// decoded bitmaps stretched onto a surface. Both backends draw text here, so
// headless pictures match what the player sees.
#include "platform/drawing.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "platform/bitmap.h"
#include "platform/video_device.h"

#if defined(__SANITIZE_ADDRESS__)
#define NADIR_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NADIR_LEAK_CHECKS 1
#endif
#endif
#ifdef NADIR_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

struct Font {
  TTF_Font* ttf = nullptr;  // null when no font file could be opened at all
  int height = 0;
  double stretch = 1;  // horizontal scale that gives the asked character width
  std::string path;
  ~Font() {
    if (ttf) TTF_CloseFont(ttf);
  }
};

struct DrawContext {
  Surface* surface = nullptr;
  Font* font = nullptr;  // null: the default font
  Colour colour = 0;
  bool transparent = false;
};

namespace {

// fontconfig loses a little memory while it reads its configuration, once
// a program. The leak checker looks away from that alone, so that a pattern
// of ours left undestroyed is still reported.
bool FontconfigReady() {
  static const bool ready = [] {
#ifdef NADIR_LEAK_CHECKS
    __lsan_disable();
#endif
    const bool loaded = FcInit() == FcTrue;
#ifdef NADIR_LEAK_CHECKS
    __lsan_enable();
#endif
    return loaded;
  }();
  return ready;
}

bool TextReady() {
  static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ready;
}

// Finds the font file for a face like "Arial Bold Italic": the style words
// are taken out of the name and asked for as weight and slant.
std::string FindFontFile(const char* face, bool bold, bool italic, int* index) {
  std::string family;
  std::istringstream words(face ? face : "");
  for (std::string word; words >> word;) {
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "bold") bold = true;
    else if (lower == "italic" || lower == "oblique") italic = true;
    else if (lower != "regular") family += (family.empty() ? "" : " ") + word;
  }
  if (family.empty()) family = "sans-serif";
  std::string path;
  if (!FontconfigReady()) return path;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

// Opens the font so that its line (ascent plus descent) is at most `height`
// pixels, as a character cell height asks for.
TTF_Font* OpenSized(const std::string& path, int index, int height) {
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), height, index);
  if (font == nullptr) return nullptr;
  for (int size = height; size > 1 && TTF_FontHeight(font) > height; --size) TTF_SetFontSize(font, size - 1);
  return font;
}

Font* DefaultFont() {
  static std::unique_ptr<Font> font(CreateFont("Sans", 16, 0, 700, false));
  return font.get();
}

std::uint8_t MapColour(const Surface* surface, Colour colour) {
  const PaletteEntry* palette = MappingPalette(surface->device);
  return static_cast<std::uint8_t>(
      NearestPaletteIndex(palette, colour & 255, (colour >> 8) & 255, (colour >> 16) & 255));
}

void NoteChange(Surface* surface) {
  if (surface->front) FrontChanged(surface->device);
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
  auto* font = new Font;
  font->height = height < 0 ? -height : height;
  if (font->height == 0) font->height = 16;
  if (!TextReady()) return font;
  int index = 0;
  const std::string path = FindFontFile(face, weight >= 600, italic, &index);
  if (!path.empty() && (font->ttf = OpenSized(path, index, font->height)) != nullptr) font->path = path;
  if (font->ttf == nullptr) {
    const std::string fallback = FindFontFile("sans-serif", weight >= 600, italic, &index);
    if (!fallback.empty() && (font->ttf = OpenSized(fallback, index, font->height)) != nullptr) font->path = fallback;
  }
  // A width asks for that average character width, measured as a lower-case x.
  int minX, maxX, minY, maxY, advance = 0;
  if (font->ttf != nullptr && width > 0 && TTF_GlyphMetrics(font->ttf, 'x', &minX, &maxX, &minY, &maxY, &advance) == 0 &&
      advance > 0)
    font->stretch = std::clamp(static_cast<double>(width) / advance, 0.25, 4.0);
  return font;
}

const char* FontFilePath(const Font* font) { return font ? font->path.c_str() : ""; }

void ReleaseFont(Font* font) {
  if (font != DefaultFont()) delete font;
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

Result DrawText(DrawContext* context, int x, int y, const char* text, int length) {
  if (context == nullptr || text == nullptr) return ResultInvalidArgument;
  Surface* surface = context->surface;
  Font* font = context->font ? context->font : DefaultFont();
  if (font == nullptr || font->ttf == nullptr) return ResultFail;
  std::string line(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
  if (line.empty()) return ResultOk;
  SDL_Surface* glyphs = TTF_RenderText_Solid(font->ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (glyphs == nullptr) return ResultFail;
  const std::uint8_t ink = MapColour(surface, context->colour);
  const std::uint8_t paper = MapColour(surface, Rgb(255, 255, 255));
  SDL_LockSurface(glyphs);
  // A solid rendering is 8 bits a pixel: 0 the background, anything else ink.
  const int width = static_cast<int>(glyphs->w * font->stretch + 0.5);
  // Surface coordinates in 64 bits: text at INT_MAX must not wrap round.
  for (int j = 0; j < glyphs->h; ++j) {
    const std::int64_t ty = std::int64_t{y} + j;
    if (ty < 0 || ty >= surface->height) continue;
    const auto* row = static_cast<const std::uint8_t*>(glyphs->pixels) + static_cast<size_t>(j) * glyphs->pitch;
    std::uint8_t* out = surface->pixels.data() + static_cast<size_t>(ty) * surface->pitch;
    for (int i = 0; i < width; ++i) {
      const std::int64_t tx = std::int64_t{x} + i;
      if (tx < 0 || tx >= surface->width) continue;
      const int gx = std::min(static_cast<int>((i + 0.5) / font->stretch), glyphs->w - 1);
      if (row[gx] != 0) out[tx] = ink;
      else if (!context->transparent) out[tx] = paper;
    }
  }
  SDL_UnlockSurface(glyphs);
  SDL_FreeSurface(glyphs);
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
  const std::vector<std::uint8_t> mapped = MapToPalette(*bitmap, MappingPalette(surface->device));
  for (int y = 0; y < surface->height; ++y) {
    const std::int64_t by = sy + (2 * static_cast<std::int64_t>(y) + 1) * sh / (2 * static_cast<std::int64_t>(surface->height));
    if (by < 0 || by >= bitmap->height) continue;
    std::uint8_t* out = surface->pixels.data() + static_cast<size_t>(y) * surface->pitch;
    const std::uint8_t* row = mapped.data() + static_cast<size_t>(by) * bitmap->width;
    for (int x = 0; x < surface->width; ++x) {
      const std::int64_t bx = sx + (2 * static_cast<std::int64_t>(x) + 1) * sw / (2 * static_cast<std::int64_t>(surface->width));
      if (bx >= 0 && bx < bitmap->width) out[x] = row[bx];
    }
  }
  NoteChange(surface);
  return ResultOk;
}

}  // namespace platform
