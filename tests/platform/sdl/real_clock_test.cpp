// The frame timer on the real clock, where it sleeps through most of a
// wait, against the same timer on the same clock read through a replaced
// counter, where it only spins: over a couple of hundred frames of varying
// work, some of them late enough to be skipped, both say the same of every
// frame.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "engine/timing/frame_timer.h"
#include "platform/clock.h"

namespace {

std::uint32_t RealCounter() { return static_cast<std::uint32_t>(platform::Microseconds() & 0xFFFFFFFFu); }

// At 100 frames a second (a 10 ms slot), work in milliseconds: short frames
// that wait part of their slot, and a 40 ms one whose credit skips the
// frames after it. No frame comes within 4 ms of the line between drawn and
// skipped.
constexpr int FramesPerSecond = 100;
constexpr std::int32_t Interval = 250000 / FramesPerSecond;
constexpr int WorkMilliseconds[] = {5, 6, 4, 1, 7, 3, 1, 4, 1, 2, 4, 40};
constexpr int Frames = 180;
// A machine busy with other work may hold the thread back for longer than
// that now and then; a run in which that happened says nothing and is run
// again.
constexpr std::int32_t HeldBackUnits = 500;  // 2 ms
constexpr int Attempts = 5;

// b - a in timer units, across the 30-bit wrap of the readings.
std::int32_t Since(std::int32_t a, std::int32_t b) {
  std::int32_t d = (b - a) & 0x3FFFFFFF;
  return d >= 0x20000000 ? d - 0x40000000 : d;
}

// Times this thread gave the processor back of its own accord.
long Sleeps() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return use.ru_nvcsw;
}

struct Paced {
  std::vector<int> results;
  long sleeps = 0;
  bool heldBack = false;  // a frame's work or wait ended late
  int waits = 0;          // frames that waited for their slot
  int lateWaits = 0;      // of them, those that ended well after it
};

Paced Play() {
  Paced run;
  FrameTimer timer;
  timer.Restart();
  const long before = Sleeps();
  for (int i = 0; i < Frames; ++i) {
    // The work is counted from the reading the last wait ended on, as a
    // frame's logic starts when the wait ends.
    const std::int32_t workUnits = 250 * WorkMilliseconds[i % std::size(WorkMilliseconds)];
    std::int32_t now = FrameTimer::ReadCounter();
    while (Since(timer.previousReading, now) < workUnits) now = FrameTimer::ReadCounter();
    if (Since(timer.previousReading, now) > workUnits + HeldBackUnits) run.heldBack = true;
    const bool waits = timer.budget + Since(timer.previousReading, now) < 0;
    run.results.push_back(timer.PaceFrame(FramesPerSecond));
    // A wait ends on its slot, so the credit left is a whole slot short.
    run.waits += waits;
    if (waits && timer.budget + Interval > HeldBackUnits) {
      run.heldBack = true;
      ++run.lateWaits;
    }
  }
  run.sleeps = Sleeps() - before;
  return run;
}

TEST(FrameTimerOnTheRealClock, SleepingGivesTheResultsOfSpinning) {
  int lateWakings = 0;  // runs in which the sleeping timer ended most waits late
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    const Paced sleeping = Play();
    FrameTimer::SetCounterSource(RealCounter);
    const Paced spinning = Play();
    FrameTimer::SetCounterSource(nullptr);
    lateWakings += sleeping.lateWaits * 2 > sleeping.waits;
    if (sleeping.heldBack || spinning.heldBack) continue;

    EXPECT_EQ(sleeping.results, spinning.results);
    // Both kinds of frame came up.
    int drawn = 0;
    for (int result : spinning.results) drawn += result;
    EXPECT_GT(drawn, Frames / 2);
    EXPECT_LT(drawn, Frames);
    // The one slept in most of its waits, the other in none of them.
    EXPECT_GT(sleeping.sleeps, Frames / 3);
    EXPECT_LT(spinning.sleeps, Frames / 10);
    return;
  }
  // A busy machine wakes a sleeper late now and then; a sleeping timer whose
  // waits end late most of the time is wrong.
  if (lateWakings == Attempts) FAIL() << "the sleeping timer's waits ended after their slots";
  GTEST_SKIP() << "the machine held the thread back in every run";
}

}  // namespace
