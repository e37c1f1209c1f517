// The game as a player starts it, up to its first title-menu frame on the
// screen (the settled picture, after the loading texts; the moment it is
// shown, not the end of its tick): then it prints the monotonic clock
// (nanoseconds) and ends at once, without the teardown.
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "app_run.h"

int main(int, char**) {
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
  RunProgram(CommandLine{}, &hooks);
  return 1;
}
