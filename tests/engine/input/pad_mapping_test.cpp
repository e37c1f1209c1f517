// What a pad means to the game: the table from its buttons and stick to a
// player's controls, and how they land in the key tables through that
// player's bindings.
#include "engine/input/pad_mapping.h"

#include <gtest/gtest.h>

#include "engine/input/input_device.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"

namespace {

using platform::PadState;

PadState Pad(std::uint32_t buttons, int x = 0, int y = 0) {
  PadState pad;
  pad.connected = true;
  pad.buttons = buttons;
  pad.stickX = static_cast<std::int16_t>(x);
  pad.stickY = static_cast<std::int16_t>(y);
  return pad;
}

TEST(PadMapping, ButtonsAndTheStickPastItsDeadZoneAreTheControls) {
  const struct {
    const char* what;
    PadState pad;
    std::vector<int> controls;  // Control values held
    bool start, back;
  } cases[] = {
      {"at rest", Pad(0), {}, false, false},
      {"D-pad up and left", Pad(platform::PadButtonUp | platform::PadButtonLeft), {ControlUp, ControlLeft}, false, false},
      {"stick inside the dead zone", Pad(0, PadStickDeadZone, -PadStickDeadZone), {}, false, false},
      {"stick past it, right and down", Pad(0, PadStickDeadZone + 1, PadStickDeadZone + 1), {ControlDown, ControlRight}, false, false},
      {"stick full left and up", Pad(0, -32768, -32768), {ControlUp, ControlLeft}, false, false},
      {"A rapid fire, B bombs", Pad(platform::PadButtonA | platform::PadButtonB), {ControlBomb, ControlRapid}, false, false},
      {"X fires once", Pad(platform::PadButtonX), {ControlFire}, false, false},
      {"Y switches", Pad(platform::PadButtonY), {ControlSwitch}, false, false},
      {"Start and Back", Pad(platform::PadButtonStart | platform::PadButtonBack), {}, true, true},
  };
  for (const auto& c : cases) {
    const PadControls got = ReadPadControls(c.pad);
    std::vector<int> held;
    for (int k = 0; k < ControlCount; ++k)
      if (got.control[k]) held.push_back(k);
    EXPECT_EQ(held, c.controls) << c.what;
    EXPECT_EQ(got.start, c.start) << c.what;
    EXPECT_EQ(got.back, c.back) << c.what;
  }
  PadState gone = Pad(platform::PadButtonA);
  gone.connected = false;
  EXPECT_FALSE(ReadPadControls(gone).control[ControlRapid]);
}

// Each pad goes through its own player's keys; Back going down is Escape.
TEST(PadMapping, PadsLandOnTheirPlayersKeysAndBackPostsEscape) {
  platform::headless::Reset();
  InputDevice input;
  ASSERT_EQ(input.Init(nullptr, nullptr), 1);
  const Settings settings;
  input.UsePads(true, settings.keys);
  platform::headless::SetPadButtons(0, platform::PadButtonX);
  platform::headless::SetPadButtons(1, platform::PadButtonLeft | platform::PadButtonStart);
  input.Poll();
  EXPECT_TRUE(input.pressed[platform::KeyReturn]);  // player one fires
  EXPECT_TRUE(input.held[platform::KeyA]);          // player two flies left
  EXPECT_TRUE(input.pressed[platform::KeyPadStart]);
  EXPECT_FALSE(input.held[platform::KeyLeft]);
  input.UsePads(false, settings.keys);
  input.Poll();
  EXPECT_FALSE(input.held[platform::KeyReturn]);
}

}  // namespace
