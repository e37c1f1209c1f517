// The one set-up of the signals that end a desktop program (SIGINT, SIGTERM,
// SIGHUP, and the others whose plain action ends it: SIGQUIT, SIGABRT and so
// abort(), SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGPIPE ...), for both desktop
// backends. A handler someone else installed first (a sanitizer's) is left
// alone. Whatever the program must not leave
// behind (the scratch folder) is cleaned up by code safe in a signal
// handler, and the program then ends as the signal would have ended it; a
// window that catches the close signals instead asks itself to close at the
// first SIGINT or SIGTERM. A signal the starter chose to ignore (nohup ...)
// stays ignored unless the window catches it. Only the platform layer
// includes this header.
#pragma once

namespace platform::native {

// Installs the handler where it is missing: looked at each time, so that a
// signal given back to its plain action since (a child of a fork may do
// that) gets it again. `cleanup` must be safe in a signal handler; it is
// kept (one for the program) and also run at a normal exit by its owner.
void CleanUpOnSignals(void (*cleanup)());
// From now on the first SIGINT or SIGTERM only marks CloseSignalled; a
// second, while the first is being seen to, ends the program.
void CatchCloseSignals();
bool CloseSignalled();

}  // namespace platform::native
