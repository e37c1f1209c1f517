// Blit speed: BlitKeyedClipped of 16, 32 and 64 pixel sprites with about
// half their pixels transparent, and a full-screen BlitClipped, each beside
// SDL_BlitSurface on the same 8-bit pixels (SDL's colour key with RLE
// acceleration for the keyed case), the two run in turn in one program;
// the "ratio" counter is our time over SDL's. Every pass draws the sprite
// at a row of positions, some of them cut by the screen's edges, the same
// on both sides.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "platform/headless/control.h"
#include "platform/window.h"

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// A diamond of opaque pixels (values 1..255) on key colour 0: half the
// square is transparent, in runs as real pictures have them.
std::vector<std::uint8_t> DiamondPixels(int size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size, 0);
  const int half = size / 2;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i)
      if (std::abs(2 * i + 1 - size) + std::abs(2 * j + 1 - size) < size)
        pixels[j * size + i] = static_cast<std::uint8_t>(1 + (i * 7 + j * 13 + half) % 255);
  return pixels;
}

std::vector<std::uint8_t> NoisePixels(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  std::uint32_t state = 12345;
  for (auto& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = static_cast<std::uint8_t>(state >> 24);
  }
  return pixels;
}

// Positions of a frame's worth of blits: most inside, some cut by an edge.
std::vector<std::pair<int, int>> Positions(int size) {
  std::vector<std::pair<int, int>> at;
  for (int k = 0; k < 64; ++k) {
    const int x = (k * 97) % (ScreenWidth + size) - size / 2;
    const int y = (k * 61) % (ScreenHeight + size) - size / 2;
    at.push_back({x, y});
  }
  return at;
}

struct Screen {
  Screen() {
    platform::headless::Reset();
    platform::RegisterWindowClass("Nadir Blaze", [](platform::WindowHandle, const platform::Message&) { return 0; });
    window = platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
    display = std::make_unique<Display>(window, ScreenWidth, ScreenHeight, 8);
  }
  platform::WindowHandle window = nullptr;
  std::unique_ptr<Display> display;
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

std::unique_ptr<Sprite> OurSprite(int width, int height, const std::vector<std::uint8_t>& pixels, bool keyed) {
  auto sprite = std::make_unique<Sprite>(TheScreen().display.get(), width, height);
  sprite->Lock();
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) sprite->WritePixel(i, j, pixels[j * width + i]);
  sprite->Unlock();
  if (keyed) sprite->SetColourKey(0);
  return sprite;
}

SDL_Surface* SdlSurface(int width, int height, const std::vector<std::uint8_t>* pixels) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  if (pixels) {
    for (int j = 0; j < height; ++j)
      std::memcpy(static_cast<std::uint8_t*>(s->pixels) + j * s->pitch, pixels->data() + j * width, width);
  }
  return s;
}

using BenchClock = std::chrono::steady_clock;

// Runs the two sides in turn, one pass each per iteration (which goes first
// alternates), so that the machine's load falls on both alike, and reports
// each side's time per pass and ours over SDL's.
template <typename Ours, typename Theirs>
void InTurn(benchmark::State& state, Ours ours, Theirs theirs) {
  double oursSeconds = 0, theirsSeconds = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool runOurs = (side == 0) == oursFirst;
      const auto start = BenchClock::now();
      if (runOurs) ours();
      else theirs();
      benchmark::ClobberMemory();
      const double spent = std::chrono::duration<double>(BenchClock::now() - start).count();
      (runOurs ? oursSeconds : theirsSeconds) += spent;
    }
    oursFirst = !oursFirst;
  }
  const double passes = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursSeconds / passes * 1e6;
  state.counters["sdl_us"] = theirsSeconds / passes * 1e6;
  state.counters["ratio"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0;
}

// BlitKeyedClipped beside SDL's colour-keyed blit with RLE acceleration, a
// frame's worth of sprites of one size.
void BM_KeyedClippedBesideSdlRle(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const auto pixels = DiamondPixels(size);
  auto sprite = OurSprite(size, size, pixels, true);
  Sprite* back = TheScreen().display->backBuffer.get();
  SDL_Surface* theirSprite = SdlSurface(size, size, &pixels);
  SDL_Surface* screen = SdlSurface(ScreenWidth, ScreenHeight, nullptr);
  SDL_SetColorKey(theirSprite, SDL_TRUE, 0);
  SDL_SetSurfaceRLE(theirSprite, 1);
  const auto at = Positions(size);
  InTurn(
      state, [&] { for (auto [x, y] : at) sprite->BlitKeyedClipped(x, y, back); },
      [&] {
        for (auto [x, y] : at) {
          SDL_Rect to{x, y, size, size};
          SDL_BlitSurface(theirSprite, nullptr, screen, &to);
        }
      });
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(at.size()) * 2);
  SDL_FreeSurface(theirSprite);
  SDL_FreeSurface(screen);
}

// A full-screen BlitClipped (a scrolling background cut at the top) beside
// SDL's plain blit of the same picture.
void BM_FullScreenClippedBesideSdl(benchmark::State& state) {
  const auto pixels = NoisePixels(ScreenWidth, ScreenHeight);
  auto picture = OurSprite(ScreenWidth, ScreenHeight, pixels, false);
  Sprite* back = TheScreen().display->backBuffer.get();
  SDL_Surface* theirPicture = SdlSurface(ScreenWidth, ScreenHeight, &pixels);
  SDL_Surface* screen = SdlSurface(ScreenWidth, ScreenHeight, nullptr);
  int scroll = 0;
  InTurn(
      state, [&] { picture->BlitClipped(0, scroll - 8, back); },
      [&] {
        SDL_Rect to{0, scroll - 8, ScreenWidth, ScreenHeight};
        SDL_BlitSurface(theirPicture, nullptr, screen, &to);
        scroll = (scroll + 1) & 7;
      });
  SDL_FreeSurface(theirPicture);
  SDL_FreeSurface(screen);
}

BENCHMARK(BM_KeyedClippedBesideSdlRle)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_FullScreenClippedBesideSdl);

}  // namespace

BENCHMARK_MAIN();
