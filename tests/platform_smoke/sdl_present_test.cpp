// Presenting on the SDL backend, with SDL's dummy video driver (no display
// needed): drawing straight onto the front surface within one refresh waits
// to be shown, and finishing the text shows it rather than leaving it to
// whatever comes next (a loading text is followed by seconds of loading).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/drawing.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/video.h"
#include "platform/window.h"

namespace {

using namespace platform;

int Procedure(WindowHandle, const Message&) { return 0; }

TEST(SdlPresent, TextOnTheFrontSurfaceIsShownWhenDrawingEnds) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(RegisterWindowClass("Nadir Blaze", &Procedure));
  WindowHandle window = CreateGameWindow("Nadir Blaze", "Nadir Blaze");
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

}  // namespace
