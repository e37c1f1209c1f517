// Clocks: a millisecond clock, a microsecond counter (the frame timer's
// 1 MHz counter), a blocking pause, and the calendar seconds that seed the
// random generator. Headless, time moves only when read or waited on.
#pragma once
#include <cstdint>

namespace platform {

std::uint32_t Milliseconds();
std::uint64_t Microseconds();
// Blocks for the time given. The SDL backend keeps pumping desktop events
// into the message queue meanwhile, so the window never seems hung.
void Pause(std::uint32_t milliseconds);
std::int64_t CalendarSeconds();

}  // namespace platform
