// A small program on the real backend for the smoke test: opens the game
// window, sets a palette, fills the back buffer with one colour (its top-left
// corner with another), flips, and
// runs the message loop until the window is closed.
#include "platform/video.h"
#include "platform/window.h"

namespace {

platform::VideoDevice* device = nullptr;
platform::Surface* front = nullptr;
platform::Palette* palette = nullptr;

int Procedure(platform::WindowHandle, const platform::Message& message) {
  if (message.kind == platform::MessageDestroy) {
    platform::ReleasePalette(palette);
    platform::ReleaseSurface(front);
    platform::ReleaseVideoDevice(device);
    platform::PostQuitMessage(0);
  }
  return message.kind == platform::MessageSetCursor;
}

}  // namespace

int main() {
  platform::RegisterWindowClass("Nadir Blaze", &Procedure);
  platform::WindowHandle window = platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
  if (window == nullptr) return 2;
  platform::ShowGameWindow(window);
  if (platform::CreateVideoDevice(&device) != platform::ResultOk ||
      platform::SetCooperativeLevel(device, window, 83) != platform::ResultOk ||
      platform::SetDisplayMode(device, 640, 480, 8) != platform::ResultOk ||
      platform::CreateFlipChain(device, &front) != platform::ResultOk)
    return 3;
  platform::PaletteEntry entries[256] = {};
  entries[7] = {32, 200, 96, 0};
  entries[9] = {240, 40, 160, 0};
  platform::CreatePalette(device, entries, &palette);
  platform::AttachPalette(front, palette);
  platform::Surface* back = nullptr;
  platform::GetAttachedSurface(front, &back);
  platform::FillRect(back, nullptr, 7);
  const platform::Rect corner{0, 0, 16, 16};  // shows where the picture sits on the screen
  platform::FillRect(back, &corner, 9);
  platform::Flip(front);

  platform::Message message;
  while (platform::GetMessage(&message)) platform::DispatchMessage(message);
  return static_cast<int>(message.param);
}
