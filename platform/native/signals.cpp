// The desktop's signal handling (signals.h): one handler for the three
// signals, installed once for each, whoever asks first.
#include "platform/native/signals.h"

#include <signal.h>

#include <cerrno>

namespace platform::native {
namespace {

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

void (*volatile cleanupAtSignal)() = nullptr;
volatile sig_atomic_t catchingClose = 0;
volatile sig_atomic_t closeSignal = 0;
// What each signal did before it was ours: ignored, or not.
volatile sig_atomic_t ignoredBefore[3] = {};
bool installed[3] = {};

int Slot(int signal) { return signal == SIGINT ? 0 : signal == SIGTERM ? 1 : 2; }

void OnSignal(int signal) {
  if (catchingClose && signal != SIGHUP && !closeSignal) {
    closeSignal = 1;
    return;
  }
  const int saved = errno;
  if (ignoredBefore[Slot(signal)] && !(catchingClose && signal != SIGHUP)) {
    errno = saved;
    return;
  }
  if (cleanupAtSignal != nullptr) cleanupAtSignal();
  // End the program as the signal would have without us.
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  errno = saved;
  raise(signal);
}

// Ours again where the action is plain (or, for the close signals a window
// catches, whatever it is).
void Install(bool closeSignalsToo) {
  for (int signal : HandledSignals) {
    struct sigaction current = {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    if (current.sa_handler == OnSignal) continue;
    const bool ignored = current.sa_handler == SIG_IGN;
    const bool take = current.sa_handler == SIG_DFL || (closeSignalsToo && signal != SIGHUP);
    if (!take) continue;
    if (!installed[Slot(signal)]) ignoredBefore[Slot(signal)] = ignored ? 1 : 0;
    installed[Slot(signal)] = true;
    struct sigaction ours = {};
    ours.sa_handler = OnSignal;
    sigemptyset(&ours.sa_mask);
    for (int other : HandledSignals) sigaddset(&ours.sa_mask, other);
    sigaction(signal, &ours, nullptr);
  }
}

}  // namespace

void CleanUpOnSignals(void (*cleanup)()) {
  cleanupAtSignal = cleanup;
  Install(catchingClose != 0);
}

void CatchCloseSignals() {
  catchingClose = 1;
  Install(true);
}

bool CloseSignalled() { return closeSignal != 0; }

}  // namespace platform::native
