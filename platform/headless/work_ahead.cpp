// Work ahead on the headless backend: put off until it is waited for, so
// that a test's run stays on one thread and repeats exactly.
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
