// Work ahead put off until it is waited for: on the headless backend, so
// that a test's run stays on one thread and repeats exactly, and in the
// browser, which has no threads for it.
#include "platform/work_ahead.h"

#include <utility>

namespace platform {

struct WorkAhead {
  std::function<void()> work;
};

WorkAhead* StartWorkAhead(std::function<void()> work) { return new WorkAhead{std::move(work)}; }

void FinishWorkAhead(WorkAhead* work) {
  if (work == nullptr) return;
  if (work->work) work->work();
  delete work;
}

}  // namespace platform
