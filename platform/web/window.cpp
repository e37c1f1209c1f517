// The game window in the browser: the page's canvas, and a message queue fed
// from the page's events. Focus and the page being hidden become the
// activation message, Escape going down the key-down message. The page
// itself is never closed by the game; when the game ends, the page says so.
#include "platform/window.h"

#include <emscripten.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_device.h"
#include "platform/music.h"
#include "platform/web/web_backend.h"

namespace platform {

struct Window {
  WindowProc proc = nullptr;
  bool destroyed = false;
};

namespace {

std::map<std::string, WindowProc> classes;
std::deque<Message> queue;
std::vector<std::unique_ptr<Window>> windows;  // kept: messages may still name a closed one
Window* gameWindow = nullptr;                  // the one window alive
bool foreground = true;                        // as last told to the game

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

void SetForeground(bool active) {
  if (active == foreground) return;
  foreground = active;
  NoteInputForeground(active);
  queue.push_back(Message{gameWindow, MessageActivateApp, active ? 1u : 0u});
}

void WaitForSomething() {
  web::PumpEvents();
  while (queue.empty()) {
    if (gameWindow == nullptr) {
      // No window will ever send anything: end the loop rather than hang.
      queue.push_back(Message{nullptr, MessageQuit, 0});
      break;
    }
    web::Wait(20);
    web::PumpEvents();
  }
}

}  // namespace

namespace web {

void WithdrawMessages(unsigned kind) {
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->kind == kind) it = queue.erase(it);
    else ++it;
  }
}

void PumpEvents() {
  int param = 0;
  for (int kind; (kind = nadir_next_event(&param)) != 0;) {
    if (gameWindow == nullptr) continue;
    if (kind == PageEventFocus) {
      SetForeground(param != 0);
    } else if (kind == PageEventKeyDown) {
      const bool dropped = DroppingInput();
      NoteKey(param & 255, true);
      // A held Escape repeats; one press is one message, so that holding it
      // to leave a stage does not also close the menu behind it.
      if (param == PcKeyEscape && !dropped) queue.push_back(Message{gameWindow, MessageKeyDown, VirtualKeyEscape});
    } else if (kind == PageEventKeyUp) {
      NoteKey(param & 255, false);
    }
  }
  PollAudioEvents();  // a piece that has ended is told from this thread
  PresentPending();
}

}  // namespace web

bool RegisterWindowClass(const char* className, WindowProc proc) {
  if (className == nullptr) return false;
  classes[className] = proc;
  return true;
}

WindowHandle CreateGameWindow(const char* className, const char* caption) {
  if (className == nullptr || gameWindow != nullptr) return nullptr;
  auto found = classes.find(className);
  if (found == classes.end()) return nullptr;
  nadir_set_title(caption ? caption : "");
  windows.push_back(std::make_unique<Window>(Window{found->second, false}));
  gameWindow = windows.back().get();
  foreground = true;
  return gameWindow;
}

void ShowGameWindow(WindowHandle) {}

EM_JS(void, nadir_window_options, (int fit), { Module.page.setFitScale(fit != 0); });

// The page shows the picture in the page; full screen waits until the
// player asks for it, so only the scaling is taken.
void SetWindowOptions(const WindowOptions& options) { nadir_window_options(options.fitScale ? 1 : 0); }

// A page is closed without a word to the program.
bool CloseRequested() { return false; }

bool PeekMessage(Message* message) {
  web::PumpEvents();
  if (queue.empty()) return false;
  if (message) *message = queue.front();
  return true;
}

bool GetMessage(Message* message) {
  WaitForSomething();
  const Message next = queue.front();
  queue.pop_front();
  if (message) *message = next;
  if (next.kind == MessageQuit) nadir_game_ended(static_cast<int>(next.param));
  return next.kind != MessageQuit;
}

void DispatchMessage(const Message& message) {
  Window* window = message.window;
  if (window == nullptr || window->destroyed) return;
  const bool handled = window->proc != nullptr && window->proc(window, message) != 0;
  if (handled || message.kind != MessageClose) return;
  // Closing destroys the window: the procedure hears of it first (and lets
  // go of its devices).
  if (window->proc) window->proc(window, Message{window, MessageDestroy, 0});
  window->destroyed = true;
  if (gameWindow == window) gameWindow = nullptr;
}

void WaitMessage() { WaitForSomething(); }

void PostMessage(WindowHandle window, std::uint32_t kind, std::uint64_t param) {
  queue.push_back(Message{window, kind, param});
}

void PostQuitMessage(int exitCode) {
  queue.push_back(Message{nullptr, MessageQuit, static_cast<std::uint64_t>(static_cast<std::uint32_t>(exitCode))});
}

// The page shows the 640 x 480 screen scaled; the game asks only to know it.
int ScreenWidth() { return 640; }
int ScreenHeight() { return 480; }

}  // namespace platform
