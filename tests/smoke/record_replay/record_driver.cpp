// A game played in the real window, recorded, then replayed headless: the
// driver starts nadir-blaze with --record and --trace on an X display,
// plays about a minute of scripted keys as a person would (a game with
// moves, shots, bombs and weapon switches, then Escape until it closes),
// then runs nadir-replay on the recording and expects the
// same trace, line by line, apart from the fields only the real clock
// decides.
//
//   record_driver GAME REPLAY DATADIR WORKDIR
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/smoke/x_game_input.h"
#include "tests/smoke/x_window_search.h"

namespace {

using Clock = std::chrono::steady_clock;

::Display* display = nullptr;

// Fields whose values the real clock decides (see the README): whether a
// sound that has only one copy is still sounding when it is played again.
const char* const ClockFields[] = {"sounds"};

void SendKey(::Display* on, KeySym key, bool down) {
  SendKeyEvent(on, FindWindowNamed(on, DefaultRootWindow(on), "Nadir Blaze"), key, down ? KeyPress : KeyRelease);
}

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void Hold(KeySym key, int milliseconds) {
  SendKey(display, key, true);
  Sleep(milliseconds);
  SendKey(display, key, false);
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string WithoutClockFields(std::string line) {
  for (const char* field : ClockFields) {
    line = std::regex_replace(line, std::regex(std::string(",\"") + field + "\":\\[[^\\]]*\\]"), "");
  }
  return line;
}

// Runs a program and answers its exit status (-1 when it did not end well).
int Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  pid_t child = fork();
  if (child == 0) {
    for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitForWindow(double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (FindWindowNamed(display, DefaultRootWindow(display), "Nadir Blaze")) return true;
    Sleep(100);
  }
  return false;
}

// A minute of play: start a one-player game, fly and fire, bomb and
// switch weapons, then leave the stage and close the game.
void Play() {
  Sleep(1500);
  Hold(XK_Return, 150);
  Sleep(2500);
  const auto end = Clock::now() + std::chrono::seconds(56);
  for (int round = 0; Clock::now() < end; ++round) {
    KeySym side = round % 2 ? XK_Left : XK_Right;
    SendKey(display, side, true);
    for (int shot = 0; shot < 4; ++shot) {
      Hold(XK_Return, 60);
      Sleep(90);
    }
    SendKey(display, side, false);
    Hold(round % 3 ? XK_Up : XK_Down, 250);
    if (round % 5 == 2) Hold(XK_Shift_R, 80);
    if (round % 7 == 3) Hold(XK_Control_R, 80);
    if (round % 4 == 1) Hold(XK_KP_8, 200);
    Sleep(120);
  }
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s GAME REPLAY DATADIR WORKDIR\n", argv[0]);
    return 2;
  }
  const std::string game = argv[1], replay = argv[2], data = argv[3], work = argv[4];
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  display = XOpenDisplay(nullptr);
  if (!display) return Fail("no X display");
  std::system(("rm -rf '" + work + "' && mkdir -p '" + work + "/home'").c_str());
  const std::string recording = work + "/game.rec", realTrace = work + "/real.jsonl",
                    replayTrace = work + "/replay.jsonl";

  // The player's folders in the work folder: an empty high-score table, as
  // the replay's.
  const std::vector<std::string> environment = {"XDG_DATA_HOME=" + work + "/home/data",
                                                "XDG_STATE_HOME=" + work + "/home/state",
                                                "XDG_CONFIG_HOME=" + work + "/home/config"};
  pid_t child = fork();
  if (child == 0) {
    for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
    execl(game.c_str(), game.c_str(), "--data", data.c_str(), "--record", recording.c_str(), "--trace",
          realTrace.c_str(), "--objects", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!WaitForWindow(30)) {
    kill(child, SIGKILL);
    return Fail("the game window did not come up");
  }
  Play();
  // Escape until the game has closed: the first leaves the stage (or the
  // high scores), one on the title menu closes the game. One pressed during
  // the pauses of a teardown is dropped, so they come every few seconds.
  int status = 0;
  const auto end = Clock::now() + std::chrono::seconds(60);
  auto nextEscape = Clock::now();
  while (waitpid(child, &status, WNOHANG) != child) {
    if (Clock::now() > end) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return Fail("the game did not close");
    }
    if (Clock::now() >= nextEscape) {
      Hold(XK_Escape, 100);
      nextEscape = Clock::now() + std::chrono::seconds(3);
    }
    Sleep(50);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail("the game ended with status " + std::to_string(status));
  XCloseDisplay(display);

  if (Run({replay, "--input", recording, "--ticks", "1000000", "--objects", "--trace", replayTrace, data}, {}) != 0) {
    return Fail("nadir-replay did not replay the recording");
  }
  const std::vector<std::string> real = Lines(realTrace), replayed = Lines(replayTrace);
  std::printf("%zu ticks played, %zu replayed\n", real.size(), replayed.size());
  int stageTicks = 0;
  for (std::size_t i = 0; i < real.size() && i < replayed.size(); ++i) {
    if (WithoutClockFields(real[i]) != WithoutClockFields(replayed[i])) {
      return Fail("line " + std::to_string(i + 1) + " differs:\n  played:   " + real[i] +
                  "\n  replayed: " + replayed[i]);
    }
    stageTicks += real[i].find("\"mode\":\"stage\"") != std::string::npos;
  }
  if (real.size() != replayed.size()) return Fail("the traces have different lengths");
  if (stageTicks < 1000) return Fail("only " + std::to_string(stageTicks) + " stage ticks were played");
  std::printf("same trace; %d stage ticks\n", stageTicks);
  return 0;
}
