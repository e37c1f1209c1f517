// The game's start on the headless backend: window, devices, every picture
// and sound of the catalogue with their shadows and silhouettes, the title
// menu, up to its first drawn frame. The aim is under 0.5 s.
#include <benchmark/benchmark.h>

#include "app_run.h"
#include "platform/headless/control.h"

namespace {

void BM_StartToFirstMenuFrame(benchmark::State& state) {
  if (!app_bench::EnterDataFolder()) {
    state.SkipWithError("no data folder (set NADIR_DATA_DIR)");
    return;
  }
  double worst = 0;
  for (auto _ : state) {
    platform::headless::Reset();
    double seconds = app_bench::StartToFirstMenuFrame();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_s"] = worst;
  state.counters["under_0.5s"] = worst < 0.5 ? 1 : 0;
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
