// Resident memory over a long run on the headless backend, measured from the
// first return to the title menu: 300 trips from the menu into a stage and
// back by Escape, and a soak of random two-player play, stage after stage
// (each Game Over or Stage Clear goes back to the menu, which starts the next
// two-player game). The aim is a growth under 2 MB for both. The soak is
// 144,000 ticks (an hour of play) unless NADIR_SOAK_TICKS says otherwise;
// the full soak is 1,440,000 ticks.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "app_run.h"
#include "game/screens/title_menu.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"

namespace {

using namespace platform;

struct Soak {
  bool trips = false;  // Escape after a short stage, instead of random play
  int stages = 0;      // stages entered
  int maxStages = 0;   // trips: stop after this many
  long maxTicks = 0;   // soak: stop after this many ticks
  long ticks = 0;
  int modeTicks = 0;   // ticks since the mode changed
  GameMode lastMode = ModeMenu;
  // Measured on each return to the menu, when a stage has been torn down:
  // within a stage the memory rises and falls with what it shows.
  double baseMegabytes = 0;  // at the first return
  double peakMegabytes = 0;  // the most at a later one
  double stageMegabytes = 0;  // the most seen within a stage, for comparison
  std::mt19937 random{20240601};

  static void Before(void* context, int) {
    auto* self = static_cast<Soak*>(context);
    // The backend records every sound and music command: not the game's memory.
    headless::ClearLogs();
    headless::ClearLogs();
    if (!theGame) return;
    if (theGame->mode != self->lastMode) {
      self->lastMode = theGame->mode;
      self->modeTicks = 0;
      if (theGame->mode == ModeStage) ++self->stages;
    }
    const int t = self->modeTicks++;
    if (theGame->mode == ModeMenu) {
      // Down to "2 Player Game", then Return.
      headless::SetKeysHeld(t == 2 ? std::vector<int>{KeyDown}
                            : t == 4 ? std::vector<int>{KeyReturn}
                                     : std::vector<int>{});
      return;
    }
    if (self->trips) {
      headless::ReleaseAllKeys();
      if (t == 60) headless::QueueWindowEvent(headless::WindowEventEscape);
      return;
    }
    // Each player's keys change every few ticks, each held half the time.
    if (t % 6 != 0) return;
    static const int keys[] = {KeyUp,     KeyDown, KeyLeft, KeyRight, KeyReturn, KeyRightShift,
                               KeyRightControl, KeyW, KeyX, KeyA, KeyD, KeyLeftControl,
                               KeyLeftShift, KeyS};
    std::vector<int> held;
    for (int key : keys) {
      if (self->random() % 2) held.push_back(key);
    }
    if (self->random() % 200 == 0) held.push_back(KeyF1);
    headless::SetKeysHeld(held);
  }

  static bool After(void* context, int) {
    auto* self = static_cast<Soak*>(context);
    ++self->ticks;
    if (!theGame) return false;
    const bool inMenu = theGame->mode == ModeMenu;
    // The menu did not start a game.
    if (inMenu && self->lastMode == ModeMenu && self->modeTicks > 100) return false;
    const bool returned = inMenu && self->lastMode != ModeMenu;  // the first menu tick after a stage
    if (returned && self->baseMegabytes == 0) {
      self->baseMegabytes = app_bench::ResidentMegabytes();
    } else if (returned) {
      self->peakMegabytes = std::max(self->peakMegabytes, app_bench::ResidentMegabytes());
    } else if (!inMenu && self->ticks % 500 == 0) {
      self->stageMegabytes = std::max(self->stageMegabytes, app_bench::ResidentMegabytes());
    }
    if (self->trips) return !(inMenu && self->stages >= self->maxStages);
    return self->ticks < self->maxTicks;
  }

  void Run() {
    malloc_trim(0);  // what an earlier run freed does not hide this run's growth
    ProgramHooks hooks;
    hooks.context = this;
    hooks.beforeTick = &Before;
    hooks.afterTick = &After;
    RunProgram(CommandLine{}, &hooks);
  }
};

void Report(benchmark::State& state, const Soak& soak) {
  const double growth = std::max(0.0, soak.peakMegabytes - soak.baseMegabytes);
  state.counters["stages"] = soak.stages;
  state.counters["ticks"] = static_cast<double>(soak.ticks);
  state.counters["first_stage_rss_MB"] = soak.baseMegabytes;
  state.counters["in_stage_peak_MB"] = soak.stageMegabytes;
  state.counters["growth_MB"] = growth;
  state.counters["growth_under_2MB"] = growth < 2 ? 1 : 0;
}

void BM_MenuStageTrips(benchmark::State& state) {
  if (!app_bench::EnterDataFolder()) {
    state.SkipWithError("no data folder (set NADIR_DATA_DIR)");
    return;
  }
  Soak soak;
  for (auto _ : state) {
    headless::Reset();
    soak = Soak();
    soak.trips = true;
    soak.maxStages = 300;
    soak.Run();
  }
  Report(state, soak);
}
BENCHMARK(BM_MenuStageTrips)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RandomTwoPlayerSoak(benchmark::State& state) {
  if (!app_bench::EnterDataFolder()) {
    state.SkipWithError("no data folder (set NADIR_DATA_DIR)");
    return;
  }
  const char* ticks = std::getenv("NADIR_SOAK_TICKS");
  Soak soak;
  for (auto _ : state) {
    headless::Reset();
    soak = Soak();
    soak.maxTicks = ticks ? std::max(1L, std::atol(ticks)) : 144000;
    soak.Run();
  }
  Report(state, soak);
}
BENCHMARK(BM_RandomTwoPlayerSoak)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
