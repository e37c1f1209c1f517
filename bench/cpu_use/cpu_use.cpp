// How much of a processor core the whole game process (every thread: the
// game's, the mixer's, the synthesiser's, the renderer's) uses on the SDL
// backend while the title menu waits or a two-player stage is played, after
// two seconds to settle:
//   bench_cpu_use menu|stage SECONDS
// prints "cpu_cores X" and, for a stage, "fps X" (the frame-rate text's
// value at the end) and the intervals between the presents of the measured
// time, from a log the SDL backend keeps in the process: "present_p50_ms X",
// "present_p99_ms X" and "dropped_frames N" (slots of 25 ms that passed
// without a present); "audio_thread_cores X", SDL's audio thread's share;
// each thread's share goes to standard error.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app_run.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using app_bench::Clock;

constexpr double SettleSeconds = 2;

double ProcessCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec / 1e6;
}

// Processor seconds of each thread, summed by thread name (the main thread
// apart: threads started by libraries may carry the program's name too).
std::map<std::string, double> ThreadCpuSeconds() {
  std::map<std::string, double> byName;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return byName;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string dir = std::string("/proc/self/task/") + entry->d_name;
    char name[64] = "?";
    if (std::FILE* f = std::fopen((dir + "/comm").c_str(), "r")) {
      if (std::fgets(name, sizeof name, f)) name[std::strcspn(name, "\n")] = '\0';
      std::fclose(f);
    }
    if (std::FILE* f = std::fopen((dir + "/stat").c_str(), "r")) {
      char line[1024];
      if (std::fgets(line, sizeof line, f)) {
        // Fields after the closing parenthesis of the name: state is 3, utime 14, stime 15.
        const char* p = std::strrchr(line, ')');
        unsigned long long user = 0, system = 0;
        if (p && std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) == 2)
          byName[std::atoi(entry->d_name) == getpid() ? std::string("(main)") : std::string(name)] +=
              (user + system) / tick;
      }
      std::fclose(f);
    }
  }
  closedir(tasks);
  return byName;
}

struct Run {
  bool stage = false;
  double seconds = 20;
  bool measuring = false;
  Clock::time_point settled;   // when measuring begins
  Clock::time_point start;
  double cpuAtStart = 0;
  std::map<std::string, double> threadsAtStart;
  double cores = 0;
  int fps = 0;
  std::map<std::string, double> threadCores;
  std::vector<std::uint64_t> presents;  // performance counter at each present
  bool done = false;

  static void Before(void* context, int tick) {
    auto* self = static_cast<Run*>(context);
    Game* game = theGame;
    if (game == nullptr) return;
    if (self->stage && tick == 1 && game->mode == ModeMenu) {
      game->CreatePlayers(2);
      game->SetMode(ModeStage);
    }
    if (game->mode == ModeStage) {
      game->showFps = 1;
      for (int i = 0; i < game->playerCount; ++i) {
        game->players[i].fireRequest = 1;
        game->players[i].energy = PlayerShip::MaxEnergy;
      }
    }
  }

  static bool After(void* context, int tick) {
    auto* self = static_cast<Run*>(context);
    const auto now = Clock::now();
    if (tick == (self->stage ? 1 : 0)) self->settled = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(SettleSeconds));
    if (tick < 1 || now < self->settled) return true;
    if (theGame == nullptr || theGame->mode != (self->stage ? ModeStage : ModeMenu)) return false;
    if (!self->measuring) {
      self->measuring = true;
      self->start = now;
      self->cpuAtStart = ProcessCpuSeconds();
      self->threadsAtStart = ThreadCpuSeconds();
      self->presents.reserve(static_cast<std::size_t>(self->seconds * 100) + 100);
      platform::sdl::LogPresentTimes(&self->presents);
      return true;
    }
    const double wall = std::chrono::duration<double>(now - self->start).count();
    if (wall < self->seconds) return true;
    self->cores = (ProcessCpuSeconds() - self->cpuAtStart) / wall;
    platform::sdl::LogPresentTimes(nullptr);
    for (const auto& [name, cpu] : ThreadCpuSeconds()) {
      const auto before = self->threadsAtStart.find(name);
      self->threadCores[name] = (cpu - (before != self->threadsAtStart.end() ? before->second : 0)) / wall;
    }
    self->fps = frameRate.value;
    self->done = true;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "menu") != 0 && std::strcmp(argv[1], "stage") != 0) || std::atof(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: bench_cpu_use menu|stage SECONDS\n");
    return 2;
  }
  if (!app_bench::EnterDataFolder()) {
    std::fprintf(stderr, "bench_cpu_use: no data folder (set NADIR_DATA_DIR)\n");
    return 1;
  }
  Run run;
  run.stage = std::strcmp(argv[1], "stage") == 0;
  run.seconds = std::atof(argv[2]);
  ProgramHooks hooks;
  hooks.context = &run;
  hooks.beforeTick = &Run::Before;
  hooks.afterTick = &Run::After;
  RunProgram(CommandLine{}, &hooks);
  if (!run.done) {
    std::fprintf(stderr, "bench_cpu_use: the run ended before it was measured\n");
    return 1;
  }
  for (const auto& [name, cores] : run.threadCores)
    if (cores >= 0.005) std::fprintf(stderr, "  thread %-16s %.3f\n", name.c_str(), cores);
  std::printf("cpu_cores %.3f\n", run.cores);
  // SDL's audio thread (SDLAudioP2 and the like), where the mixer and
  // FluidSynth render.
  double audio = 0;
  for (const auto& [name, cores] : run.threadCores)
    if (name.rfind("SDLAudio", 0) == 0) audio += cores;
  std::printf("audio_thread_cores %.4f\n", audio);
  if (run.stage) std::printf("fps %d\n", run.fps);
  if (run.stage && run.presents.size() > 2) {
    const double tickMs = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    std::vector<double> intervals;
    int dropped = 0;
    for (std::size_t i = 1; i < run.presents.size(); ++i) {
      intervals.push_back(static_cast<double>(run.presents[i] - run.presents[i - 1]) * tickMs);
      // An interval of two slots or more left a frame unshown.
      if (intervals.back() >= 37.5) dropped += static_cast<int>((intervals.back() + 12.5) / 25.0) - 1;
    }
    std::sort(intervals.begin(), intervals.end());
    const auto at = [&](double share) {
      return intervals[std::min(intervals.size() - 1, static_cast<std::size_t>(share * intervals.size()))];
    };
    std::printf("present_p50_ms %.2f\npresent_p99_ms %.2f\ndropped_frames %d\npresents %zu\n", at(0.5),
                at(0.99), dropped, run.presents.size());
  }
  return 0;
}
