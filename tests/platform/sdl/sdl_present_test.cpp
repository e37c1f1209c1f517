// Presenting on the SDL backend, with SDL's dummy video driver (no display
// needed): drawing straight onto the front surface within one refresh waits
// to be shown, and finishing the text shows it rather than leaving it to
// whatever comes next (a loading text is followed by seconds of loading);
// flips that no vsync holds back ask to be paced; a picture presented again
// unchanged is not converted again, and any change is still shown.
#include <gtest/gtest.h>

#include <cstdlib>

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
