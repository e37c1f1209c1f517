// The whole first stage on the headless backend with two ships that fire on
// every frame and never die: each stage frame's own work, as its thread's
// processor time (controls, events, updates, collisions, drawing, and the
// pacing wait's readings of the virtual clock, a microsecond or two; what
// reading the thread's clock itself costs is taken off), and the resident
// memory while playing. The aims are a median under 40 us and
// under 120 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// A peer for the figure above, from the same machine at the same moment: the
// plain copy every stage frame starts with, a 500 x 480 background and the
// 140 x 480 status panel row by row into one of two 640 x 480 buffers in
// turn, as its thread's processor time, median over 2,000 copies. A shared
// machine whose memory is slowed by its neighbours slows both alike.
void BM_PlayfieldCopyPeer(benchmark::State& state) {
  std::vector<std::uint8_t> background(500 * 8000, 1), panel(140 * 480, 2), first(640 * 480), second(640 * 480);
  std::vector<double> copies;
  for (auto _ : state) {
    copies.clear();
    for (int i = 0; i < 2000; ++i) {
      std::uint8_t* out = (i & 1) ? first.data() : second.data();
      const std::uint8_t* in = background.data() + static_cast<size_t>(i % 7000) * 500;
      const double start = app_bench::ThreadMicroseconds();
      for (int y = 0; y < 480; ++y) std::memcpy(out + y * 640, in + y * 500, 500);
      for (int y = 0; y < 480; ++y) std::memcpy(out + y * 640 + 500, panel.data() + y * 140, 140);
      copies.push_back(app_bench::ThreadMicroseconds() - start);
      benchmark::DoNotOptimize(out);
    }
  }
  std::nth_element(copies.begin(), copies.begin() + copies.size() / 2, copies.end());
  state.counters["median_us"] = copies[copies.size() / 2];
}
BENCHMARK(BM_PlayfieldCopyPeer)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
