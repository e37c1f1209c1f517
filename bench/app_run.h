// Shared by the application's benchmarks: finding the data folder, reading
// the resident memory, and a driver that plays the first stage through the
// Game itself (no keys needed), so the same run works on either backend.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "game/app/application.h"
#include "game/app/data_folder.h"
#include "game/app/game.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"

namespace app_bench {

using Clock = std::chrono::steady_clock;

// Into the data folder, found as the game finds it: NADIR_DATA_DIR when
// set, else the build's own data folder.
inline bool EnterDataFolder() {
  const char* named = std::getenv("NADIR_DATA_DIR");
  std::string folder, notFound;
  if (!FindDataFolder(named != nullptr ? named : NADIR_BUILT_DATA, &folder, &notFound)) return false;
  return chdir(folder.c_str()) == 0 && access(DefaultStageScript, R_OK) == 0;
}

// Resident memory of this process in megabytes.
inline double ResidentMegabytes() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atof(line + 6);
  }
  std::fclose(f);
  return kb / 1024.0;
}

// Processor time of the calling thread, in microseconds.
inline double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// What reading ThreadMicroseconds itself adds to an interval between two
// readings (a system call: about a microsecond here), as the median of
// back-to-back pairs, so that a tick's figure is the tick's work alone.
inline double ThreadClockOverhead() {
  std::vector<double> pairs;
  for (int i = 0; i < 2001; ++i) {
    const double first = ThreadMicroseconds();
    pairs.push_back(ThreadMicroseconds() - first);
  }
  std::nth_element(pairs.begin(), pairs.begin() + pairs.size() / 2, pairs.end());
  return pairs[pairs.size() / 2];
}

// Plays: at tick 1 a game of `ships` ships starts; every tick each ship asks
// to fire and keeps full energy, so the whole stage is played with shots,
// explosions and coins on the screen. The run ends when the stage is over
// or after maxStageTicks.
struct StagePlay {
  int ships = 2;
  int maxStageTicks = 9000;
  // Each stage tick's work: the processor time of the thread that runs it,
  // so that time the machine gives other programs (it is shared) is not
  // counted as the frame's.
  std::vector<double> frameMicroseconds;
  double clockOverhead = 0;  // taken off each tick's figure (ThreadClockOverhead)
  double peakMegabytes = 0;
  bool stageEnded = false;
  double tickStart = 0;

  static void Before(void* context, int tick) {
    auto* self = static_cast<StagePlay*>(context);
    Game* game = theGame;
    if (tick == 1 && game && game->mode == ModeMenu) {
      game->CreatePlayers(self->ships);
      game->SetMode(ModeStage);
    }
    if (game && game->mode == ModeStage) {
      for (int i = 0; i < game->playerCount; ++i) {
        game->players[i].fireRequest = 1;
        game->players[i].energy = PlayerShip::MaxEnergy;
      }
    }
    self->tickStart = ThreadMicroseconds();
  }

  static bool After(void* context, int tick) {
    auto* self = static_cast<StagePlay*>(context);
    const double spent = std::max(0.0, ThreadMicroseconds() - self->tickStart - self->clockOverhead);
    if (tick < 2) return true;
    if (!theGame || theGame->mode != ModeStage) {
      self->stageEnded = true;
      return false;
    }
    self->frameMicroseconds.push_back(spent);
    if (self->frameMicroseconds.size() % 100 == 0) {
      self->peakMegabytes = std::max(self->peakMegabytes, ResidentMegabytes());
    }
    return static_cast<int>(self->frameMicroseconds.size()) < self->maxStageTicks;
  }

  void Run() {
    clockOverhead = ThreadClockOverhead();
    ProgramHooks hooks;
    hooks.context = this;
    hooks.beforeTick = &Before;
    hooks.afterTick = &After;
    RunProgram(CommandLine{}, &hooks);
  }

  double Percentile(double p) const {
    if (frameMicroseconds.empty()) return 0;
    std::vector<double> sorted = frameMicroseconds;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(p * (sorted.size() - 1))];
  }
};

// Start to the first drawn title-menu frame, in seconds; the run then ends.
inline double StartToFirstMenuFrame() {
  struct Probe {
    Clock::time_point start;
    double seconds = 0;
  } probe;
  probe.start = Clock::now();
  ProgramHooks hooks;
  hooks.context = &probe;
  hooks.afterTick = [](void* context, int) {
    auto* p = static_cast<Probe*>(context);
    p->seconds = std::chrono::duration<double>(Clock::now() - p->start).count();
    return false;
  };
  RunProgram(CommandLine{}, &hooks);
  return probe.seconds;
}

}  // namespace app_bench
