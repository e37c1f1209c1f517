// Clocks on SDL: SDL's millisecond ticks, the performance counter in
// microseconds, the calendar from time(), a pause that sleeps in short
// steps and keeps taking the desktop's events into the queue meanwhile (it
// ends at once when the desktop asks the window to close), and a doze that
// only sleeps.
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/sdl/sdl_backend.h"
#include "platform/window.h"

namespace platform {

std::uint32_t Milliseconds() { return static_cast<std::uint32_t>(SDL_GetTicks64()); }

std::uint64_t Microseconds() {
  static const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t ticks = SDL_GetPerformanceCounter();
  return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

void Pause(std::uint32_t milliseconds) {
  constexpr std::uint64_t Step = 5;
  const std::uint64_t end = SDL_GetTicks64() + milliseconds;
  const bool pumping = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
    if (pumping) sdl::PumpEvents();
    if (CloseRequested()) return;  // a window that is closing waits for nothing
    SDL_Delay(static_cast<Uint32>(end - now < Step ? end - now : Step));
  }
  if (pumping) sdl::PumpEvents();
}

void Doze(std::uint32_t microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace platform
