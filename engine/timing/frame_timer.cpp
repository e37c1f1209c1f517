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
// The wait sleeps while more than this is left before the frame's slot and
// reads the counter for the rest (2 ms): a sleep may wake a little late,
// and the frame must still start on the reading the spin would have ended
// on, so that on-time and late frames come out as they always have.
constexpr std::int32_t SpinUnits = 500;
constexpr std::int64_t MaxDozeMicroseconds = 1000000;  // the loop dozes again if need be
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
    // A replaced counter is no clock the platform can sleep on: that wait
    // only reads.
    if (budget < -SpinUnits && counterSource == nullptr) {
      const std::int64_t sleep = (-static_cast<std::int64_t>(budget) - SpinUnits) * MicrosecondsPerUnit;
      platform::Doze(static_cast<std::uint32_t>(std::min<std::int64_t>(sleep, MaxDozeMicroseconds)));
    }
  } while (budget < 0);
  budget -= interval;
  previousReading = now;
  return budget < 0 ? 1 : 0;
}

void FrameTimer::Restart() {
  budget = 0;
  previousReading = ReadCounter();
}
