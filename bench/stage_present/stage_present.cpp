// A stage frame as the player's machine does it: the first stage with two
// ships that fire on every frame and never die, each frame's logic, drawing
// and flip with its present (the conversion through the palette, the upload
// and the renderer), on the SDL backend. Without a display SDL's dummy
// video driver stands in; under an X server (Xvfb) the picture goes to it.
// The frame timer reads a counter on which each frame's slot has just come,
// so no frame waits and every frame is drawn: what is timed is the frame's
// own work (its thread's processor time). Reports the median, 90th
// percentile and worst in microseconds. Beside it, the floor any present
// has: a copy of the 8-bit frame and its conversion through a palette into
// 32-bit pixels, the median of as many frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app_run.h"
#include "engine/timing/frame_timer.h"

namespace {

// Each reading is one slot (25 ms) later, less one timer unit: the frame
// is always on time and never waits.
std::uint32_t counter = 0;
std::uint32_t SlotByReading() { return counter += 25000 - 4; }

void BM_StageFrameWithPresent(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!app_bench::EnterDataFolder()) {
    state.SkipWithError("no data folder (set NADIR_DATA_DIR)");
    return;
  }
  FrameTimer::SetCounterSource(SlotByReading);
  app_bench::StagePlay play;
  for (auto _ : state) {
    play = app_bench::StagePlay();
    play.ships = 2;
    play.maxStageTicks = static_cast<int>(state.range(0));
    play.Run();
  }
  FrameTimer::SetCounterSource(nullptr);
  state.counters["frames"] = static_cast<double>(play.frameMicroseconds.size());
  state.counters["median_us"] = play.Percentile(0.5);
  state.counters["p90_us"] = play.Percentile(0.9);
  state.counters["max_us"] = play.Percentile(1.0);
}
BENCHMARK(BM_StageFrameWithPresent)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

void BM_CopyAndConvertFloor(benchmark::State& state) {
  constexpr std::size_t Width = 640, Height = 480, Pixels = Width * Height;
  std::vector<std::uint8_t> frame(Pixels), copy(Pixels);
  std::vector<std::uint32_t> out(Pixels);
  std::uint32_t colours[256];
  for (std::size_t i = 0; i < Pixels; ++i) frame[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  for (std::uint32_t i = 0; i < 256; ++i) colours[i] = i * 0x010307u;
  std::vector<double> micros;
  for (auto _ : state) {
    micros.clear();
    for (int n = 0; n < static_cast<int>(state.range(0)); ++n) {
      const auto start = std::chrono::steady_clock::now();
      frame[n % Pixels] ^= 1;  // a new picture every frame
      std::memcpy(copy.data(), frame.data(), Pixels);
      for (std::size_t i = 0; i < Pixels; ++i) out[i] = colours[copy[i]];
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
}
BENCHMARK(BM_CopyAndConvertFloor)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
