// Plays nadir-blaze on an X display for what players added to it.
//
//   options_smoke_driver window GAME DATADIR HOME
//     --window on a 1920 x 1080 screen: a 1280 x 960 window showing the
//     menu; a Down tapped for less than a frame moves the highlight; F12
//     saves a PNG; Alt+Enter makes it full screen with the same picture and
//     back; Escape ends the game with 0.
//   options_smoke_driver display GAME DATADIR HOME
//     --window on a 1920 x 1080 screen: the options screen's Display page
//     makes the window smaller and then full screen at once; leaving the
//     page writes both into the settings file, and the next start keeps them.
//   options_smoke_driver teardown GAME DATADIR HOME [MILLISECONDS]
//     full screen: Escape in a stage, a second Escape during the teardown is
//     dropped (the menu stays), and so are an Escape and a Return in the
//     teardown's fade; then SIGTERM during a teardown and a close of
//     the window in a stage each end the game within a second (or the time
//     given) with exit code 0, leaving no scratch folder behind.
// HOME is an empty folder for the player's folders (settings, screenshots).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
std::string game, data, home;
// How long a close may take: a second; more in a sanitizer build, whose exit
// checks the whole heap (still well under the four seconds of the pauses).
int closeLimit = 1000;

int Milliseconds(Clock::duration d) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Window GameWindow() { return FindWindowNamed(display, DefaultRootWindow(display), "Nadir Blaze"); }

// The game window's place and size on the screen.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};
Geometry WindowGeometry() {
  Geometry g;
  Window window = GameWindow();
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display, window, &attributes)) return g;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &g.x, &g.y, &child);
  g.width = attributes.width;
  g.height = attributes.height;
  return g;
}

// The screen, read as the player sees it.
struct Capture : ScreenCapture {
  bool Take() { return ScreenCapture::Take(display); }
};

constexpr unsigned long Red = 0xFF0000, White = 0xFFFFFF;

// The menu as shown at (left, top) scaled by scale: entry i is written from
// (400, 100 + 30 i), 20 pixels high; the highlighted one red.
bool MenuShown(const Capture& c, int highlighted, int left, int top, int scale) {
  for (int i = 0; i < 3; ++i) {
    const int x = left + 400 * scale, y = top + (100 + 30 * i) * scale;
    const int red = c.Count(x, y, x + 160 * scale, y + 22 * scale, Red);
    const int white = c.Count(x, y, x + 160 * scale, y + 22 * scale, White);
    const int enough = 40 * scale * scale;
    if (i == highlighted ? (red < enough || white > red / 4) : (white < enough || red > white / 4)) return false;
  }
  return true;
}

bool InStage(const Capture& c) { return !MenuShown(c, 0, 0, 0, 1) && c.Count(0, 0, 500, 480, 0) < 500 * 480; }


bool WaitFor(double seconds, const std::function<bool()>& test) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    int status = 0;
    if (child && waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "the game ended early with status %d\n", status);
      child = 0;
      return false;
    }
    if (test()) return true;
    Sleep(100);
  }
  return false;
}

bool WaitForScreen(double seconds, const std::function<bool(const Capture&)>& test) {
  Capture c;
  return WaitFor(seconds, [&] { return c.Take() && test(c); });
}

// A stage is under way: its picture is up, and stays after the menu's fade
// and the loading are surely over.
bool StageStarted() {
  if (!WaitForScreen(20, InStage)) return false;
  Sleep(1500);
  return WaitForScreen(5, InStage);
}

void SendKey(KeySym key, int type, unsigned state = 0) { SendKeyEvent(display, GameWindow(), key, type, state); }

// Held long enough for a frame to see it.
void PressKey(KeySym key) {
  SendKey(key, KeyPress);
  Sleep(150);
  SendKey(key, KeyRelease);
  Sleep(150);
}

// Down and up in one go: no frame can see the key down.
void TapKey(KeySym key) {
  SendKey(key, KeyPress);
  SendKey(key, KeyRelease);
  Sleep(300);
}

void AltEnter() {
  SendKey(XK_Alt_L, KeyPress);
  Sleep(50);
  SendKey(XK_Return, KeyPress, Mod1Mask);
  Sleep(100);
  SendKey(XK_Return, KeyRelease, Mod1Mask);
  SendKey(XK_Alt_L, KeyRelease, Mod1Mask);
  Sleep(300);
}

// The desktop's close button.
void CloseWindow() { SendCloseRequest(display, GameWindow()); }

