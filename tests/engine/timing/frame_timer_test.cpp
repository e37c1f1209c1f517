// Frame pacing on a counter the test moves by hand: each reading advances it
// by the work a frame does; while the timer spins, every reading moves on by
// one microsecond.
#include "engine/timing/frame_timer.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t counter = 0;  // microseconds
std::uint32_t Read() {
  const std::uint32_t now = counter;
  counter += 4;  // one timer unit per reading, so a spin ends
  return now;
}

class FrameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    counter = 1000;
    FrameTimer::SetCounterSource(Read);
    timer.Restart();
  }
  void TearDown() override { FrameTimer::SetCounterSource(nullptr); }
  // Work of a frame, in microseconds, then the pacing call.
  int Frame(std::uint32_t workMicroseconds) {
    counter += workMicroseconds;
    return timer.PaceFrame(40);
  }
  FrameTimer timer;
};

TEST_F(FrameTimerTest, EarlyFramesWaitForTheirSlot) {
  // The first frame after a restart starts its slot when it ends; from the
  // third on, 10 ms of work plus the wait fill a 25 ms slot.
  EXPECT_EQ(Frame(10000), 1);
  EXPECT_EQ(Frame(10000), 1);
  for (int i = 0; i < 5; ++i) {
    const std::uint32_t before = counter;
    EXPECT_EQ(Frame(10000), 1);
    EXPECT_NEAR(static_cast<double>(counter - before), 25000, 12);
    EXPECT_LT(timer.budget, 0);
  }
}

TEST_F(FrameTimerTest, ASixtyMillisecondFrameIsSkippedThenPacingResumes) {
  for (int i = 0; i < 3; ++i) Frame(10000);
  EXPECT_NEAR(timer.budget, -6250, 3);
  // 15000 units of work find 8750 of credit, leave 2500: not drawn.
  EXPECT_EQ(Frame(60000), 0);
  EXPECT_NEAR(timer.budget, 2500, 3);
  // 1250 units more find 3750, leave -2500: drawn without waiting.
  EXPECT_EQ(Frame(5000), 1);
  EXPECT_NEAR(timer.budget, -2500, 3);
}

TEST_F(FrameTimerTest, SlowFramesAreNeverDrawnAndCreditGrows) {
  int previous = timer.budget;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Frame(30000), 0);
    EXPECT_GT(timer.budget, previous);
    previous = timer.budget;
  }
}

TEST_F(FrameTimerTest, ReadingsWrapAtThirtyBits) {
  counter = 0xFFFFFFFCu;  // the last reading before the wrap: 0x3FFFFFFF
  timer.Restart();
  EXPECT_EQ(timer.previousReading, 0x3FFFFFFF);
  counter = 0;  // next reading 0: one unit later, not a negative gap
  timer.budget = -1;
  timer.PaceFrame(40);
  EXPECT_EQ(timer.budget, -6250);
}

TEST_F(FrameTimerTest, RestartForgetsTimeThatPassed) {
  Frame(10000);
  counter += 5000000;  // five seconds in a menu
  timer.Restart();
  EXPECT_EQ(timer.budget, 0);
  EXPECT_EQ(Frame(10000), 1);
}

TEST_F(FrameTimerTest, AnIntervalOfZeroNeverWaits) {
  EXPECT_EQ(timer.PaceFrame(250001), 0);
  EXPECT_EQ(timer.PaceFrame(250001), 0);
}

}  // namespace
