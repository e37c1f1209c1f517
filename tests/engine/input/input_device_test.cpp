// InputDevice on the headless keyboard: the edge rule of pressed, the set-up
// order, and what happens when the window loses and regains the foreground.
#include "engine/input/input_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/control.h"
#include "platform/keyboard.h"

namespace {

using platform::headless::WindowEventActivate;
using platform::headless::WindowEventDeactivate;

// Runs InputDevice against the headless platform, where keys and window events are set by calls. A
// test sets up the device with Init, sets the keys, calls Poll and then reads the held, previous
// and pressed tables, which change only through Poll. The platform state lies outside the device
// and is shared by the tests, so SetUp resets it before each one, while each device is local to
// its test.
class InputDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::Reset(); }

  // Keys held at each poll, and the pressed value of key A seen after it.
  std::vector<int> PressesOfA(InputDevice& input, const std::vector<bool>& heldAtPoll) {
    std::vector<int> seen;
    for (bool down : heldAtPoll) {
      platform::headless::SetKeyHeld(platform::KeyA, down);
      // The poll has to come between setting the key and reading the table; read earlier, pressed
      // would still show the edge of the poll before.
      input.Poll();
      seen.push_back(input.pressed[platform::KeyA]);
    }
    return seen;
  }
};

TEST_F(InputDeviceTest, AKeyCountsOnceForEachTimeItGoesDown) {
  struct Case {
    const char* what;
    std::vector<bool> held;
    std::vector<int> pressed;
  };
  // The two lists of a case run in step, one entry for each poll. In the second case A is down at
  // polls 1, 2 and 4, so it goes down at polls 1 and 4 and only those give 1.
  const Case cases[] = {
      {"held over many polls", {true, true, true, true}, {1, 0, 0, 0}},
      {"released and pressed again", {true, true, false, true, false}, {1, 0, 0, 1, 0}},
      {"never down", {false, false}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new device, because no Reset runs between cases. The first case ends with
    // A down and the second still expects 1 at its first poll: a new device counts a key that is
    // already down.
    InputDevice input;
    ASSERT_EQ(input.Init(nullptr, nullptr), 1);
    EXPECT_EQ(PressesOfA(input, c.held), c.pressed);
  }
}

TEST_F(InputDeviceTest, HeldMirrorsTheKeyboardAndPressedOnlyTheNewKeys) {
  InputDevice input;
  ASSERT_EQ(input.Init(nullptr, nullptr), 1);
  EXPECT_EQ(input.keyboardActive, 1);
  EXPECT_EQ(input.mouseActive, 1);
  // Up is down at both polls, Return only at the first and Right Shift only at the second, which
  // covers a key that stays, one that is released and one that is new.
  platform::headless::SetKeysHeld({platform::KeyUp, platform::KeyReturn});
  input.Poll();
  platform::headless::SetKeysHeld({platform::KeyUp, platform::KeyRightShift});
  input.Poll();
  EXPECT_EQ(input.held[platform::KeyUp], platform::KeyDownValue);
  EXPECT_EQ(input.held[platform::KeyReturn], 0);
  EXPECT_EQ(input.held[platform::KeyRightShift], platform::KeyDownValue);
  for (int k = 0; k < 256; ++k) {
    EXPECT_EQ(input.pressed[k], k == platform::KeyRightShift ? 1 : 0) << "key " << k;
    // After a poll previous already equals held, so the next poll finds its edges against the
    // state just read.
    EXPECT_EQ(input.previous[k], input.held[k]) << "key " << k;
  }
}

TEST_F(InputDeviceTest, AfterTheForegroundReturnsTheFirstReadKeepsTheOldKeys) {
  InputDevice input;
  ASSERT_EQ(input.Init(nullptr, nullptr), 1);
  platform::headless::SetKeysHeld({platform::KeyA});
  input.Poll();
  platform::headless::QueueWindowEvent(WindowEventDeactivate);
  platform::headless::SetKeysHeld({platform::KeyD});
  input.Poll();  // lost, and cannot be taken back in the background
  // A failed read leaves held as it was: A still shows as down although only D is down on the
  // keyboard.
  EXPECT_EQ(input.held[platform::KeyA], platform::KeyDownValue);
  EXPECT_EQ(input.held[platform::KeyD], 0);
  platform::headless::QueueWindowEvent(WindowEventActivate);
  input.Poll();  // still reports the loss once, and acquires it again
  EXPECT_EQ(input.held[platform::KeyA], platform::KeyDownValue);
  // The press of A was counted at the first poll, and the kept table does not count it again.
  EXPECT_EQ(input.pressed[platform::KeyA], 0);
  EXPECT_EQ(input.pressed[platform::KeyD], 0);
  input.Poll();  // fresh state
  EXPECT_EQ(input.held[platform::KeyA], 0);
  EXPECT_EQ(input.held[platform::KeyD], platform::KeyDownValue);
  // D went down while the window was in the background, but the last state read had it up, so the
  // first good read counts it as new.
  EXPECT_EQ(input.pressed[platform::KeyD], 1);
}

TEST_F(InputDeviceTest, AMouseThatCannotBeAcquiredLeavesTheKeyboardUnset) {
  platform::headless::QueueWindowEvent(WindowEventDeactivate);
  InputDevice input;
  EXPECT_EQ(input.Init(nullptr, nullptr), 0);
  // The mouse exists and the keyboard does not, so Init gave up at the mouse, before it had made a
  // keyboard.
  EXPECT_TRUE(input.mouse);
  EXPECT_FALSE(input.keyboard);
  EXPECT_EQ(input.mouseActive, 0);
  EXPECT_EQ(input.keyboardActive, 0);
  platform::headless::QueueWindowEvent(WindowEventActivate);
  platform::headless::SetKeysHeld({platform::KeyReturn});
  input.Poll();
  // Neither the returned foreground nor Acquire completes the failed Init, so Return is never
  // read.
  input.Acquire();
  input.Poll();
  EXPECT_EQ(input.held[platform::KeyReturn], 0);
  EXPECT_EQ(input.pressed[platform::KeyReturn], 0);
}

TEST_F(InputDeviceTest, SetActiveDecidesWhatPollReads) {
  InputDevice input;
  ASSERT_EQ(input.Init(nullptr, nullptr), 1);
  // The second argument governs the keyboard: with 0 the poll leaves W unread, and with 1 further
  // down it is read.
  input.SetActive(1, 0);
  platform::headless::SetKeysHeld({platform::KeyW});
  input.Poll();
  EXPECT_EQ(input.held[platform::KeyW], 0);
  input.SetActive(1, 1);
  input.Poll();
  // W was down during the inactive poll too, but that poll did not record it, so it still counts
  // as newly pressed.
  EXPECT_EQ(input.pressed[platform::KeyW], 1);
  input.Unacquire();
  input.Poll();  // not acquired: the read fails and the tables stay
  EXPECT_EQ(input.held[platform::KeyW], platform::KeyDownValue);
  input.Acquire();
  platform::headless::ReleaseAllKeys();
  input.Poll();
  EXPECT_EQ(input.held[platform::KeyW], 0);
  EXPECT_EQ(input.SetMouseAbsolute(), platform::ResultOk);
  EXPECT_EQ(input.MouseControlPanel(nullptr), platform::ResultOk);
}

TEST_F(InputDeviceTest, ADeviceNeverSetUpIsHarmless) {
  InputDevice input;
  input.Poll();
  input.Acquire();
  input.Unacquire();
  input.SetActive(1, 1);
  input.Poll();  // active, but there are no devices
  EXPECT_NE(input.SetMouseAbsolute(), platform::ResultOk);
  EXPECT_NE(input.MouseControlPanel(nullptr), platform::ResultOk);
  // The OR is 0 only when all three entries are 0, and ASSERT stops at the first key that is not.
  for (int k = 0; k < 256; ++k) ASSERT_EQ(input.held[k] | input.previous[k] | input.pressed[k], 0);
  EXPECT_EQ(input.mouseX, 0);
  EXPECT_EQ(input.mouseY, 0);
}

}  // namespace
