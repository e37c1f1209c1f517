// The window and message calls every backend shares: window classes, the
// record of every window made, the queue with peek, get, dispatch, wait and
// post, and the closing of a window by its close message. Where the
// messages come from is the backend's (message_queue.h).
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/shared/input_backend.h"
#include "platform/shared/message_queue.h"

namespace platform {
namespace {

std::map<std::string, WindowProc> classes;
std::vector<std::unique_ptr<Window>> windows;  // every window made
std::deque<Message> queue;
bool foreground = true;  // as last told to the game

}  // namespace

bool FindWindowClass(const char* className, WindowProc* proc) {
  if (className == nullptr) return false;
  auto found = classes.find(className);
  if (found == classes.end()) return false;
  *proc = found->second;
  return true;
}

Window* AddWindow(const char* className, WindowProc proc, void* native) {
  windows.push_back(std::make_unique<Window>(Window{className, proc, false, native}));
  foreground = true;
  return windows.back().get();
}

Window* GameWindow() {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (!(*it)->destroyed) return it->get();
  return nullptr;
}

void ForgetWindowClasses() { classes.clear(); }

std::deque<Message>& MessageQueue() { return queue; }

bool MessageWaiting() { return !queue.empty(); }

void WithdrawMessages(std::uint32_t kind) {
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->kind == kind) it = queue.erase(it);
    else ++it;
  }
}

void NoteForeground(bool active) {
  if (active == foreground) return;
  foreground = active;
  NoteInputForeground(active);
  queue.push_back(Message{GameWindow(), MessageActivateApp, active ? 1u : 0u});
}

bool RegisterWindowClass(const char* className, WindowProc proc) {
  if (className == nullptr) return false;
  classes[className] = proc;
  return true;
}

bool PeekMessage(Message* message) {
  backend::PumpMessages();
  if (queue.empty()) return false;
  if (message) *message = queue.front();
  return true;
}

bool GetMessage(Message* message) {
  backend::WaitForMessage();
  const Message next = queue.front();
  queue.pop_front();
  if (message) *message = next;
  if (next.kind == MessageQuit) backend::QuitTaken(static_cast<int>(next.param));
  return next.kind != MessageQuit;
}

void DispatchMessage(const Message& message) {
  Window* window = message.window;
  if (window == nullptr || window->destroyed) return;
  const bool handled = window->proc != nullptr && window->proc(window, message) != 0;
  if (handled || message.kind != MessageClose) return;
  // Closing destroys the window: the procedure hears of it first (and lets
  // go of its devices), then the backend's window goes. The record stays:
  // messages still queued for it are dropped.
  if (window->proc) window->proc(window, Message{window, MessageDestroy, 0});
  window->destroyed = true;
  backend::DestroyNativeWindow(*window);
}

void WaitMessage() { backend::WaitForMessage(); }

void PostMessage(WindowHandle window, std::uint32_t kind, std::uint64_t param) {
  queue.push_back(Message{window, kind, param});
}

void PostQuitMessage(int exitCode) {
  queue.push_back(Message{nullptr, MessageQuit, static_cast<std::uint64_t>(static_cast<std::uint32_t>(exitCode))});
}

}  // namespace platform
