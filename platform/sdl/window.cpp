// The game window on SDL: one full-screen desktop window with the cursor
// hidden, and a message queue fed from SDL's events. Focus and minimising
// become the activation message, Escape going down the key-down message,
// the window's close button the close message.
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/sdl/sdl_backend.h"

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

void SetForeground(bool active) {
  if (active == foreground) return;
  foreground = active;
  sdl::NoteForeground(active);
  queue.push_back(Message{gameWindow, MessageActivateApp, active ? 1u : 0u});
}

void Translate(const SDL_Event& event) {
  if (gameWindow == nullptr) return;
  switch (event.type) {
    case SDL_QUIT:
      queue.push_back(Message{gameWindow, MessageClose, 0});
      break;
    case SDL_KEYDOWN:
      // A held Escape repeats; one press is one message, so that holding it
      // to leave a stage does not also close the menu behind it.
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE && !event.key.repeat)
        queue.push_back(Message{gameWindow, MessageKeyDown, VirtualKeyEscape});
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: queue.push_back(Message{gameWindow, MessageClose, 0}); break;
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

bool StartVideo() {
  static bool started = false;
  if (started) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "Nadir Blaze: no display (%s)\n", SDL_GetError());
    return false;
  }
  // SDL is not shut down at exit: the desktop mode is never changed, the
  // process's end lets go of the rest, and the libraries SDL loaded stay
  // loaded so that leak checks can still name them.
  started = true;
  return true;
}

void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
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
  // The desktop knows the window by its class name (the environment may say otherwise).
  SDL_SetHintWithPriority(SDL_HINT_APP_NAME, className, SDL_HINT_DEFAULT);
  setenv("SDL_VIDEO_X11_WMCLASS", className, 0);
  if (!sdl::StartVideo()) return nullptr;
  // The whole screen from its top-left corner, also as a plain window: a
  // desktop without a window manager never makes a window full screen.
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = 640, desktop.h = 480;
  SDL_Window* native = SDL_CreateWindow(caption ? caption : "", 0, 0, desktop.w, desktop.h,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (native == nullptr) {
    std::fprintf(stderr, "Nadir Blaze: cannot open the window (%s)\n", SDL_GetError());
    return nullptr;
  }
  SDL_ShowCursor(SDL_DISABLE);
  windows.push_back(std::make_unique<Window>(Window{native, found->second, false}));
  gameWindow = windows.back().get();
  foreground = true;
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
