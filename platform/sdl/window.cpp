// The game window on SDL: one full-screen desktop window (or a resizable
// window) with the cursor hidden, and a message queue fed from SDL's events.
// Focus and minimising become the activation message, Escape going down the
// key-down message, the window's close button (and SIGTERM) the close
// message. Alt+Enter switches between full screen and the window at once,
// whatever the game is doing. The queue itself is shared (platform/shared/window.cpp).
#include "platform/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/shared/input_backend.h"
#include "platform/shared/message_queue.h"
#include "platform/music.h"
#include "platform/native/signals.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/shared/text_renderer.h"

namespace platform {

namespace {

WindowOptions options;
bool fullscreen = true;        // the window covers the screen now
bool closeRequested = false;   // the desktop asked the window to close
Uint64 lastClosePump = 0;      // when CloseRequested last looked at the desktop
bool videoStarted = false;     // StartVideo has started SDL's video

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

SDL_Window* Native(const Window* window) { return static_cast<SDL_Window*>(window->native); }

void AskToClose() {
  if (closeRequested) return;
  closeRequested = true;
  PostMessage(GameWindow(), MessageClose, CloseFromDesktop);
}

void Translate(const SDL_Event& event) {
  // Pads come and go whether a window is there or not.
  if (event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERDEVICEREMAPPED) sdl::NotePadEvent(event);
  if (GameWindow() == nullptr) return;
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
        PostMessage(GameWindow(), MessageKeyDown, VirtualKeyEscape);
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
        case SDL_WINDOWEVENT_RESTORED: NoteForeground(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: NoteForeground(false); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

}  // namespace

namespace sdl {

SDL_Window* NativeWindow(WindowHandle window) { return window ? Native(window) : nullptr; }

const WindowOptions& Options() { return options; }

void ToggleFullscreen() {
  Window* window = GameWindow();
  if (window == nullptr || window->native == nullptr) return;
  if (fullscreen) MakeWindowed(Native(window));
  else MakeFullscreen(Native(window));
  WindowSizeChanged();
}

bool VideoStarted() { return videoStarted; }

bool StartVideo() {
  bool& started = videoStarted;
  if (started) return true;
  // The backend sees to the signals itself: SIGTERM and SIGINT ask the
  // window to close, as its close button does, so that the game ends in
  // order (and with exit code 0); a second one ends it at once.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "Nadir Blaze: no display (%s)\n", SDL_GetError());
    return false;
  }
  // SDL is not shut down at exit: the desktop mode is never changed, the
  // process's end lets go of the rest, and the libraries SDL loaded stay
  // loaded so that leak checks can still name them.
  started = true;
  native::CatchCloseSignals();
  LetMixerOpen();
  return true;
}

void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
  if (native::CloseSignalled() && GameWindow() != nullptr) AskToClose();
  PollAudioEvents();  // a piece that has ended is told from this thread
  PresentPending();
}

}  // namespace sdl

namespace backend {

void PumpMessages() { sdl::PumpEvents(); }

// Blocks until the queue has a message, showing a waiting front surface
// at its time meanwhile.
void WaitForMessage() {
  sdl::PumpEvents();
  while (!MessageWaiting()) {
    SDL_Event event;
    const bool got = sdl::PresentIsPending() ? SDL_WaitEventTimeout(&event, 5) : SDL_WaitEvent(&event);
    if (got) Translate(event);
    sdl::PumpEvents();
    if (GameWindow() == nullptr && !MessageWaiting()) {
      // No window will ever send anything: end the loop rather than hang.
      PostQuitMessage(0);
    }
  }
}

void DestroyNativeWindow(Window& window) {
  sdl::ReleaseRendererOf(Native(&window));
  SDL_DestroyWindow(Native(&window));
  window.native = nullptr;
}

void QuitTaken(int) {}

}  // namespace backend

WindowHandle CreateGameWindow(const char* className, const char* caption) {
  WindowProc proc = nullptr;
  if (GameWindow() != nullptr || !FindWindowClass(className, &proc)) return nullptr;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A software renderer's picture goes to the window as it is. SDL would
  // otherwise show it through an OpenGL texture, which on a machine without
  // a graphics card is one more software renderer, with a thread a core.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The desktop knows the window by its class name (the environment may say otherwise).
  SDL_SetHintWithPriority(SDL_HINT_APP_NAME, className, SDL_HINT_DEFAULT);
  setenv("SDL_VIDEO_X11_WMCLASS", className, 0);
  // The threads that read the environment and SDL's hints start now that
  // they are set: the loading texts come right after the window, and the
  // audio device opens meanwhile.
  StartTextAhead();
  sdl::StartMixerOpening();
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
  Window* window = AddWindow(className, proc, native);
  closeRequested = false;
  return window;
}

void ShowGameWindow(WindowHandle window) {
  if (window == nullptr || window->native == nullptr) return;
  SDL_ShowWindow(Native(window));
  SDL_RaiseWindow(Native(window));
}

void SetWindowOptions(const WindowOptions& chosen) { options = chosen; }

void ApplyWindowOptions(const WindowOptions& chosen) {
  const WindowOptions before = options;
  options = chosen;
  Window* window = GameWindow();
  if (window == nullptr || window->native == nullptr) return;
  SDL_Window* native = Native(window);
  if (chosen.fullscreen && !fullscreen) MakeFullscreen(native);
  else if (!chosen.fullscreen && (fullscreen || before.windowScale != chosen.windowScale)) MakeWindowed(native);
  sdl::RenderingChanged();
  sdl::WindowSizeChanged();
}

bool CloseRequested() {
  // Looked at from the middle of fades and pauses too: the desktop is asked
  // every few milliseconds whether a close has come.
  if (!closeRequested && GameWindow() != nullptr && SDL_GetTicks64() - lastClosePump >= 10) {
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
