// The virtual clock: it moves by a fixed step each time it is read and by
// the whole length of a pause, so waits end at once and every run of the
// same script reads the same times. A doze leaves it alone: a wait that
// dozes goes on reading the clock step by step, as a spinning wait does.
#include "platform/clock.h"

#include "platform/headless/headless_state.h"

namespace platform {

using headless::TheState;

std::uint32_t Milliseconds() {
  auto& state = TheState();
  state.microseconds += state.clockStep;
  return static_cast<std::uint32_t>(state.microseconds / 1000);
}

std::uint64_t Microseconds() {
  auto& state = TheState();
  state.microseconds += state.clockStep;
  return state.microseconds;
}

void Pause(std::uint32_t milliseconds) { TheState().microseconds += std::uint64_t{milliseconds} * 1000; }

void Doze(std::uint32_t) {}

std::int64_t CalendarSeconds() {
  auto& state = TheState();
  return state.calendarSeconds + static_cast<std::int64_t>(state.microseconds / 1000000);
}

}  // namespace platform
