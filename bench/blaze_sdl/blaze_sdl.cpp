// The game on the SDL backend, as players run it: from start to the first
// drawn title-menu frame (aim: under 0.5 s), and the resident memory over
// ten seconds of a two-player stage (aim: under 120 MB). Without a display
// it uses SDL's dummy drivers.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app_run.h"

namespace {

void UseDummyDriversWithoutADisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void BM_SdlStartToFirstMenuFrame(benchmark::State& state) {
  UseDummyDriversWithoutADisplay();
  if (!app_bench::EnterDataFolder()) {
    state.SkipWithError("no data folder (set NADIR_DATA_DIR)");
    return;
  }
  double worst = 0;
  for (auto _ : state) {
    double seconds = app_bench::StartToFirstMenuFrame();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_s"] = worst;
  state.counters["under_0.5s"] = worst < 0.5 ? 1 : 0;
}
BENCHMARK(BM_SdlStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SdlMemoryWhilePlaying(benchmark::State& state) {
  UseDummyDriversWithoutADisplay();
  if (!app_bench::EnterDataFolder()) {
    state.SkipWithError("no data folder (set NADIR_DATA_DIR)");
    return;
  }
  app_bench::StagePlay play;
  for (auto _ : state) {
    play = app_bench::StagePlay();
    play.ships = 2;
    play.maxStageTicks = 400;  // ten seconds at 40 frames a second
    play.Run();
  }
  state.counters["peak_rss_MB"] = play.peakMegabytes;
  state.counters["rss_under_120MB"] = play.peakMegabytes < 120 ? 1 : 0;
}
BENCHMARK(BM_SdlMemoryWhilePlaying)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
