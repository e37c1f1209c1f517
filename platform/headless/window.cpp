// Headless windows and messages: a window is a record with its procedure,
// and the queue holds what the program posted and what the script sent.
// Waiting never blocks: it runs the script forward to its next window event,
// and when the script has nothing more to send it answers with the quit
// message, since nothing could ever arrive. The queue itself is shared
// (platform/shared/window.cpp).
#include "platform/window.h"

#include "platform/headless/headless_state.h"
#include "platform/shared/message_queue.h"
#include "platform/music.h"

namespace platform {

using headless::TheState;

namespace backend {

// A piece that has ended is told as the real sequencer tells it.
void PumpMessages() { PollAudioEvents(); }

void WaitForMessage() {
  PollAudioEvents();
  while (!MessageWaiting() && !TheState().eventScript.empty()) headless::AdvanceFrame();
  if (!MessageWaiting()) PostQuitMessage(0);
}

void DestroyNativeWindow(Window&) {}

void QuitTaken(int) {}

}  // namespace backend

WindowHandle CreateGameWindow(const char* className, const char* caption) {
  (void)caption;
  WindowProc proc = nullptr;
  if (!FindWindowClass(className, &proc)) return nullptr;
  return AddWindow(className, proc, nullptr);
}

void ShowGameWindow(WindowHandle) {}

void SetWindowOptions(const WindowOptions&) {}

void ApplyWindowOptions(const WindowOptions& options) {
  TheState().appliedWindow = options;
  ++TheState().windowChanges;
}

bool CloseRequested() { return TheState().closeRequested; }

int ScreenWidth() { return 640; }
int ScreenHeight() { return 480; }

}  // namespace platform
