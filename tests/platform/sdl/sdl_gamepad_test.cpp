// Gamepads on SDL, tried with SDL's virtual joysticks: a pad takes the
// first free slot, its buttons, D-pad and stick are read, a press shorter
// than a read still counts, a press while input is dropped stays unseen
// until released, and pads come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gamepad.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using platform::PadState;

// Drives virtual SDL joysticks by hand and checks what platform::ReadPads reports for them. Attach
// creates a pad and keeps its handle in pads; a test sets buttons or axes on that handle, calls
// Settle so that the change passes through SDL into the platform layer, and then looks at one slot
// with Read. Detach and TearDown take the pads away again, so that the next test can count on the
// first slots being free.
class SdlGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    // When this assertion fails, the test body is skipped but TearDown still runs, with pads
    // empty.
    ASSERT_TRUE(platform::OpenPads()) << SDL_GetError();
    Settle();
  }
  void TearDown() override {
    for (SDL_Joystick* pad : pads) {
      // The id has to be read while the handle is open. Device indices shift as pads come and go,
      // so the id is what finds the right one to detach.
      const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
      SDL_JoystickClose(pad);
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    Settle();
  }

  // A virtual pad with the game controller layout.
  SDL_Joystick* Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With every controller axis and button present, the SDL_CONTROLLER constants serve directly
    // as indices in the SetVirtual calls.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    EXPECT_NE(pad, nullptr) << SDL_GetError();
    pads.push_back(pad);
    Settle();
    return pad;
  }
  void Detach(SDL_Joystick* pad) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    // Left in the list, the closed handle would be closed a second time by TearDown.
    pads.erase(std::remove(pads.begin(), pads.end(), pad), pads.end());
    Settle();
  }
  // Lets SDL deliver what the pads did.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      // Values set on a virtual pad only turn into events in this update, so it comes before the
      // pump.
      SDL_JoystickUpdate();
      platform::sdl::PumpEvents();
    }
  }
  static PadState Read(int slot) {
    PadState states[platform::PadSlots];
    platform::ReadPads(states);
    return states[slot];
  }

  std::vector<SDL_Joystick*> pads;
};

TEST_F(SdlGamepad, ButtonsDpadAndStickAreReadFromTheFirstSlot) {
  SDL_Joystick* pad = Attach();
  ASSERT_TRUE(Read(0).connected);
  EXPECT_FALSE(Read(1).connected);
  const struct {
    SDL_GameControllerButton button;
    std::uint32_t bit;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, platform::PadButtonA},
               {SDL_CONTROLLER_BUTTON_B, platform::PadButtonB},
               {SDL_CONTROLLER_BUTTON_Y, platform::PadButtonY},
               {SDL_CONTROLLER_BUTTON_START, platform::PadButtonStart},
               {SDL_CONTROLLER_BUTTON_BACK, platform::PadButtonBack},
               {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::PadButtonLeft}};
  for (const auto& c : cases) {
    SDL_JoystickSetVirtualButton(pad, c.button, 1);
    Settle();
    // Comparing the whole mask also catches a stray bit from another button.
    EXPECT_EQ(Read(0).buttons, c.bit) << c.button;
    SDL_JoystickSetVirtualButton(pad, c.button, 0);
    Settle();
    EXPECT_EQ(Read(0).buttons, 0u) << c.button;
  }
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Settle();
  EXPECT_EQ(Read(0).stickX, 32767);
  EXPECT_EQ(Read(0).stickY, -32768);
}

TEST_F(SdlGamepad, APressShorterThanAReadCountsOnce) {
  SDL_Joystick* pad = Attach();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  // Settling between press and release lets SDL see both; without it the button would seem never
  // to have moved.
  Settle();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  Settle();
  EXPECT_EQ(Read(0).buttons, platform::PadButtonA);
  // The first read used up the short press, so it must not show again.
  EXPECT_EQ(Read(0).buttons, 0u);
}

TEST_F(SdlGamepad, APressWhileInputIsDroppedStaysUnseenUntilReleased) {
  SDL_Joystick* pad = Attach();
  platform::BeginDroppingInput();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  Settle();
  platform::EndDroppingInput();
  // The button is still down here; only a release followed by a new press may show it.
  EXPECT_EQ(Read(0).buttons, 0u);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
  Settle();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  Settle();
  EXPECT_EQ(Read(0).buttons, platform::PadButtonStart);
}

TEST_F(SdlGamepad, PadsTakeTheFirstFreeSlotAndComeAndGo) {
  SDL_Joystick* first = Attach();
  SDL_Joystick* second = Attach();
  // The held B tells the second pad apart, proving that it went to slot 1.
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
  Settle();
  EXPECT_TRUE(Read(0).connected);
  EXPECT_EQ(Read(1).buttons, platform::PadButtonB);
  Detach(first);
  EXPECT_FALSE(Read(0).connected);
  EXPECT_TRUE(Read(1).connected);  // the second pad keeps steering player two
  // Slot 0 is free and slot 1 taken, so the newcomer belongs in slot 0.
  Attach();
  EXPECT_TRUE(Read(0).connected);
}

}  // namespace
