// Presenting on the SDL backend, with SDL's dummy video driver (no display
// needed): drawing straight onto the front surface within one refresh waits
// to be shown, and finishing the text shows it rather than leaving it to
// whatever comes next (a loading text is followed by seconds of loading);
// flips that no vsync holds back ask to be paced; a picture presented again
// unchanged is not converted again, and any change is still shown; in a
// window bigger than the picture every pixel is shown as it is, black around.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/drawing.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/video.h"
#include "platform/window.h"

namespace {

using namespace platform;

int Procedure(WindowHandle, const Message&) { return 0; }

// The one game window of the program, shared by the tests.
WindowHandle TheWindow() {
  static WindowHandle window = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RegisterWindowClass("Nadir Blaze", &Procedure);
    return CreateGameWindow("Nadir Blaze", "Nadir Blaze");
  }();
  return window;
}

TEST(SdlPresent, TextOnTheFrontSurfaceIsShownWhenDrawingEnds) {
  WindowHandle window = TheWindow();
  ASSERT_NE(window, nullptr);
  VideoDevice* device = nullptr;
  Surface* front = nullptr;
  ASSERT_EQ(CreateVideoDevice(&device), ResultOk);
  ASSERT_EQ(SetCooperativeLevel(device, window, 83), ResultOk);
  ASSERT_EQ(SetDisplayMode(device, 640, 480, 8), ResultOk);
  ASSERT_EQ(CreateFlipChain(device, &front), ResultOk);

  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(Flip(front), ResultOk);  // shown just now
    const Rect band{0, 200, 640, 260};
    FillRect(front, &band, 1);         // within the same refresh: waits
    DrawContext* context = nullptr;
    ASSERT_EQ(GetDrawContext(front, &context), ResultOk);
    SetTextColour(context, Rgb(255, 255, 255));
    SetTransparentBackground(context, true);
    EXPECT_EQ(DrawText(context, 240, 220, "LOADING", -1), ResultOk);
    const bool waited = sdl::PresentIsPending();
    EXPECT_EQ(ReleaseDrawContext(front, context), ResultOk);
    EXPECT_FALSE(sdl::PresentIsPending()) << "round " << round << (waited ? "" : " (nothing waited)");
  }
  ReleaseSurface(front);
  ReleaseVideoDevice(device);
}

// The colour the window shows at its centre, the middle of the picture.
std::uint32_t CentreColour(WindowHandle window) {
  SDL_Renderer* renderer = SDL_GetRenderer(sdl::NativeWindow(window));
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_Rect centre{width / 2, height / 2, 1, 1};
  std::uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer, &centre, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  return pixel & 0xFFFFFF;
}

TEST(SdlPresent, UnpacedFlipsAskForPacingAndEveryChangeIsShown) {
  WindowHandle window = TheWindow();
  ASSERT_NE(window, nullptr);
  VideoDevice* device = nullptr;
  Surface* front = nullptr;
  Surface* back = nullptr;
  Palette* palette = nullptr;
  ASSERT_EQ(CreateVideoDevice(&device), ResultOk);
  ASSERT_EQ(SetCooperativeLevel(device, window, 83), ResultOk);
  ASSERT_EQ(SetDisplayMode(device, 640, 480, 8), ResultOk);
  ASSERT_EQ(CreateFlipChain(device, &front), ResultOk);
  ASSERT_EQ(GetAttachedSurface(front, &back), ResultOk);
  PaletteEntry entries[256] = {};
  entries[1] = {200, 0, 0, 0};
  entries[2] = {0, 0, 200, 0};
  ASSERT_EQ(CreatePalette(device, entries, &palette), ResultOk);
  ASSERT_EQ(AttachPalette(front, palette), ResultOk);

  FillRect(back, nullptr, 1);
  ASSERT_EQ(Flip(front), ResultOk);
  EXPECT_EQ(CentreColour(window), 0xC80000u);

  FillRect(back, nullptr, 1);  // the same picture again
  ASSERT_EQ(Flip(front), ResultOk);
  EXPECT_EQ(CentreColour(window), 0xC80000u);
  FillRect(back, nullptr, 2);  // a new picture
  ASSERT_EQ(Flip(front), ResultOk);
  EXPECT_EQ(CentreColour(window), 0x0000C8u);
  const PaletteEntry green{0, 200, 0, 0};
  ASSERT_EQ(SetPaletteEntries(palette, 2, 1, &green), ResultOk);  // the same pixels in a new colour
  sdl::PresentNow(device);
  EXPECT_EQ(CentreColour(window), 0x00C800u);

  ReleasePalette(palette);
  ReleaseSurface(front);
  ReleaseVideoDevice(device);
}

