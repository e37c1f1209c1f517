// The whole first stage on the headless backend with two ships that fire on
// every frame and never die: each stage frame's own work, as its thread's
// processor time (controls, events, updates, collisions, drawing, and the
// pacing wait's readings of the virtual clock, a microsecond or two; what
// reading the thread's clock itself costs is taken off), and the resident
// memory while playing. The aims are a median under 40 us and
// under 120 MB.
#include <benchmark/benchmark.h>

#include "app_run.h"
#include "platform/headless/control.h"

namespace {

void BM_WholeFirstStage(benchmark::State& state) {
  if (!app_bench::EnterDataFolder()) {
    state.SkipWithError("no data folder (set NADIR_DATA_DIR)");
    return;
  }
  app_bench::StagePlay play;
  for (auto _ : state) {
    platform::headless::Reset();
    play = app_bench::StagePlay();
    play.ships = static_cast<int>(state.range(0));
    play.Run();
  }
  state.counters["frames"] = static_cast<double>(play.frameMicroseconds.size());
  state.counters["stage_cleared"] = play.stageEnded ? 1 : 0;
  state.counters["median_us"] = play.Percentile(0.5);
  state.counters["clock_overhead_us"] = play.clockOverhead;
  state.counters["p90_us"] = play.Percentile(0.9);
  state.counters["max_us"] = play.Percentile(1.0);
  state.counters["peak_rss_MB"] = play.peakMegabytes;
  state.counters["median_under_1ms"] = play.Percentile(0.5) < 1000 ? 1 : 0;
  state.counters["rss_under_120MB"] = play.peakMegabytes < 120 ? 1 : 0;
}
BENCHMARK(BM_WholeFirstStage)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
