// How many ticks a second the title menu runs on the SDL backend, with the
// peer measured in the same run: the frames a second of a stage, paced by
// the frame timer. Each is counted for SECONDS after a second to settle:
//   bench_menu_rate [SECONDS]
// prints "menu_ticks_per_second X", "stage_frames_per_second Y" and
// "menu_to_stage X/Y". Both should be 40.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app_run.h"

namespace {

using app_bench::Clock;

struct Run {
  double seconds = 10;
  int phase = 0;  // 0 the menu, 1 the stage, 2 done
  bool counting = false;
  Clock::time_point from;
  int firstTick = 0;
  double rates[2] = {0, 0};
  Clock::time_point phaseStart;

  // The stage's ship is kept alive, so that the stage goes on.
  static void Before(void*, int) {
    Game* game = theGame;
    if (game == nullptr || game->mode != ModeStage) return;
    for (int i = 0; i < game->playerCount; ++i) game->players[i].energy = PlayerShip::MaxEnergy;
  }

  static bool After(void* context, int tick) {
    auto* self = static_cast<Run*>(context);
    Game* game = theGame;
    if (game == nullptr) return false;
    const auto now = Clock::now();
    const GameMode wanted = self->phase == 0 ? ModeMenu : ModeStage;
    if (game->mode != wanted) return false;
    if (tick == 0 || (self->phase == 1 && self->phaseStart == Clock::time_point{})) self->phaseStart = now;
    const double since = std::chrono::duration<double>(now - self->phaseStart).count();
    if (!self->counting) {
      if (since >= 1.0) {
        self->counting = true;
        self->from = now;
        self->firstTick = tick;
      }
      return true;
    }
    const double counted = std::chrono::duration<double>(now - self->from).count();
    if (counted < self->seconds) return true;
    self->rates[self->phase] = (tick - self->firstTick) / counted;
    self->counting = false;
    if (++self->phase == 2) return false;
    // Into a stage, for the frame timer's rate.
    game->CreatePlayers(1);
    game->SetMode(ModeStage);
    self->phaseStart = Clock::time_point{};
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Run run;
  if (argc > 2 || (argc == 2 && (run.seconds = std::atof(argv[1])) <= 0)) {
    std::fprintf(stderr, "usage: bench_menu_rate [SECONDS]\n");
    return 2;
  }
  if (!app_bench::EnterDataFolder()) {
    std::fprintf(stderr, "bench_menu_rate: no data folder (set NADIR_DATA_DIR)\n");
    return 1;
  }
  ProgramHooks hooks;
  hooks.context = &run;
  hooks.beforeTick = &Run::Before;
  hooks.afterTick = &Run::After;
  RunProgram(CommandLine{}, &hooks);
  if (run.phase != 2) {
    std::fprintf(stderr, "bench_menu_rate: the run ended before it was measured\n");
    return 1;
  }
  std::printf("menu_ticks_per_second %.2f\n", run.rates[0]);
  std::printf("stage_frames_per_second %.2f\n", run.rates[1]);
  std::printf("menu_to_stage %.4f\n", run.rates[1] > 0 ? run.rates[0] / run.rates[1] : 0.0);
  return 0;
}
