// Clocks in the browser: performance.now() for both counters, the calendar
// from Date.now(), and the waits. The page cannot run while the program
// holds the thread, so a program that reads the clock again and again (the
// frame timer and the palette fades wait that way) is given a short sleep
// before each read after the first: the results are the same, the page
// stays alive and the processor idles.
#include "platform/clock.h"

#include <emscripten.h>

#include <ctime>

#include "platform/web/web_backend.h"

namespace platform {
namespace {

// A read this soon after the one before, with no wait between, is a spin.
constexpr double SpinMilliseconds = 2.0;
double lastRead = -1e9;  // performance.now() at the latest read, when no wait has come since

EM_ASYNC_JS(void, nadir_wait, (double milliseconds), { await Module.page.wait(milliseconds); });
EM_ASYNC_JS(void, nadir_wait_frame, (), { await Module.page.waitForFrame(); });

double Now() {
  const double now = emscripten_get_now();
  if (now - lastRead < SpinMilliseconds) {
    web::Wait(1);
    lastRead = emscripten_get_now();
    return lastRead;
  }
  lastRead = now;
  return now;
}

}  // namespace

namespace web {

void Wait(double milliseconds) {
  nadir_wait(milliseconds);
  lastRead = -1e9;
}

void WaitForFrame() {
  nadir_wait_frame();
  lastRead = -1e9;
}

}  // namespace web

std::uint32_t Milliseconds() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now())); }

std::uint64_t Microseconds() { return static_cast<std::uint64_t>(Now() * 1000.0); }

void Pause(std::uint32_t milliseconds) {
  // In short steps, so that the page's events reach the queue meanwhile. A
  // timer of the page that follows timers comes 4 ms late at the soonest,
  // so the last few milliseconds are turns of the event loop: a pause ends
  // on time, and the menu's ticks last their 40th of a second.
  constexpr double Step = 5;
  constexpr double TimerLateness = 4;
  const double end = emscripten_get_now() + milliseconds;
  for (double now = emscripten_get_now(); now < end; now = emscripten_get_now()) {
    web::PumpEvents();
    const double left = end - now;
    web::Wait(left <= TimerLateness ? 0 : left - TimerLateness < Step ? left - TimerLateness : Step);
  }
  web::PumpEvents();
}

void Doze(std::uint32_t microseconds) { web::Wait(microseconds / 1000.0); }

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace platform
