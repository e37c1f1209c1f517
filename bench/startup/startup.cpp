// Start-up as the player waits for it: from exec to the first picture, for
// the game's settled title menu (bench_startup_game) and for a trivial SDL
// program that opens a window and shows one frame (bench_startup_trivial),
// each started afresh, in turn, RUNS times, full screen and in a window.
// Prints the medians in milliseconds and "startup_ratio X" (full screen)
// and "startup_window_ratio X", the game's median over the trivial one's:
//   bench_startup [RUNS]
// The two programs are found beside this one.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from exec to the time the program printed; negative when it
// failed.
double TimeToPicture(const std::string& program, bool windowed) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char window[] = "window";
  char* argv[] = {const_cast<char*>(program.c_str()), windowed ? window : nullptr, nullptr};
  pid_t child = 0;
  const long long start = Now();
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
  return (std::atoll(text.c_str()) - start) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
  if (runs < 1) {
    std::fprintf(stderr, "usage: bench_startup [RUNS]\n");
    return 2;
  }
  std::string self(argv[0]);
  const std::string folder = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
  const std::string game = folder + "/bench_startup_game";
  const std::string trivial = folder + "/bench_startup_trivial";
  for (const bool windowed : {false, true}) {
    std::vector<double> games, trivials;
    for (int i = 0; i < runs; ++i) {
      // In turn, so that the machine's load falls on both alike.
      const double g = TimeToPicture(game, windowed);
      const double t = TimeToPicture(trivial, windowed);
      if (g < 0 || t < 0) {
        std::fprintf(stderr, "bench_startup: %s failed to show its picture\n", g < 0 ? game.c_str() : trivial.c_str());
        return 1;
      }
      games.push_back(g);
      trivials.push_back(t);
    }
    std::fprintf(stderr, "%s: first menu frame %.1f ms, trivial SDL program's first frame %.1f ms (medians of %d)\n",
                 windowed ? "in a window" : "full screen", Median(games), Median(trivials), runs);
    std::printf("%s %.2f\n", windowed ? "startup_window_ratio" : "startup_ratio", Median(games) / Median(trivials));
  }
  return 0;
}
