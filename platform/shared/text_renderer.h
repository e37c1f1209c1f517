// The backend's part of drawing text: fonts, and one line of text rendered
// as a mask of ink. The desktop backends render with SDL2_ttf in fonts found
// through fontconfig, the browser's with its canvas in the same font files;
// the shared drawing code stretches the mask and maps its colour. Only the
// platform layer includes this header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing.h"

namespace platform {

// Starts what fonts need (on the desktop fontconfig's configuration and
// lists, some milliseconds) on a thread of its own; the first font opened
// waits for it. The SDL window starts it as it comes up.
void StartTextAhead();

// A font for the face and sizes as CreateFont asks for them (never null: a
// face that cannot be found falls back to a sans font), and its closing.
// CreateFont opens each face and size once and closes it when the program ends.
Font* OpenFont(const char* face, int height, int width, int weight, bool italic);
void CloseFont(Font* font);

// One line of text as the font draws it, its top-left corner at the line's
// top (the ascent above the baseline): one byte a pixel, rows top first,
// non-zero where there is ink.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;
};

// False when the font has no face to draw with or the line cannot be drawn.
bool RenderTextLine(const Font* font, const std::string& line, TextMask* mask);

// The horizontal scale that gives the character width the font was asked for.
double FontStretch(const Font* font);

// The font a context draws with when none is selected: a bold sans about 16
// pixels high, made once (drawing.cpp).
Font* DefaultFont();

}  // namespace platform
