// The frame timer paces a stage at a fixed rate on the microsecond counter:
// it waits until the frame's slot has come (asleep until the last 2 ms or
// less, which it spins on the counter) and says whether the frame is on time
// (draw it) or a whole frame late (skip drawing so the logic catches up).
// One unit is 4 microseconds (250000 a second); readings wrap at 30 bits.
#pragma once
#include <cstdint>

class FrameTimer {
 public:
  FrameTimer();

  // Current reading: the low 32 bits of the counter shifted right by 2.
  static std::int32_t ReadCounter();

  // Replaces the counter the readings come from (null: the platform's
  // microsecond counter), so that pacing can be checked tick by tick. On a
  // replaced counter the timer never sleeps: it waits by reading alone.
  using CounterSource = std::uint32_t (*)();
  static void SetCounterSource(CounterSource source);

  // 1: on time, draw this frame; 0: late, do not draw it.
  int PaceFrame(int fps);

  // Forgets the time that passed since the last frame (time spent in a menu,
  // loading or in the background is not played back as skipped frames).
  void Restart();

  std::int32_t budget = 0;
  std::int32_t lastReading = 0;
  std::int32_t previousReading = 0;
  // How much of a wait is spun rather than slept, and the worst lateness of
  // the latest sleeps it is made from (timer units).
  std::int32_t spinUnits = 500;
  std::int32_t worstLateness = 334;

 private:
  void NoteLateness(std::int32_t late);
};
