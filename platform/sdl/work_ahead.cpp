// Work ahead on the desktop: a thread of its own for each piece of work.
// Threads not yet waited for when the program ends are joined before the
// rest of the program's objects go.
#include "platform/work_ahead.h"

#include <SDL.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

struct WorkAhead {
  std::thread thread;
};

namespace {

struct Unfinished {
  std::vector<WorkAhead*> works;
  ~Unfinished() {
    for (WorkAhead* work : works) {
      work->thread.join();
      delete work;
    }
  }
} unfinished;

}  // namespace

WorkAhead* StartWorkAhead(std::function<void()> work) {
  auto* started = new WorkAhead{std::thread([work = std::move(work)] {
    work();
    // What SDL keeps for a thread it did not start (its error text) goes
    // only when asked.
    SDL_TLSCleanup();
  })};
  unfinished.works.push_back(started);
  return started;
}

void FinishWorkAhead(WorkAhead* work) {
  if (work == nullptr) return;
  work->thread.join();
  auto& works = unfinished.works;
  works.erase(std::remove(works.begin(), works.end(), work), works.end());
  delete work;
}

}  // namespace platform
