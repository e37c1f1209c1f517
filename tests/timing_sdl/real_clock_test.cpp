// The frame timer on the real clock, where it sleeps through most of a
// wait, against the same timer on the same clock read through a replaced
// counter, where it only spins: over a few hundred frames of varying work,
// some of them late enough to be skipped, both say the same of every frame.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "engine/timing/frame_timer.h"
#include "platform/clock.h"

namespace {

std::uint32_t RealCounter() { return static_cast<std::uint32_t>(platform::Microseconds() & 0xFFFFFFFFu); }

// Busy for the time given, as a frame's logic is.
void Work(std::uint64_t microseconds) {
  const std::uint64_t end = platform::Microseconds() + microseconds;
  while (platform::Microseconds() < end) {
  }
}

// At 100 frames a second (a 10 ms slot), work in milliseconds: short frames
// that wait part of their slot, and a 40 ms one whose credit skips the
// frames after it. No frame comes within 4 ms of the line between drawn and
// skipped, so a busy machine's hiccups do not move a frame across it.
constexpr int FramesPerSecond = 100;
constexpr int WorkMilliseconds[] = {5, 6, 4, 1, 7, 3, 1, 4, 1, 2, 4, 40};
constexpr int Frames = 240;

// Times this thread gave the processor back of its own accord.
long Sleeps() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return use.ru_nvcsw;
}

std::vector<int> Results(long* sleeps) {
  const long before = Sleeps();
  FrameTimer timer;
  timer.Restart();
  std::vector<int> results;
  for (int i = 0; i < Frames; ++i) {
    Work(std::uint64_t{1000} * WorkMilliseconds[i % std::size(WorkMilliseconds)]);
    results.push_back(timer.PaceFrame(FramesPerSecond));
  }
  *sleeps = Sleeps() - before;
  return results;
}

TEST(FrameTimerOnTheRealClock, SleepingGivesTheResultsOfSpinning) {
  long slept = 0, spun = 0;
  const std::vector<int> sleeping = Results(&slept);
  FrameTimer::SetCounterSource(RealCounter);
  const std::vector<int> spinning = Results(&spun);
  FrameTimer::SetCounterSource(nullptr);

  EXPECT_EQ(sleeping, spinning);
  // Both kinds of frame came up.
  int drawn = 0;
  for (int result : spinning) drawn += result;
  EXPECT_GT(drawn, Frames / 2);
  EXPECT_LT(drawn, Frames);
  // The one form slept in most of its waits, the other in none of them.
  EXPECT_GT(slept, Frames / 3);
  EXPECT_LT(spun, Frames / 10);
}

}  // namespace
