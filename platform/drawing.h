// Drawing contexts: text and decoded bitmaps onto a surface. Text is
// rendered without anti-aliasing (on the desktop by SDL2_ttf with fonts
// found through fontconfig, in the browser by the page's fonts); colours
// (colour.h) are mapped to the nearest entry of the display palette when
// drawn. The same on every backend.
#pragma once
#include <cstdint>

#include "platform/colour.h"
#include "platform/results.h"
#include "platform/video.h"

namespace platform {

struct Font;     // opaque
struct Bitmap;   // see bitmap.h
struct DrawContext;

// A context holds the surface; while one exists the surface must not be
// locked or copied. ResultCantCreateDc when it cannot be made.
Result GetDrawContext(Surface* surface, DrawContext** context);
Result ReleaseDrawContext(Surface* surface, DrawContext* context);

// Fonts by face name ("Arial Bold Italic"), character height and width in
// pixels (0: the face's own proportion), and weight (400 normal, 700 bold).
// Never null: a face that cannot be found falls back to a sans font. The
// same arguments give the same font: each is made once and kept until the
// program ends, so nothing releases it.
Font* CreateFont(const char* face, int height, int width, int weight, bool italic);
// The font file a font was opened from ("" when none could be opened).
const char* FontFilePath(const Font* font);
// Selects a font into the context; answers the font selected before (null
// for the default font, a bold sans about 16 pixels high).
Font* SelectFont(DrawContext* context, Font* font);

void SetTextColour(DrawContext* context, Colour colour);
void SetTransparentBackground(DrawContext* context, bool transparent);
// The width and height in pixels of the text as the font draws it (the
// default font for null); 0 when it cannot be drawn.
int TextWidth(Font* font, const char* text);
int TextHeight(Font* font, const char* text);
// Draws the text with its top-left corner at (x, y), cut to the surface.
Result DrawText(DrawContext* context, int x, int y, const char* text, int length);

// Reads and writes single pixels as RGB (through the display palette).
Colour GetPixelColour(DrawContext* context, int x, int y);
Colour SetPixelColour(DrawContext* context, int x, int y, Colour colour);

// Copies (sx, sy, sw, sh) of the bitmap onto the whole surface, stretched when
// the sizes differ, its colours mapped to the display palette (bitmap.h).
Result StretchBitmap(DrawContext* context, const Bitmap* bitmap, int sx, int sy, int sw, int sh);

}  // namespace platform
