// Work done ahead of need while the program waits on something else (the
// window coming up): reading the pictures and sounds of the title menu,
// starting fontconfig. On the desktop it runs on a thread of its own; the
// headless backend, whose runs stay on one thread, and the browser, which
// has none, do it when it is first waited for. Either way its results are
// the caller's only once it has been waited for.
#pragma once
#include <functional>

namespace platform {

struct WorkAhead;  // opaque

// Starts the work. It must touch nothing the program uses meanwhile.
WorkAhead* StartWorkAhead(std::function<void()> work);
// Waits until the work is done (doing it now where it was put off) and lets
// go of it; null does nothing. Work still running when the program ends is
// waited for then.
void FinishWorkAhead(WorkAhead* work);

}  // namespace platform
