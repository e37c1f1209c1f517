// The game's clocks: the millisecond clock the frame counter reads, a
// blocking pause between frames, and the calendar seconds that seed the
// random generator and date the scores and screenshots.
#pragma once
#include <cstdint>

std::uint32_t ClockMilliseconds();
// Blocks for the time given; the window keeps taking its events meanwhile.
void PauseMilliseconds(std::uint32_t milliseconds);
std::int64_t CalendarSecondsNow();
