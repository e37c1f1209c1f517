// Frame pacing on the platform's microsecond counter.
#include "engine/timing/frame_timer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/clock.h"

namespace {
constexpr std::int32_t UnitsPerSecond = 250000;
constexpr std::int32_t ReadingRange = 0x40000000;  // readings are 30 bits
constexpr std::int32_t MicrosecondsPerUnit = 4;
// The wait sleeps while more than a margin is left before the frame's slot
// and reads the counter for the rest: a sleep may wake a little late, and
// the frame must still start on the reading the spin would have ended on,
// so that on-time and late frames come out as they always have. The margin
// starts at 2 ms and follows how late the latest sleeps woke: half as much
// again as the worst of them (that worst fading by a sixteenth a sleep),
// never under 0.1 ms; one late wake-up widens it again at once.
constexpr std::int32_t MaxSpinUnits = 500;
constexpr std::int32_t MinSpinUnits = 25;
constexpr std::int32_t MaxDozeUnits = UnitsPerSecond;  // the loop dozes again if need be
FrameTimer::CounterSource counterSource = nullptr;
}  // namespace

void FrameTimer::SetCounterSource(CounterSource source) { counterSource = source; }

FrameTimer::FrameTimer() : budget(0), lastReading(0), previousReading(ReadCounter()) {}

std::int32_t FrameTimer::ReadCounter() {
  const auto low = counterSource ? counterSource()
                                 : static_cast<std::uint32_t>(platform::Microseconds() & 0xFFFFFFFFu);
  return static_cast<std::int32_t>(low >> 2);
}

int FrameTimer::PaceFrame(int fps) {
  const std::int32_t interval = fps > 0 ? UnitsPerSecond / fps : 0;
  std::int32_t now = 0;
  std::int32_t dozed = 0;  // units of the sleep since the last reading
  // Waits until the credit is no longer negative: the frame's slot has come.
  do {
    now = ReadCounter();
    lastReading = now;
    std::int32_t elapsed = now - previousReading;
    if (elapsed < 0) elapsed += ReadingRange;  // the reading wrapped
    // Credit piled up over hours without frames would overflow; it is held at
    // the largest value instead.
    const std::int64_t sum = static_cast<std::int64_t>(budget) + elapsed;
    budget = sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                             : static_cast<std::int32_t>(sum);
    previousReading = now;
    if (dozed > 0) NoteLateness(elapsed - dozed);
    dozed = 0;
    // A replaced counter is no clock the platform can sleep on: that wait
    // only reads.
    if (budget < -spinUnits && counterSource == nullptr) {
      dozed = static_cast<std::int32_t>(
          std::min<std::int64_t>(-static_cast<std::int64_t>(budget) - spinUnits, MaxDozeUnits));
      platform::Doze(static_cast<std::uint32_t>(dozed) * MicrosecondsPerUnit);
    }
  } while (budget < 0);
  budget -= interval;
  previousReading = now;
  return budget < 0 ? 1 : 0;
}

void FrameTimer::NoteLateness(std::int32_t late) {
  worstLateness = std::max(late, worstLateness - worstLateness / 16);
  spinUnits = std::clamp(worstLateness + worstLateness / 2, MinSpinUnits, MaxSpinUnits);
}

void FrameTimer::Restart() {
  budget = 0;
  previousReading = ReadCounter();
}
