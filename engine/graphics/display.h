// The Display is the engine's screen: the exclusive full-screen mode with a
// flip chain of a primary surface and one back buffer, the 256-entry palette
// of the 8-bit mode, the clip rectangle the clipped blits use, and the frame
// timer. Every frame is drawn into backBuffer and shown by Flip. The palette
// operations give the game its transitions: saving and putting back the
// palette, greying it and fading it over 83 steps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/bitmap_loader.h"
#include "engine/graphics/sprite.h"
#include "engine/timing/frame_timer.h"
#include "platform/results.h"
#include "platform/video.h"
#include "platform/window.h"

class Display {
 public:
  // Number of palette writes of a fade.
  static constexpr int FadeSteps = 83;
  // Wait after each palette entry of a fade step, per unit of delay.
  static constexpr std::uint64_t FadeMicrosecondsPerEntry = 10;

  // An empty display: no device, no surfaces, no palette.
  Display();
  // Takes window into the full-screen mode; every refusal is reported.
  Display(platform::WindowHandle window, int width, int height, int bitsPerPixel);
  // Deletes the temporary file, gives the desktop its mode back, releases all.
  ~Display();
  // The window's full screen or size, scaling and vsync, changed now.
  static void ApplyWindowOptions(const platform::WindowOptions& options);
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Shows the back buffer; a lost primary surface is restored. The platform
  // result of the flip.
  platform::Result Flip();
  void RestorePrimary();
  // The screen as it stands (the primary surface with the palette) as a PNG
  // file; false when there is nothing to save or it cannot be written whole
  // (*reason then says why, and nothing of it is left).
  bool SaveScreenshot(const char* fileName, std::string* reason = nullptr);
  // A line shown at the foot of the screen over whatever is drawn, for the
  // next `flips` flips: what the player should see happened (a screenshot
  // that could not be saved).
  void ShowNotice(const std::string& text, int flips = NoticeFlips);
  static constexpr int NoticeFlips = 160;  // four seconds at 40 a second
  std::string notice;
  int noticeFlips = 0;
  platform::Result ClearBackBuffer(std::int32_t colour);
  // The picture of fileName (packed 1: a packed file) into the back buffer.
  int LoadBackBuffer(const char* fileName, std::int32_t packed);
  // The palette of the picture fileName (packed 1: a packed file). 1 success.
  int LoadPalette(const char* fileName, std::int32_t packed);

  platform::Result SetPaletteEntry(std::int32_t index, std::int32_t red, std::int32_t green,
                                   std::int32_t blue);
  void GetPaletteEntry(std::int32_t index, std::int32_t* red, std::int32_t* green,
                       std::int32_t* blue);
  platform::Result SetPaletteEntries(std::int32_t first, std::int32_t count,
                                     const PaletteEntry* entries);
  platform::Result GetPaletteEntries(std::int32_t first, std::int32_t count,
                                     PaletteEntry* entries);
  // Entries 1 to 255 become the colour; entry 0 keeps its own.
  platform::Result FillPalette(std::int32_t red, std::int32_t green, std::int32_t blue);
  platform::Result GreyPalette();

  // Fades over 83 palette writes, 3 a step per component; delay sets the pace.
  platform::Result FadeToPalette(std::int32_t delay, const PaletteEntry target[256]);
  void FadeToBlack(std::int32_t delay);
  platform::Result FadeToColour(std::int32_t red, std::int32_t green, std::int32_t blue,
                                std::int32_t delay);

  VideoDevicePtr directDraw;
  platform::WindowHandle window = nullptr;
  Rect clipRect;
  std::unique_ptr<Sprite> primary;
  std::unique_ptr<Sprite> backBuffer;
  PalettePtr palette;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bitsPerPixel = 0;
  FrameTimer timer;

 private:
  // The shared skeleton of the three fades; step(c, entry, component) gives
  // the component's next value.
  template <typename Step>
  platform::Result Fade(std::int32_t delay, Step step);
};

// True once the desktop has asked the window to close: pauses end at once
// from then on, and the game skips what only a player watching would see.
bool WindowCloseRequested();
// Asks the window to close, as the desktop's close button does.
void RequestWindowClose(platform::WindowHandle window);
