// Plays nadir-blaze on an X display as a person would: it starts (at a first
// start How to Play comes first, and Escape leaves it), shows the title
// menu (not blank, the first entry red and the next two white),
// Return starts a stage, Escape brings the menu back, and Escape again
// closes the game with exit code 0.
//
// With a DATADIR, the game is started with --data DATADIR in an empty folder
// made for it (FOLDER "-"), with a home of its own: afterwards debug.log is
// in the state folder, the data folder is as it was, and nothing is left in
// the temporary folder or the folder it started in. Without one it is
// started in FOLDER as it is, in the caller's environment.
//
//   blaze_smoke_driver GAME FOLDER [DATADIR]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/smoke/x_game_input.h"
#include "tests/smoke/x_window_search.h"

namespace {

using Clock = std::chrono::steady_clock;

::Display* display = nullptr;
pid_t child = 0;

// The screen, read as the player sees it.
struct Capture : ScreenCapture {
  bool Take() { return ScreenCapture::Take(display); }
};

constexpr unsigned long Red = 0xFF0000, White = 0xFFFFFF;

// Entry i of the menu is written from (400, 100 + 30 i), 20 pixels high.
int EntryPixels(const Capture& c, int entry, unsigned long colour) {
  int top = 100 + 30 * entry;
  return c.Count(400, top, 560, top + 22, colour);
}

bool MenuShown(const Capture& c, int highlighted) {
  for (int i = 0; i < 3; ++i) {
    int red = EntryPixels(c, i, Red), white = EntryPixels(c, i, White);
    if (i == highlighted ? (red < 40 || white > red / 4) : (white < 40 || red > white / 4)) return false;
  }
  return c.Colours() > 16;
}

// How to Play: its red title at the top left of the panel, no menu entry red.
bool HelpShown(const Capture& c) {
  return c.Count(60, 80, 400, 102, Red) > 100 && EntryPixels(c, 0, Red) < 10 && c.Colours() > 16;
}

// Waits until the screen passes the test; false after the time is up or
// when the game ended.
bool WaitForScreen(double seconds, const std::function<bool(const Capture&)>& test, Capture* last) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (Clock::now() < end) {
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "the game ended early with status %d\n", status);
      child = 0;
      return false;
    }
    if (last->Take() && test(*last)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A key press and release sent to the game window, held long enough for a
// frame to see it.
void PressKey(KeySym key) {
  Window window = FindWindowNamed(display, DefaultRootWindow(display), "Nadir Blaze");
  if (!window) return;
  for (int type : {KeyPress, KeyRelease}) {
    SendKeyEvent(display, window, key, type);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
}

// Every entry of a folder with its size and modification time, in order.
std::string Listing(const std::string& folder) {
  std::set<std::string> rows;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      struct stat info;
      std::string name = entry->d_name;
      if (name == "." || name == ".." || lstat((folder + "/" + name).c_str(), &info) != 0) continue;
      rows.insert(name + " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) +
                  "." + std::to_string(info.st_mtim.tv_nsec));
    }
    closedir(dir);
  }
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

std::string MadeFolder(const std::string& base, const char* name) {
  std::string path = base + "/" + name;
  mkdir(path.c_str(), 0700);
  return path;
}

int Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  if (child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s GAME FOLDER [DATADIR]\n", argv[0]);
    return 2;
  }
  const char* dataFolder = argc > 3 ? argv[3] : nullptr;
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  std::string home;
  std::string start = argv[2];
  std::string tmp;
  std::string state;
  std::string dataBefore;
  if (dataFolder != nullptr) {
    char pattern[] = "/tmp/nadir-blaze-smoke-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return Fail("cannot make a folder to start the game in");
    home = pattern;
    if (start == "-") start = MadeFolder(home, "start");
    tmp = MadeFolder(home, "tmp");
    state = MadeFolder(home, "state");
    dataBefore = Listing(dataFolder);
  }
  child = fork();
  if (child == 0) {
    if (chdir(start.c_str()) != 0) _exit(126);
    if (dataFolder == nullptr) {
      execl(argv[1], argv[1], static_cast<char*>(nullptr));
      _exit(127);
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    setenv("XDG_CONFIG_HOME", MadeFolder(home, "config").c_str(), 1);
    setenv("XDG_DATA_HOME", MadeFolder(home, "share").c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    execl(argv[1], argv[1], "--data", dataFolder, static_cast<char*>(nullptr));
    _exit(127);
  }

  Capture screen;
  if (!WaitForScreen(30, [](const Capture& c) { return MenuShown(c, 0) || HelpShown(c); }, &screen)) {
    return Fail("neither the title menu with \"1 Player Game\" in red nor How to Play came up");
  }
  // The game's first start in a home of its own shows how to play first.
  if (dataFolder != nullptr && !HelpShown(screen)) return Fail("the first start did not show How to Play");
  if (HelpShown(screen)) PressKey(XK_Escape);
  if (!WaitForScreen(30, [](const Capture& c) { return MenuShown(c, 0); }, &screen)) {
    return Fail("the title menu with \"1 Player Game\" in red did not come up");
  }
  PressKey(XK_Return);
  // The stage covers the menu: its entries are gone, and the screen is not
  // black either.
  if (!WaitForScreen(20,
                     [](const Capture& c) {
                       return EntryPixels(c, 0, Red) < 10 && EntryPixels(c, 1, White) < 10 &&
                              c.Colours() > 16;
                     },
                     &screen)) {
    return Fail("Return did not start a stage");
  }
  // The menu's fade can look like that for a moment, and keys pressed in a
  // fade are dropped: the stage is given time to be there for certain.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  PressKey(XK_Escape);
  if (!WaitForScreen(30, [](const Capture& c) { return MenuShown(c, 0); }, &screen)) {
    return Fail("Escape did not bring the title menu back");
  }
  PressKey(XK_Escape);
  const auto end = Clock::now() + std::chrono::seconds(15);
  int status = 0;
  while (Clock::now() < end) {
    if (waitpid(child, &status, WNOHANG) == child) {
      child = 0;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the game ended with status %d\n", status);
        return 1;
      }
      XCloseDisplay(display);
      if (dataFolder == nullptr) return 0;
      if (access((state + "/nadir-blaze/debug.log").c_str(), F_OK) != 0) {
        return Fail("debug.log is not in the state folder");
      }
      if (Listing(dataFolder) != dataBefore) return Fail("the data folder was written");
      if (!Listing(tmp).empty()) return Fail("the scratch folder was left behind");
      if (!Listing(start).empty()) return Fail("the game wrote into the folder it was started in");
      std::string remove = "rm -rf '" + home + "'";
      if (std::system(remove.c_str()) != 0) return Fail("cannot remove the game's home");
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return Fail("Escape on the title menu did not close the game");
}
