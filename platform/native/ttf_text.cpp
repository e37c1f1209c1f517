// Text on the desktop: SDL2_ttf renders solid (that is without
// anti-aliasing) in font files found by fontconfig. Both desktop backends
// draw text here, so headless pictures match what the player sees. The SDL
// window has fontconfig read its lists while it comes up.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>

#include "platform/shared/text_renderer.h"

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

namespace {

// fontconfig's configuration and font lists, and the renderer: started once,
// ahead on a thread of its own (StartTextAhead) or by the first font opened.
// What the start found is read once that thread has been joined, at the
// latest when the program ends.
bool textStarted = false;
bool fontconfigLoaded = false;
bool rendererStarted = false;
struct StartingText {
  std::thread thread;
  ~StartingText() {
    if (thread.joinable()) thread.join();
  }
} startingText;

void StartText() {
  // fontconfig loses a little memory while it reads its configuration, once
  // a program. The leak checker looks away from that alone (on this thread),
  // so that a pattern of ours left undestroyed is still reported.
#ifdef NADIR_LEAK_CHECKS
  __lsan_disable();
#endif
  fontconfigLoaded = FcInit() == FcTrue;
#ifdef NADIR_LEAK_CHECKS
  __lsan_enable();
#endif
  rendererStarted = TTF_WasInit() > 0 || TTF_Init() == 0;
}

void WaitForText() {
  if (textStarted) return;
  if (startingText.thread.joinable()) {
    startingText.thread.join();
  } else {
    StartText();
  }
  textStarted = true;
}

bool FontconfigReady() {
  WaitForText();
  return fontconfigLoaded;
}

bool TextReady() {
  WaitForText();
  return rendererStarted;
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

}  // namespace

void StartTextAhead() {
  if (textStarted || startingText.thread.joinable()) return;
  startingText.thread = std::thread([] {
    StartText();
    SDL_TLSCleanup();  // SDL's data for this thread, which SDL did not start
  });
}

Font* OpenFont(const char* face, int height, int width, int weight, bool italic) {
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

void CloseFont(Font* font) { delete font; }

double FontStretch(const Font* font) { return font ? font->stretch : 1; }

bool RenderTextLine(const Font* font, const std::string& line, TextMask* mask) {
  if (font == nullptr || font->ttf == nullptr) return false;
  if (line.empty()) return true;
  SDL_Surface* glyphs = TTF_RenderText_Solid(font->ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (glyphs == nullptr) return false;
  // A solid rendering is 8 bits a pixel: 0 the background, anything else ink.
  mask->width = glyphs->w;
  mask->height = glyphs->h;
  mask->ink.resize(static_cast<size_t>(glyphs->w) * glyphs->h);
  SDL_LockSurface(glyphs);
  for (int j = 0; j < glyphs->h; ++j)
    std::copy_n(static_cast<const std::uint8_t*>(glyphs->pixels) + static_cast<size_t>(j) * glyphs->pitch, glyphs->w,
                mask->ink.data() + static_cast<size_t>(j) * glyphs->w);
  SDL_UnlockSurface(glyphs);
  SDL_FreeSurface(glyphs);
  return true;
}

}  // namespace platform
