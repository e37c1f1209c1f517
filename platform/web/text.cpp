// Text in the browser: the page's canvas draws each line with fillText in
// the same font files the desktop finds through fontconfig (Debian's
// Liberation fonts for the Arial, Times and Courier faces, DejaVu Sans for
// the rest), loaded as web fonts. The line is sized and placed as the
// desktop's renderer places it (cell height, ascent, ink left of the first
// origin), and its anti-aliased coverage is cut at one half into ink, so
// the text is as crisp as the desktop's.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "platform/shared/text_renderer.h"

namespace platform {

struct Font {
  int face = -1;  // the page's web font; -1 when none could be loaded
  int size = 0;   // pixels of the em
  int ascent = 0;
  int height = 0;  // the line: ascent plus descent
  double stretch = 1;
  std::string path;
};

namespace {

EM_ASYNC_JS(int, nadir_font_load, (const char* file), { return await Module.page.text.load(UTF8ToString(file)); });
// The ascent and the line height of the face at a size, as the desktop's
// renderer rounds them.
EM_JS(void, nadir_font_metrics, (int face, int size, int* out), {
  const m = Module.page.text.metrics(face, size);
  HEAP32[out >> 2] = m[0];
  HEAP32[(out >> 2) + 1] = m[1];
});
// The line's width and the ink left of its first origin.
EM_JS(void, nadir_text_measure, (int face, int size, const char* text, int* out), {
  const m = Module.page.text.measure(face, size, UTF8ToString(text));
  HEAP32[out >> 2] = m[0];
  HEAP32[(out >> 2) + 1] = m[1];
});
EM_JS(double, nadir_text_advance, (int face, int size, const char* text), {
  return Module.page.text.advance(face, size, UTF8ToString(text));
});
EM_JS(void, nadir_text_render, (int face, int size, const char* text, std::uint8_t* ink, int width, int height, int left, int ascent), {
  Module.page.text.render(face, size, UTF8ToString(text), HEAPU8.subarray(ink, ink + width * height), width, height, left, ascent);
});

// The font file for a face like "Arial Bold Italic": the style words are
// taken out of the name and asked for as weight and slant.
std::string FontFile(const char* face, bool bold, bool italic) {
  std::string family;
  std::istringstream words(face ? face : "");
  for (std::string word; words >> word;) {
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "bold") bold = true;
    else if (word == "italic" || word == "oblique") italic = true;
    else if (word != "regular") family += (family.empty() ? "" : " ") + word;
  }
  struct Family {
    const char* names[4];
    const char* file;
  };
  static const Family Liberation[] = {
      {{"arial", "helvetica", "liberation sans", "arimo"}, "LiberationSans"},
      {{"times new roman", "times", "liberation serif", "tinos"}, "LiberationSerif"},
      {{"courier new", "courier", "liberation mono", "cousine"}, "LiberationMono"},
  };
  for (const Family& f : Liberation)
    for (const char* name : f.names)
      if (name != nullptr && family == name)
        return std::string(f.file) + (bold && italic ? "-BoldItalic" : bold ? "-Bold" : italic ? "-Italic" : "-Regular") + ".ttf";
  return std::string("DejaVuSans") + (bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "") + ".ttf";
}

void Measure(const Font* font, int size, int* ascent, int* height) {
  int metrics[2] = {0, 0};
  nadir_font_metrics(font->face, size, metrics);
  *ascent = metrics[0];
  *height = metrics[1];
}

}  // namespace

Font* OpenFont(const char* face, int height, int width, int weight, bool italic) {
  auto* font = new Font;
  const int cell = height < 0 ? -height : height == 0 ? 16 : height;
  const std::string file = FontFile(face, weight >= 600, italic);
  font->face = nadir_font_load(file.c_str());
  if (font->face < 0) return font;
  font->path = "fonts/" + file;
  // The largest size whose line is at most the cell height.
  int size = cell;
  Measure(font, size, &font->ascent, &font->height);
  for (; size > 1 && font->height > cell; --size) Measure(font, size - 1, &font->ascent, &font->height);
  font->size = size;
  // A width asks for that average character width, measured as a lower-case x.
  const double advance = static_cast<double>(static_cast<int>(nadir_text_advance(font->face, size, "x") + 0.5));
  if (width > 0 && advance > 0) font->stretch = std::clamp(width / advance, 0.25, 4.0);
  return font;
}

const char* FontFilePath(const Font* font) { return font ? font->path.c_str() : ""; }

void CloseFont(Font* font) { delete font; }

double FontStretch(const Font* font) { return font ? font->stretch : 1; }

bool RenderTextLine(const Font* font, const std::string& line, TextMask* mask) {
  if (font == nullptr || font->face < 0) return false;
  if (line.empty()) return true;
  int measured[2] = {0, 0};
  nadir_text_measure(font->face, font->size, line.c_str(), measured);
  mask->width = measured[0];
  mask->height = font->height;
  if (mask->width <= 0 || mask->height <= 0) return false;
  mask->ink.assign(static_cast<size_t>(mask->width) * mask->height, 0);
  nadir_text_render(font->face, font->size, line.c_str(), mask->ink.data(), mask->width, mask->height, measured[1],
                    font->ascent);
  return true;
}

}  // namespace platform
