// A Sprite is one surface with what the engine needs to draw with it: its
// size, the source rectangle blits copy, its colour key, the picture file it
// came from (to reload it after a loss), and the drawing context and font of
// its text. Blits are operations of the source sprite, drawn onto a target
// (almost always the display's back buffer); the clipped ones clip against
// the display's clip rectangle. Besides blits: fills, pixel work on a locked
// surface (silhouette and checkerboard builders, outlines, lines) and text.
//
// A sprite without a surface (its picture failed to load) is harmless: its
// blits draw nothing, and colour key, lock and text answer a failure code.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/bitmap_loader.h"
#include "platform/drawing.h"
#include "platform/results.h"
#include "platform/video.h"

class Display;

using Rect = platform::Rect;

// Clips a copy of rect placed at (x, y) against clip: the parts left of or
// above clip move the point and the rectangle's start, the parts right of or
// below it shorten the rectangle. A rectangle wholly outside ends empty or
// inverted, and draws nothing.
void ClipToRect(std::int32_t& x, std::int32_t& y, Rect& rect, const Rect& clip);

// What a surface was made with, and while it is locked where its pixels are:
// pixel (i, j) is pixels[j * pitch + i].
struct SurfaceDesc {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t pitch = 0;
  std::uint8_t* pixels = nullptr;
};

class Sprite {
 public:
  // Empty: no surface, no display, colour key -1, source rectangle 0.
  Sprite();
  Sprite(Display* display, std::int32_t width, std::int32_t height);
  Sprite(Display* display, const char* fileName, std::int32_t packed);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // A blank off-screen surface; a refusal is reported in a message box.
  // 1 success, 0 failure.
  int CreateEmpty(Display* display, std::int32_t width, std::int32_t height);
  // The picture of fileName (packed 1: a packed file, expanded first).
  // 1 success, 0 failure (no message).
  int CreateFromFile(Display* display, const char* fileName, std::int32_t packed);

  // Blits of this sprite onto target at (x, y). Results are the platform's.
  platform::Result Blit(std::int32_t x, std::int32_t y, Sprite* target);
  platform::Result BlitKeyed(std::int32_t x, std::int32_t y, Sprite* target);
  platform::Result BlitClipped(std::int32_t x, std::int32_t y, Sprite* target);
  int BlitKeyedClipped(std::int32_t x, std::int32_t y, Sprite* target);  // always 1
  platform::Result BlitScaled(std::int32_t x, std::int32_t y, float scale, Sprite* target);
  platform::Result BlitMirrorLeftRight(std::int32_t x, std::int32_t y, Sprite* target);
  platform::Result BlitMirrorUpDown(std::int32_t x, std::int32_t y, Sprite* target);
  platform::Result BlitMirrorBoth(std::int32_t x, std::int32_t y, Sprite* target);

  // Builders: every non-transparent pixel of this sprite, written in colour
  // into target (the silhouette whole, the checkerboard where i + j is even).
  // Both stay inside target; the silhouette is also clipped to the display's
  // clip rectangle. Nothing is drawn when a lock fails. Always 1.
  int DrawSilhouette(std::int32_t x, std::int32_t y, std::int32_t colour, Sprite* target);
  int DrawChecker(std::int32_t x, std::int32_t y, std::int32_t colour, Sprite* target);

  platform::Result SetColourKey(std::int32_t key);
  // Brings a lost surface back with its picture. 0 success.
  platform::Result Restore();
  platform::Result Lock();
  platform::Result Unlock();

  platform::Result Fill(std::int32_t colour);
  platform::Result FillArea(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom, std::int32_t colour);

  // Pixel work on the locked sprite (no clipping to the clip rectangle;
  // nothing is written outside the surface, nor when it is not locked).
  void OutlineRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   std::int32_t colour);  // right and bottom included
  void WritePixel(std::int32_t x, std::int32_t y, std::int32_t colour);
  std::int32_t ReadPixel(std::int32_t x, std::int32_t y);
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                std::int32_t colour);
  void DrawHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int32_t colour);  // x2 excluded
  void DrawVLine(std::int32_t y1, std::int32_t y2, std::int32_t x, std::int32_t colour);  // y2 excluded
  void DrawCircle(std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t colour);

  // Text: BeginText, SelectFont, PrintText..., EndText.
  platform::Result BeginText();
  platform::Result EndText();
  platform::Font* MakeFont(const char* face, std::int32_t width, std::int32_t height,
                           std::int32_t weight);
  platform::Font* SelectFont();  // answers the font selected before
  void PrintText(std::int32_t x, std::int32_t y, std::uint32_t colour, const char* text);
  // The width in pixels of the text in the font (0 without a font).
  static int TextWidth(platform::Font* font, const char* text);

  std::int32_t width = 0;
  std::int32_t height = 0;
  SurfacePtr surface;
  Display* display = nullptr;     // not owned
  const char* fileName = nullptr; // the caller's string, kept by reference
  platform::DrawContext* dc = nullptr;
  std::int32_t colourKey = -1;
  platform::Font* font = nullptr;
  SurfaceDesc desc;
  Rect sourceRect;
  std::int32_t packed = 0;        // fileName names a packed file

 private:
  // Copy to a point, clipped or not; every blit ends in AfterBlit.
  platform::Result CopyAt(std::int32_t x, std::int32_t y, Sprite* target, bool clipped,
                          std::uint32_t flags);
  platform::Result CopyMirrored(std::int32_t x, std::int32_t y, Sprite* target,
                                std::uint32_t mirror);
  // Restores this sprite when the copy found its surface lost.
  platform::Result AfterBlit(platform::Result result);
  bool Locked() const { return desc.pixels != nullptr; }
};
