// The game as a player starts it, up to its first title-menu frame on the
// screen (the settled picture, after the loading texts; the moment it is
// shown, not the end of its tick): then it prints the monotonic clock
// (nanoseconds) and ends at once, without the teardown. Full screen, as the
// settings have it at first; in a window with the argument "window".
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app_run.h"

int main(int argc, char** argv) {
  if (!app_bench::EnterDataFolder()) {
    std::fprintf(stderr, "bench_startup_game: no data folder (set NADIR_DATA_DIR)\n");
    return 1;
  }
  ProgramHooks hooks;
  hooks.afterFrame = [](void*, int) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    _exit(0);
  };
  CommandLine line;
  line.settings.fullscreen = !(argc > 1 && std::strcmp(argv[1], "window") == 0);
  RunProgram(line, &hooks);
  return 1;
}
