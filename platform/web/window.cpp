// The game window in the browser: the page's canvas, and a message queue fed
// from the page's events. Focus and the page being hidden become the
// activation message, Escape going down the key-down message. The page
// itself is never closed by the game; when the game ends, the page says so.
// The queue itself is shared (platform/shared/window.cpp).
#include "platform/window.h"

#include <emscripten.h>

#include "platform/shared/input_backend.h"
#include "platform/shared/message_queue.h"
#include "platform/music.h"
#include "platform/web/web_backend.h"

namespace platform {

namespace {

// Page events, as page.js queues them: 1 the focus (param 1 gained, 0 lost),
// 2 a key went down (param its PC key code, plus 256 for a repeat), 3 a key
// went up (param its code). 0: none waiting.
constexpr int PageEventFocus = 1;
constexpr int PageEventKeyDown = 2;
constexpr int PageEventKeyUp = 3;
constexpr int PcKeyEscape = 0x01;

EM_JS(int, nadir_next_event, (int* param), {
  const event = Module.page.nextEvent();
  if (!event) return 0;
  HEAP32[param >> 2] = event[1];
  return event[0];
});
EM_JS(void, nadir_game_ended, (int code), { Module.page.gameEnded(code); });
EM_JS(void, nadir_set_title, (const char* caption), { document.title = UTF8ToString(caption); });

}  // namespace

namespace web {

void PumpEvents() {
  int param = 0;
  for (int kind; (kind = nadir_next_event(&param)) != 0;) {
    if (GameWindow() == nullptr) continue;
    if (kind == PageEventFocus) {
      NoteForeground(param != 0);
    } else if (kind == PageEventKeyDown) {
      const bool dropped = DroppingInput();
      NoteKey(param & 255, true);
      // A held Escape repeats; one press is one message, so that holding it
      // to leave a stage does not also close the menu behind it.
      if (param == PcKeyEscape && !dropped) PostMessage(GameWindow(), MessageKeyDown, VirtualKeyEscape);
    } else if (kind == PageEventKeyUp) {
      NoteKey(param & 255, false);
    }
  }
  PollAudioEvents();  // a piece that has ended is told from this thread
  PresentPending();
}

}  // namespace web

namespace backend {

void PumpMessages() { web::PumpEvents(); }

void WaitForMessage() {
  web::PumpEvents();
  while (!MessageWaiting()) {
    if (GameWindow() == nullptr) {
      // No window will ever send anything: end the loop rather than hang.
      PostQuitMessage(0);
      break;
    }
    web::Wait(20);
    web::PumpEvents();
  }
}

void DestroyNativeWindow(Window&) {}

void QuitTaken(int exitCode) { nadir_game_ended(exitCode); }

}  // namespace backend

WindowHandle CreateGameWindow(const char* className, const char* caption) {
  WindowProc proc = nullptr;
  if (GameWindow() != nullptr || !FindWindowClass(className, &proc)) return nullptr;
  nadir_set_title(caption ? caption : "");
  return AddWindow(className, proc, nullptr);
}

void ShowGameWindow(WindowHandle) {}

EM_JS(void, nadir_window_options, (int fit, int renderer), { Module.page.setWindowOptions(fit != 0, renderer); });

// The page shows the picture in the page; full screen waits until the
// player asks for it, so only the scaling is taken, and the renderer (WebGL
// or a 2D canvas), which the page chooses once, at the first present.
void SetWindowOptions(const WindowOptions& options) {
  nadir_window_options(options.fitScale ? 1 : 0, options.renderer);
}
void ApplyWindowOptions(const WindowOptions& options) { SetWindowOptions(options); }

// A page is closed without a word to the program.
bool CloseRequested() { return false; }

// The page shows the 640 x 480 screen scaled; the game asks only to know it.
int ScreenWidth() { return 640; }
int ScreenHeight() { return 480; }

}  // namespace platform