void Start(const std::vector<std::string>& options) {
  // A settings file of the player's: not the game's first start, which
  // would show How to Play before the menu.
  std::error_code e;
  std::filesystem::create_directories(home + "/config/nadir-blaze", e);
  if (!std::filesystem::exists(home + "/config/nadir-blaze/nadir-blaze.ini", e)) {
    std::FILE* file = std::fopen((home + "/config/nadir-blaze/nadir-blaze.ini").c_str(), "w");
    if (file) {
      std::fputs("# the smoke test's settings: the defaults\n", file);
      std::fclose(file);
    }
  }
  child = fork();
  if (child == 0) {
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    // The game's scratch folder is made in here, so that the driver sees
    // whether it is left behind.
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    std::vector<std::string> args = {game, "--data", data};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(game.c_str(), argv.data());
    _exit(127);
  }
}

// Waits for the game to end: its exit code, -1 when it did not within the
// time, -2 when it did not end by itself with a code.
int Ended(double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      child = 0;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    Sleep(20);
  }
  return -1;
}

// Nothing of the game's scratch folder is left once it has ended.
bool NothingLeftBehind() {
  std::error_code e;
  return std::filesystem::is_empty(home + "/run", e);
}

int Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  if (child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return 1;
}

int WindowScenario() {
  Start({"--window"});
  if (!WaitFor(30, [] { return WindowGeometry().width == 1280; }))
    return Fail("--window did not give a window of twice 640 x 480");
  Geometry g = WindowGeometry();
  if (g.height != 960) return Fail("the window is not 960 high");
  if (!WaitForScreen(30, [&](const Capture& c) { return MenuShown(c, 0, g.x, g.y, 2); }))
    return Fail("the window does not show the menu at twice its size");
  TapKey(XK_Down);
  if (!WaitForScreen(5, [&](const Capture& c) { return MenuShown(c, 1, g.x, g.y, 2); }))
    return Fail("a tap shorter than a frame did not move the highlight");
  PressKey(XK_F12);
  const std::string shots = home + "/data/nadir-blaze/screenshots";
  if (!WaitFor(5, [&] {
        std::error_code e;
        if (!std::filesystem::is_directory(shots, e)) return false;
        for (const auto& entry : std::filesystem::directory_iterator(shots, e))
          if (entry.path().extension() == ".png" && entry.file_size(e) > 1000) return true;
        return false;
      }))
    return Fail("F12 saved no PNG in the screenshot folder");
  AltEnter();
  if (!WaitFor(5, [] { return WindowGeometry().width == 1920 && WindowGeometry().height == 1080; }))
    return Fail("Alt+Enter did not make the window full screen");
  // Twice 640 x 480 fits 1920 x 1080: letterboxed at (320, 60).
  if (!WaitForScreen(5, [](const Capture& c) { return MenuShown(c, 1, 320, 60, 2); }))
    return Fail("full screen does not show the same picture");
  AltEnter();
  if (!WaitFor(5, [] { return WindowGeometry().width == 1280 && WindowGeometry().height == 960; }))
    return Fail("Alt+Enter again did not give the window back");
  PressKey(XK_Escape);
  if (Ended(15) != 0) return Fail("Escape on the menu did not end the game with 0");
  return 0;
}

