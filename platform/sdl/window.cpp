// The game window on SDL: one full-screen desktop window (or a resizable
// window) with the cursor hidden, and a message queue fed from SDL's events.
// Focus and minimising become the activation message, Escape going down the
// key-down message, the window's close button (and SIGTERM) the close
// message. Alt+Enter switches between full screen and the window at once,
// whatever the game is doing.
#include "platform/window.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_device.h"
#include "platform/music.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text_renderer.h"

namespace platform {

struct Window {
  SDL_Window* native = nullptr;
  WindowProc proc = nullptr;
  bool destroyed = false;
};

namespace {

std::map<std::string, WindowProc> classes;
std::deque<Message> queue;
std::vector<std::unique_ptr<Window>> windows;  // kept: messages may still name a closed one
Window* gameWindow = nullptr;                  // the one window alive
bool foreground = true;        // as last told to the game
WindowOptions options;
bool fullscreen = true;        // the window covers the screen now
bool closeRequested = false;   // the desktop asked the window to close
Uint64 lastClosePump = 0;      // when CloseRequested last looked at the desktop

SDL_DisplayMode Desktop() {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = 640, desktop.h = 480;
  return desktop;
}

// The window's size: windowScale times the picture, smaller while the
// desktop is smaller (down to the largest size of the picture's shape).
void WindowedSize(int* width, int* height) {
  const SDL_DisplayMode desktop = Desktop();
  int scale = options.windowScale < 1 ? 1 : options.windowScale;
  while (scale > 1 && (640 * scale > desktop.w || 480 * scale > desktop.h)) --scale;
  *width = 640 * scale;
  *height = 480 * scale;
  if (*width > desktop.w || *height > desktop.h) {
    const double fit = std::min(desktop.w / 640.0, desktop.h / 480.0);
    *width = std::max(1, static_cast<int>(640 * fit));
    *height = std::max(1, static_cast<int>(480 * fit));
  }
}

// Full screen: the whole desktop from its top-left corner, also as a plain
// window, since a desktop without a window manager never makes a window
// full screen.
void MakeFullscreen(SDL_Window* native) {
  const SDL_DisplayMode desktop = Desktop();
  SDL_SetWindowResizable(native, SDL_FALSE);
  SDL_SetWindowBordered(native, SDL_FALSE);
  SDL_SetWindowPosition(native, 0, 0);
  SDL_SetWindowSize(native, desktop.w, desktop.h);
  SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
  fullscreen = true;
}

void MakeWindowed(SDL_Window* native) {
  int width = 0, height = 0;
  WindowedSize(&width, &height);
  SDL_SetWindowFullscreen(native, 0);
  SDL_SetWindowBordered(native, SDL_TRUE);
  SDL_SetWindowResizable(native, SDL_TRUE);
  SDL_SetWindowSize(native, width, height);
  SDL_SetWindowPosition(native, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  fullscreen = false;
}

void AskToClose() {
  if (closeRequested) return;
  closeRequested = true;
  queue.push_back(Message{gameWindow, MessageClose, CloseFromDesktop});
}

// SIGTERM and SIGINT ask the window to close, as its close button does, so
// that the game ends in order (and with exit code 0). A second one, while
// the first is still being seen to, is handled as it was before the game.
volatile sig_atomic_t closeSignal = 0;
struct sigaction beforeTerm = {}, beforeInt = {};

void OnCloseSignal(int signal) {
  if (closeSignal) {
    sigaction(signal, signal == SIGTERM ? &beforeTerm : &beforeInt, nullptr);
    raise(signal);
    return;
  }
  closeSignal = 1;
}

void CatchCloseSignals() {
  struct sigaction catcher = {};
  catcher.sa_handler = OnCloseSignal;
  sigemptyset(&catcher.sa_mask);
  sigaction(SIGTERM, &catcher, &beforeTerm);
  sigaction(SIGINT, &catcher, &beforeInt);
}

void SetForeground(bool active) {
  if (active == foreground) return;
  foreground = active;
  NoteInputForeground(active);
  queue.push_back(Message{gameWindow, MessageActivateApp, active ? 1u : 0u});
}

void Translate(const SDL_Event& event) {
  // Pads come and go whether a window is there or not.
  if (event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERDEVICEREMAPPED) sdl::NotePadEvent(event);
  if (gameWindow == nullptr) return;
  switch (event.type) {
    case SDL_QUIT:  // also SIGTERM and SIGINT, which SDL turns into it
      AskToClose();
      break;
    case SDL_KEYDOWN: {
      const SDL_Scancode scancode = event.key.keysym.scancode;
      if (event.key.repeat) break;
      if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
          (event.key.keysym.mod & KMOD_ALT)) {
        // Alt+Enter is the window's: the game never sees that Return.
        sdl::NoteKey(scancode, true, true);
        sdl::ToggleFullscreen();
        break;
      }
      const bool dropped = DroppingInput();
      sdl::NoteKey(scancode, true);
      // A held Escape repeats; one press is one message, so that holding it
      // to leave a stage does not also close the menu behind it.
      if (scancode == SDL_SCANCODE_ESCAPE && !dropped)
        queue.push_back(Message{gameWindow, MessageKeyDown, VirtualKeyEscape});
      break;
    }
    case SDL_KEYUP:
      sdl::NoteKey(event.key.keysym.scancode, false);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: AskToClose(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED: sdl::WindowExposed(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: SetForeground(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: SetForeground(false); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// Blocks until the queue has a message, showing a waiting front surface
// at its time meanwhile.
void WaitForSomething() {
  sdl::PumpEvents();
  while (queue.empty()) {
    SDL_Event event;
    const bool got = sdl::PresentIsPending() ? SDL_WaitEventTimeout(&event, 5) : SDL_WaitEvent(&event);
    if (got) Translate(event);
    sdl::PumpEvents();
    if (gameWindow == nullptr && queue.empty()) {
      // No window will ever send anything: end the loop rather than hang.
      queue.push_back(Message{nullptr, MessageQuit, 0});
    }
  }
}

}  // namespace

namespace sdl {

SDL_Window* NativeWindow(WindowHandle window) { return window ? window->native : nullptr; }

const WindowOptions& Options() { return options; }

void ToggleFullscreen() {
  if (gameWindow == nullptr || gameWindow->native == nullptr) return;
  if (fullscreen) MakeWindowed(gameWindow->native);
  else MakeFullscreen(gameWindow->native);
  WindowSizeChanged();
}

bool StartVideo() {
  static bool started = false;
  if (started) return true;
  // The backend sees to the signals itself (CatchCloseSignals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "Nadir Blaze: no display (%s)\n", SDL_GetError());
    return false;
  }
  // SDL is not shut down at exit: the desktop mode is never changed, the
  // process's end lets go of the rest, and the libraries SDL loaded stay
  // loaded so that leak checks can still name them.
  started = true;
  CatchCloseSignals();
  return true;
}

void WithdrawMessages(std::uint32_t kind) {
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->kind == kind) it = queue.erase(it);
    else ++it;
  }
}

void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
  if (closeSignal && gameWindow != nullptr) AskToClose();
  PollAudioEvents();  // a piece that has ended is told from this thread
  PresentPending();
}

}  // namespace sdl

bool RegisterWindowClass(const char* className, WindowProc proc) {
  if (className == nullptr) return false;
  classes[className] = proc;
  return true;
}

WindowHandle CreateGameWindow(const char* className, const char* caption) {
  if (className == nullptr || gameWindow != nullptr) return nullptr;
  auto found = classes.find(className);
  if (found == classes.end()) return nullptr;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A software renderer's picture goes to the window as it is. SDL would
  // otherwise show it through an OpenGL texture, which on a machine without
  // a graphics card is one more software renderer, with a thread a core.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The desktop knows the window by its class name (the environment may say otherwise).
  SDL_SetHintWithPriority(SDL_HINT_APP_NAME, className, SDL_HINT_DEFAULT);
  setenv("SDL_VIDEO_X11_WMCLASS", className, 0);
  StartTextAhead();  // the loading texts come right after the window
  if (!sdl::StartVideo()) return nullptr;
  // Full screen: the whole screen from its top-left corner, also as a plain
  // window: a desktop without a window manager never makes a window full screen.
  const SDL_DisplayMode desktop = Desktop();
  int width = desktop.w, height = desktop.h;
  if (!options.fullscreen) WindowedSize(&width, &height);
  SDL_Window* native =
      options.fullscreen
          ? SDL_CreateWindow(caption ? caption : "", 0, 0, width, height,
                             SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN)
          : SDL_CreateWindow(caption ? caption : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  fullscreen = options.fullscreen;
  if (native == nullptr) {
    std::fprintf(stderr, "Nadir Blaze: cannot open the window (%s)\n", SDL_GetError());
    return nullptr;
  }
  SDL_ShowCursor(SDL_DISABLE);
  windows.push_back(std::make_unique<Window>(Window{native, found->second, false}));
  gameWindow = windows.back().get();
  foreground = true;
  closeRequested = false;
  return gameWindow;
}

void ShowGameWindow(WindowHandle window) {
  if (window == nullptr || window->native == nullptr) return;
  SDL_ShowWindow(window->native);
  SDL_RaiseWindow(window->native);
}

bool PeekMessage(Message* message) {
  sdl::PumpEvents();
  if (queue.empty()) return false;
  if (message) *message = queue.front();
  return true;
}

bool GetMessage(Message* message) {
  WaitForSomething();
  const Message next = queue.front();
  queue.pop_front();
  if (message) *message = next;
  return next.kind != MessageQuit;
}

void DispatchMessage(const Message& message) {
  Window* window = message.window;
  if (window == nullptr || window->destroyed) return;
  const bool handled = window->proc != nullptr && window->proc(window, message) != 0;
  if (handled || message.kind != MessageClose) return;
  // Closing destroys the window: the procedure hears of it first (and lets
  // go of its devices), then the native window goes.
  if (window->proc) window->proc(window, Message{window, MessageDestroy, 0});
  window->destroyed = true;
  sdl::ReleaseRendererOf(window->native);
  SDL_DestroyWindow(window->native);
  window->native = nullptr;
  if (gameWindow == window) gameWindow = nullptr;
  // The record stays: messages still queued for it are dropped.
}

void WaitMessage() { WaitForSomething(); }

void PostMessage(WindowHandle window, std::uint32_t kind, std::uint64_t param) {
  queue.push_back(Message{window, kind, param});
}

void PostQuitMessage(int exitCode) {
  queue.push_back(Message{nullptr, MessageQuit, static_cast<std::uint64_t>(static_cast<std::uint32_t>(exitCode))});
}

void SetWindowOptions(const WindowOptions& chosen) { options = chosen; }

bool CloseRequested() {
  // Looked at from the middle of fades and pauses too: the desktop is asked
  // every few milliseconds whether a close has come.
  if (!closeRequested && gameWindow != nullptr && SDL_GetTicks64() - lastClosePump >= 10) {
    lastClosePump = SDL_GetTicks64();
    sdl::PumpEvents();
  }
  return closeRequested;
}

int ScreenWidth() {
  SDL_DisplayMode mode;
  if (!sdl::StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 640;
  return mode.w;
}

int ScreenHeight() {
  SDL_DisplayMode mode;
  if (!sdl::StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 480;
  return mode.h;
}

}  // namespace platform
