// The windows and the message queue as every backend shares them
// (window.cpp): the window classes, every window made (kept while the
// program runs, since messages may still name a closed one), the queue,
// the foreground as the game was last told of it, and the device calls
// each backend gives the shared code. Only the platform layer includes
// this header.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/window.h"

namespace platform {

struct Window {
  std::string className;
  WindowProc proc = nullptr;
  bool destroyed = false;
  void* native = nullptr;  // the backend's own window (SDL's); null where there is none
};

// The procedure registered for the class; false when the class is unknown
// (or the name null).
bool FindWindowClass(const char* className, WindowProc* proc);
// Records a new window of the class, in the foreground.
Window* AddWindow(const char* className, WindowProc proc, void* native);
// The window the desktop's events go to: the latest one not destroyed
// (null when there is none).
Window* GameWindow();
// Forgets every window class (the headless backend's Reset).
void ForgetWindowClasses();

// The queue itself, for the headless backend, whose sequencer takes its
// completions back from it and whose Reset empties it.
std::deque<Message>& MessageQueue();
bool MessageWaiting();
// Takes every message of the kind out of the queue.
void WithdrawMessages(std::uint32_t kind);
// The window gained or lost the foreground: the input devices hear of it
// (input_device.h), and the game gets the activation message once for each
// change.
void NoteForeground(bool active);

// The device calls, one set in each backend.
namespace backend {

// Takes what the desktop sent into the queue, without waiting (PeekMessage).
void PumpMessages();
// Waits until a message is waiting; when nothing could ever come, the quit
// message is put in the queue.
void WaitForMessage();
// The window was closed (its procedure has heard MessageDestroy): the
// backend's own window goes.
void DestroyNativeWindow(Window& window);
// GetMessage took the quit message: the program's loop ends.
void QuitTaken(int exitCode);

}  // namespace backend
}  // namespace platform
