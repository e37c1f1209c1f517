// The desktop's signal handling (signals.h): one handler for the signals
// that end a program, installed once for each, whoever asks first.
#include "platform/native/signals.h"

#include <signal.h>

#include <cerrno>

namespace platform::native {
namespace {

// The close signals, then every other whose plain action ends the program:
// what must not be left behind is cleaned up at a crash and an abort too.
constexpr int HandledSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGABRT, SIGSEGV,   SIGBUS,  SIGFPE,
                                  SIGILL,  SIGTRAP, SIGSYS,  SIGPIPE, SIGALRM, SIGUSR1,   SIGUSR2, SIGXCPU,
                                  SIGXFSZ, SIGVTALRM, SIGPROF};
constexpr int SignalCount = sizeof HandledSignals / sizeof HandledSignals[0];
bool IsCloseSignal(int signal) { return signal == SIGINT || signal == SIGTERM; }

void (*volatile cleanupAtSignal)() = nullptr;
volatile sig_atomic_t catchingClose = 0;
volatile sig_atomic_t closeSignal = 0;
// What each signal did before it was ours: ignored, or not.
volatile sig_atomic_t ignoredBefore[SignalCount] = {};
bool installed[SignalCount] = {};

int Slot(int signal) {
  for (int i = 0; i < SignalCount; ++i) {
    if (HandledSignals[i] == signal) return i;
  }
  return 0;
}

void OnSignal(int signal) {
  if (catchingClose && IsCloseSignal(signal) && !closeSignal) {
    closeSignal = 1;
    return;
  }
  const int saved = errno;
  if (ignoredBefore[Slot(signal)] && !(catchingClose && IsCloseSignal(signal))) {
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
    const bool take = current.sa_handler == SIG_DFL || (closeSignalsToo && IsCloseSignal(signal));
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
