// The game's clocks, read from the platform's.
#include "engine/timing/clock.h"

#include "platform/clock.h"

std::uint32_t ClockMilliseconds() { return platform::Milliseconds(); }

void PauseMilliseconds(std::uint32_t milliseconds) { platform::Pause(milliseconds); }

std::int64_t CalendarSecondsNow() { return platform::CalendarSeconds(); }