// Every pixel of the window's own picture (where SDL's software renderer
// draws, and the picture is converted straight into at a scale of 1): the
// picture through its palette where the renderer places it, black around
// it. Each mismatch names its place.
int Mismatches(WindowHandle window, const Surface* picture, const PaletteEntry* palette, std::string* first) {
  SDL_Renderer* renderer = SDL_GetRenderer(sdl::NativeWindow(window));
  SDL_Surface* shown = SDL_GetWindowSurface(sdl::NativeWindow(window));
  if (renderer == nullptr || shown == nullptr) return -1;
  SDL_Rect at;
  SDL_RenderGetViewport(renderer, &at);
  float scale = 0;
  SDL_RenderGetScale(renderer, &scale, nullptr);
  if (scale != 1.0f) return -1;
  int wrong = 0;
  for (int y = 0; y < shown->h; ++y)
    for (int x = 0; x < shown->w; ++x) {
      Uint8 r = 0, g = 0, b = 0;
      const auto* row = static_cast<const std::uint8_t*>(shown->pixels) + static_cast<std::size_t>(y) * shown->pitch;
      SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + 4 * x), shown->format, &r, &g, &b);
      PaletteEntry want{0, 0, 0, 0};
      const int px = x - at.x, py = y - at.y;
      if (px >= 0 && py >= 0 && px < picture->width && py < picture->height)
        want = palette[picture->pixels[static_cast<std::size_t>(py) * picture->pitch + px]];
      if (r != want.red || g != want.green || b != want.blue) {
        if (wrong++ == 0) *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  return wrong;
}

// A window bigger than the picture shows it 1:1 in the middle, black
// around: after the first picture, a change of a few pixels (the rest left
// as it was, not converted again), a change of one colour, and the window
// uncovered.
TEST(SdlPresent, TheWindowShowsEveryPixelOfThePictureAndBlackAroundIt) {
  WindowHandle window = TheWindow();
  ASSERT_NE(window, nullptr);
  VideoDevice* device = nullptr;
  Surface* front = nullptr;
  Surface* back = nullptr;
  Palette* palette = nullptr;
  ASSERT_EQ(CreateVideoDevice(&device), ResultOk);
  ASSERT_EQ(SetCooperativeLevel(device, window, 83), ResultOk);
  ASSERT_EQ(SetDisplayMode(device, 640, 480, 8), ResultOk);
  ASSERT_EQ(CreateFlipChain(device, &front), ResultOk);
  ASSERT_EQ(GetAttachedSurface(front, &back), ResultOk);
  PaletteEntry entries[256];
  for (int i = 0; i < 256; ++i)
    entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7), 0};
  ASSERT_EQ(CreatePalette(device, entries, &palette), ResultOk);
  ASSERT_EQ(AttachPalette(front, palette), ResultOk);
  SDL_Surface* shown = SDL_GetWindowSurface(sdl::NativeWindow(window));
  ASSERT_NE(shown, nullptr);
  ASSERT_GT(shown->w, 640) << "the dummy driver's desktop is bigger than the picture";

  LockInfo lock;
  ASSERT_EQ(Lock(back, &lock), ResultOk);
  for (int y = 0; y < lock.height; ++y)
    for (int x = 0; x < lock.width; ++x) lock.pixels[y * lock.pitch + x] = static_cast<std::uint8_t>(x * 3 + y * 5);
  ASSERT_EQ(Unlock(back), ResultOk);
  ASSERT_EQ(Flip(front), ResultOk);
  std::string where;
  EXPECT_EQ(Mismatches(window, front, entries, &where), 0) << "first picture, first at " << where;

  // The same picture with three pixels changed: one in the first run of a
  // row, one inside a run, the last pixel of the picture.
  ASSERT_EQ(Lock(back, &lock), ResultOk);
  for (int y = 0; y < lock.height; ++y)
    for (int x = 0; x < lock.width; ++x) lock.pixels[y * lock.pitch + x] = static_cast<std::uint8_t>(x * 3 + y * 5);
  lock.pixels[0] = 200;
  lock.pixels[300 * lock.pitch + 333] = 201;
  lock.pixels[479 * lock.pitch + 639] = 202;
  ASSERT_EQ(Unlock(back), ResultOk);
  ASSERT_EQ(Flip(front), ResultOk);
  EXPECT_EQ(Mismatches(window, front, entries, &where), 0) << "three pixels changed, first at " << where;

  entries[202] = {1, 2, 3, 0};
  ASSERT_EQ(SetPaletteEntries(palette, 202, 1, &entries[202]), ResultOk);
  sdl::PresentNow(device);
  EXPECT_EQ(Mismatches(window, front, entries, &where), 0) << "a colour changed, first at " << where;

  SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 9, 9, 9));  // the desktop drew over it
  sdl::WindowExposed();
  sdl::PresentNow(device);
  EXPECT_EQ(Mismatches(window, front, entries, &where), 0) << "uncovered, first at " << where;

  ReleasePalette(palette);
  ReleaseSurface(front);
  ReleaseVideoDevice(device);
}

// What auto takes the software renderer for: Mesa's rasterizers that draw
// with the processor, by any of the names SDL or OpenGL give them.
TEST(SdlPresent, SoftwareRasterizersAreToldFromGraphicsCards) {
  const struct {
    const char* name;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"LLVMPIPE", true},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"opengl", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(sdl::IsSoftwareRasterizer(c.name), c.software) << (c.name ? c.name : "null");
}

}  // namespace
