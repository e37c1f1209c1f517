// The campaign's loading between stages on the SDL backend: a two-player
// game whose every stage is cleared a second into its lead-in (the script
// is marked ended while no enemy is up), stage 1 to stage 4 in a row. For
// each change of stage it takes the time from the start of the cleared
// stage's last frame (the one that shows "Stage Clear!!") to the present of
// the next stage's first frame, less the parts that are paced on purpose:
// the plate's pause and the fade's 83 steps. What is left is loading:
//   bench_stage_load
// prints "stage_load_ms X" (the most of the three changes), the three on
// standard error, "stage_rss_mb N X" (the resident memory a second into
// stage N) for each stage, and "memory_growth_mb X", the fourth's less the
// first's.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app_run.h"
#include "engine/graphics/display.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int Stages = 4;
constexpr int ClearAfterFrames = 40;  // a second into the lead-in

struct Run {
  int stageNumber = 0;     // the stage being played
  bool clearing = false;   // its end was asked for in this tick
  std::uint64_t clearTick = 0;  // the start of that tick, on the presents' counter
  std::size_t presentsBefore = 0;  // presents logged when the next stage began
  std::vector<std::uint64_t> presents;
  std::vector<double> loadMilliseconds;
  std::vector<double> residentMegabytes;  // a second into each stage
  bool waitingForFirstFrame = false;
  bool done = false;

  static void Before(void* context, int tick) {
    auto* self = static_cast<Run*>(context);
    Game* game = theGame;
    if (game == nullptr) return;
    if (tick == 1 && game->mode == ModeMenu) {
      game->CreatePlayers(2);
      game->SetMode(ModeStage);
    }
    if (game->mode != ModeStage || !game->stage) return;
    for (int i = 0; i < game->playerCount; ++i) game->players[i].energy = PlayerShip::MaxEnergy;
    Stage& stage = *game->stage;
    if (stage.frame == -LeadInFrames + ClearAfterFrames && stage.enemies.Empty() && !self->clearing) {
      self->residentMegabytes.push_back(app_bench::ResidentMegabytes());
      if (game->stageNumber >= Stages) {
        self->done = true;
        return;
      }
      stage.scriptEnded = 1;
      self->clearing = true;
      self->stageNumber = game->stageNumber;
      self->clearTick = SDL_GetPerformanceCounter();
    }
  }

  static bool After(void* context, int tick) {
    auto* self = static_cast<Run*>(context);
    Game* game = theGame;
    if (tick < 1) return true;
    if (self->done || game == nullptr || game->mode != ModeStage) return false;
    if (self->clearing) {
      self->clearing = false;
      if (game->stageNumber != self->stageNumber + 1) return false;  // no next stage
      self->presentsBefore = self->presents.size();
      self->waitingForFirstFrame = true;
      return true;
    }
    if (self->waitingForFirstFrame && self->presents.size() > self->presentsBefore) {
      self->waitingForFirstFrame = false;
      // The first present after the change is the next stage's first frame.
      const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
      const double between = static_cast<double>(self->presents[self->presentsBefore] - self->clearTick) / frequency;
      const double paced = EndingPause / 1000.0 +
                           Display::FadeSteps * 6.0 * 256 * Display::FadeMicrosecondsPerEntry / 1e6;
      self->loadMilliseconds.push_back((between - paced) * 1000.0);
    }
    return true;
  }
};

}  // namespace

int main() {
  if (!app_bench::EnterDataFolder()) {
    std::fprintf(stderr, "bench_stage_load: no data folder (set NADIR_DATA_DIR)\n");
    return 1;
  }
  Run run;
  platform::sdl::LogPresentTimes(&run.presents);
  run.presents.reserve(100000);
  ProgramHooks hooks;
  hooks.context = &run;
  hooks.beforeTick = &Run::Before;
  hooks.afterTick = &Run::After;
  RunProgram(CommandLine{}, &hooks);
  platform::sdl::LogPresentTimes(nullptr);
  if (run.loadMilliseconds.size() != Stages - 1) {
    std::fprintf(stderr, "bench_stage_load: %zu of %d changes of stage seen (does the data folder hold STAGE1-4.SRT?)\n",
                 run.loadMilliseconds.size(), Stages - 1);
    return 1;
  }
  for (std::size_t i = 0; i < run.loadMilliseconds.size(); ++i)
    std::fprintf(stderr, "  stage %zu to %zu: %.1f ms of loading\n", i + 1, i + 2, run.loadMilliseconds[i]);
  std::printf("stage_load_ms %.1f\n", *std::max_element(run.loadMilliseconds.begin(), run.loadMilliseconds.end()));
  for (std::size_t i = 0; i < run.residentMegabytes.size(); ++i)
    std::printf("stage_rss_mb %zu %.1f\n", i + 1, run.residentMegabytes[i]);
  if (run.residentMegabytes.size() == Stages)
    std::printf("memory_growth_mb %.1f\n", run.residentMegabytes[Stages - 1] - run.residentMegabytes[0]);
  return 0;
}
