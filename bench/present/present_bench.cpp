// What one frame costs to show on the SDL backend. Without a display the
// dummy video driver stands in (its software renderer does the same
// conversion and upload). Presenting must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_backend.h"
#include "platform/video.h"
#include "platform/window.h"

namespace {

platform::VideoDevice* device = nullptr;
platform::Surface* front = nullptr;
platform::Palette* palette = nullptr;

int Procedure(platform::WindowHandle, const platform::Message&) { return 0; }

bool SetUpScreen() {
  platform::RegisterWindowClass("Nadir Blaze", &Procedure);
  platform::WindowHandle window = platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
  if (window == nullptr || platform::CreateVideoDevice(&device) != platform::ResultOk ||
      platform::SetCooperativeLevel(device, window, 0) != platform::ResultOk ||
      platform::SetDisplayMode(device, 640, 480, 8) != platform::ResultOk ||
      platform::CreateFlipChain(device, &front) != platform::ResultOk)
    return false;
  platform::PaletteEntry entries[256];
  for (int i = 0; i < 256; ++i)
    entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i * 7), 0};
  platform::CreatePalette(device, entries, &palette);
  platform::AttachPalette(front, palette);
  for (size_t i = 0; i < front->pixels.size(); ++i) front->pixels[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  return true;
}

// Every frame a new picture (one pixel changes), as in a stage: a picture
// the texture holds already is not converted again.
void ConvertAndUpload(benchmark::State& state) {
  for (auto _ : state) {
    front->pixels[front->pixels.size() / 2] ^= 1;
    platform::sdl::UploadFront(device);
  }
}
BENCHMARK(ConvertAndUpload)->Unit(benchmark::kMicrosecond);

void WholePresent(benchmark::State& state) {
  for (auto _ : state) {
    front->pixels[front->pixels.size() / 2] ^= 1;
    platform::sdl::PresentNow(device);
  }
}
BENCHMARK(WholePresent)->Unit(benchmark::kMicrosecond);

// The same picture again, as on the title menu.
void PresentTheSamePicture(benchmark::State& state) {
  for (auto _ : state) platform::sdl::PresentNow(device);
}
BENCHMARK(PresentTheSamePicture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (!SetUpScreen()) {
    std::fprintf(stderr, "bench_present: no screen to present on\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::ReleasePalette(palette);
  platform::ReleaseSurface(front);
  platform::ReleaseVideoDevice(device);
  return 0;
}
