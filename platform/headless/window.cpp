// Headless windows and messages: a window is a record with its procedure,
// and the queue holds what the program posted and what the script sent.
// Waiting never blocks: it runs the script forward to its next window event,
// and when the script has nothing more to send it answers with the quit
// message, since nothing could ever arrive.
#include "platform/window.h"

#include "platform/headless/headless_state.h"
#include "platform/music.h"

namespace platform {
namespace {

using headless::TheState;

bool HasScriptedEvents() { return !TheState().eventScript.empty(); }

void WaitForSomething() {
  PollAudioEvents();
  auto& state = TheState();
  while (state.queue.empty() && HasScriptedEvents()) headless::AdvanceFrame();
  if (state.queue.empty()) state.queue.push_back(Message{nullptr, MessageQuit, 0});
}

}  // namespace

bool RegisterWindowClass(const char* className, WindowProc proc) {
  if (className == nullptr) return false;
  TheState().classes[className] = proc;
  return true;
}

WindowHandle CreateGameWindow(const char* className, const char* caption) {
  (void)caption;
  if (className == nullptr) return nullptr;
  auto& state = TheState();
  auto found = state.classes.find(className);
  if (found == state.classes.end()) return nullptr;
  state.windows.push_back(std::make_unique<Window>(Window{found->first, found->second, false}));
  return state.windows.back().get();
}

void ShowGameWindow(WindowHandle) {}

bool PeekMessage(Message* message) {
  PollAudioEvents();  // a piece that has ended is told as the real sequencer tells it
  auto& queue = TheState().queue;
  if (queue.empty()) return false;
  if (message) *message = queue.front();
  return true;
}

bool GetMessage(Message* message) {
  WaitForSomething();
  auto& queue = TheState().queue;
  const Message next = queue.front();
  queue.pop_front();
  if (message) *message = next;
  return next.kind != MessageQuit;
}

void DispatchMessage(const Message& message) {
  Window* window = message.window;
  if (window == nullptr || window->destroyed) return;
  const bool handled = window->proc != nullptr && window->proc(window, message) != 0;
  if (handled) return;
  if (message.kind == MessageClose) {
    // Destroying the window tells its procedure at once, as the desktop does.
    if (window->proc) window->proc(window, Message{window, MessageDestroy, 0});
    window->destroyed = true;
  }
}

void WaitMessage() { WaitForSomething(); }

void PostMessage(WindowHandle window, std::uint32_t kind, std::uint64_t param) {
  TheState().queue.push_back(Message{window, kind, param});
}

void PostQuitMessage(int exitCode) {
  TheState().queue.push_back(Message{nullptr, MessageQuit, static_cast<std::uint64_t>(static_cast<std::uint32_t>(exitCode))});
}

void SetWindowOptions(const WindowOptions&) {}

bool CloseRequested() { return TheState().closeRequested; }

int ScreenWidth() { return 640; }
int ScreenHeight() { return 480; }

}  // namespace platform