// The settings file as the game left it.
std::string SettingsText() {
  std::FILE* file = std::fopen((home + "/config/nadir-blaze/nadir-blaze.ini").c_str(), "r");
  std::string text;
  if (file == nullptr) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

int DisplayScenario() {
  std::error_code e;
  std::filesystem::remove(home + "/config/nadir-blaze/nadir-blaze.ini", e);
  Start({"--window"});
  if (!WaitFor(30, [] { return WindowGeometry().width == 1280; })) return Fail("--window gave no window");
  Geometry g = WindowGeometry();
  if (!WaitForScreen(30, [&](const Capture& c) { return MenuShown(c, 0, g.x, g.y, 2); }))
    return Fail("the window does not show the menu");
  // Options, its Display page, the window scale: one smaller.
  for (KeySym key : {XK_Down, XK_Down, XK_Return, XK_Down, XK_Down, XK_Return, XK_Down, XK_Down, XK_Left})
    PressKey(key);
  if (!WaitFor(5, [] { return WindowGeometry().width == 640 && WindowGeometry().height == 480; }))
    return Fail("the options screen's window scale did not change the window at once");
  // Full screen, at once.
  for (KeySym key : {XK_Up, XK_Up, XK_Right}) PressKey(key);
  if (!WaitFor(5, [] { return WindowGeometry().width == 1920 && WindowGeometry().height == 1080; }))
    return Fail("the options screen's full screen did not make the window full screen");
  // Leaving the page writes both values, and keeps the file's own line.
  PressKey(XK_Escape);
  if (!WaitFor(5, [] {
        const std::string text = SettingsText();
        return text.find("\nfullscreen = true\n") != std::string::npos &&
               text.find("\nwindow_scale = 1\n") != std::string::npos &&
               text.rfind("# the smoke test's settings", 0) == 0;
      }))
    return Fail("leaving the Display page did not write the settings file");
  PressKey(XK_Escape);
  PressKey(XK_Escape);
  if (Ended(15) != 0) return Fail("Escape did not leave the options and end the game with 0");
  // The next start keeps them: full screen, and a window of 640 x 480.
  Start({});
  if (!WaitFor(30, [] { return WindowGeometry().width == 1920 && WindowGeometry().height == 1080; }))
    return Fail("the next start is not full screen");
  if (!WaitForScreen(30, [](const Capture& c) { return MenuShown(c, 0, 0, 60, 2) || MenuShown(c, 0, 320, 60, 2); }))
    return Fail("the next start does not show the menu");
  AltEnter();
  if (!WaitFor(5, [] { return WindowGeometry().width == 640 && WindowGeometry().height == 480; }))
    return Fail("the next start's window is not of the window scale chosen");
  PressKey(XK_Escape);
  if (Ended(15) != 0) return Fail("Escape on the menu did not end the game with 0");
  return 0;
}

int TeardownScenario() {
  Start({});
  if (!WaitForScreen(30, [](const Capture& c) { return MenuShown(c, 0, 0, 0, 1); }))
    return Fail("the title menu did not come up");
  PressKey(XK_Return);
  if (!StageStarted()) return Fail("Return did not start a stage");
  PressKey(XK_Escape);
  Sleep(700);
  PressKey(XK_Escape);  // during the teardown's first pause: dropped
  if (!WaitForScreen(20, [](const Capture& c) { return MenuShown(c, 0, 0, 0, 1); }))
    return Fail("the menu did not come back after the teardown");
  Sleep(1500);
  if (!WaitForScreen(1, [](const Capture& c) { return MenuShown(c, 0, 0, 0, 1); }))
    return Fail("the Escape pressed during the teardown closed the menu");

  // Escape and Return in the fade between the teardown's two pauses (the
  // first pause is 2 s, the fade 1.3 s): dropped too, so the menu neither
  // closes nor starts a game, nor takes them for a name.
  PressKey(XK_Return);
  if (!StageStarted()) return Fail("Return did not start a stage again");
  PressKey(XK_Escape);
  Sleep(2000);
  PressKey(XK_Escape);
  PressKey(XK_Return);
  if (!WaitForScreen(20, [](const Capture& c) { return MenuShown(c, 0, 0, 0, 1); }))
    return Fail("the menu did not come back after the second teardown");
  Sleep(1500);
  if (!WaitForScreen(1, [](const Capture& c) { return MenuShown(c, 0, 0, 0, 1); }))
    return Fail("Escape or Return pressed in the teardown's fade was taken by the menu");

  // SIGTERM in a stage's teardown.
  PressKey(XK_Return);
  if (!StageStarted()) return Fail("Return did not start a second stage");
  PressKey(XK_Escape);
  Sleep(500);
  auto sent = Clock::now();
  kill(child, SIGTERM);
  if (Ended(5) != 0) return Fail("SIGTERM did not end the game with 0");
  std::printf("SIGTERM in the teardown: ended after %d ms\n", Milliseconds(Clock::now() - sent));
  if (Clock::now() - sent > std::chrono::milliseconds(closeLimit)) return Fail("SIGTERM took too long");
  if (!NothingLeftBehind()) return Fail("SIGTERM left the scratch folder behind");

  // The window's close in a stage.
  Start({});
  if (!WaitForScreen(30, [](const Capture& c) { return MenuShown(c, 0, 0, 0, 1); }))
    return Fail("the title menu did not come up again");
  PressKey(XK_Return);
  if (!StageStarted()) return Fail("Return did not start the third stage");
  sent = Clock::now();
  CloseWindow();
  if (Ended(5) != 0) return Fail("closing the window did not end the game with 0");
  std::printf("the window's close in a stage: ended after %d ms\n", Milliseconds(Clock::now() - sent));
  if (Clock::now() - sent > std::chrono::milliseconds(closeLimit)) return Fail("closing took too long");
  if (!NothingLeftBehind()) return Fail("closing left the scratch folder behind");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s window|teardown GAME DATADIR HOME [MILLISECONDS]\n", argv[0]);
    return 2;
  }
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  game = argv[2];
  data = argv[3];
  home = argv[4];
  if (argc > 5) closeLimit = std::atoi(argv[5]);
  std::error_code e;
  std::filesystem::remove_all(home, e);
  std::filesystem::create_directories(home + "/run", e);
  const std::string scenario = argv[1];
  const int result = scenario == "window"    ? WindowScenario()
                     : scenario == "display" ? DisplayScenario()
                                             : TeardownScenario();
  if (result == 0) std::printf("%s: passed\n", scenario.c_str());
  XCloseDisplay(display);
  return result;
}
