// Clocks: a millisecond clock, a microsecond counter (the frame timer's
// 1 MHz counter), a blocking pause, a doze that gives the processor back,
// and the calendar seconds that seed the random generator. Headless, time
// moves only when read or waited on.
#pragma once
#include <cstdint>

namespace platform {

std::uint32_t Milliseconds();
std::uint64_t Microseconds();
// Blocks for the time given. The SDL backend keeps pumping desktop events
// into the message queue meanwhile, so the window never seems hung.
void Pause(std::uint32_t milliseconds);
// Sleeps for about the time given, without taking events: it may end a
// little late, so a caller that must wake on time dozes until shortly
// before and checks the counter for the rest. Headless it does nothing, so
// a wait on the virtual clock reads the same times as a wait that never
// dozed.
void Doze(std::uint32_t microseconds);
std::int64_t CalendarSeconds();

}  // namespace platform
