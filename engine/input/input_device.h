// Keyboard and mouse input, read once a frame. Three 256-entry key tables
// indexed by PC key codes (Escape 1, Return 0x1C, Up 0xC8 ...): the keys down
// now (held), the keys down at the poll before (previous), and the keys that
// went down at this poll (pressed), so that a key kept down counts as one
// press. The mouse is read too, as relative movement and three buttons.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/settings/settings.h"
#include "platform/keyboard.h"
#include "platform/window.h"

struct InputSystemRelease {
  void operator()(platform::InputSystem* system) const;
};
struct InputDeviceRelease {
  void operator()(platform::InputDeviceHandle* device) const;
};

class InputDevice {
 public:
  InputDevice() = default;
  ~InputDevice();
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  // Mouse first, then keyboard. 0 when the input system cannot be made or a
  // device cannot be acquired (a mouse that cannot be acquired leaves the
  // keyboard unset); 1 otherwise, also without a mouse or a keyboard.
  int Init(void* instance, platform::WindowHandle window);
  // Reads the mouse, then the keyboard (and the pads folded into it), and
  // works out pressed. A device taken away since the last read is acquired
  // again; its tables keep their values. A pad's Back going down posts the
  // Escape key message to the window.
  void Poll();
  // Pads steer the players through these bindings (pad 1 player one); off,
  // no pad is read.
  void UsePads(bool on, const std::uint8_t bindings[SettingsPlayers][ControlCount]);
  // The same with the settings' keys and pad buttons.
  void UsePads(const Settings& settings);
  void Acquire();
  void Unacquire();
  void SetActive(int mouseOn, int keyboardOn);
  // After it, mouseX and mouseY are absolute axis positions.
  platform::Result SetMouseAbsolute();
  platform::Result MouseControlPanel(platform::WindowHandle window);

  std::int32_t mouseX = 0;
  std::int32_t mouseY = 0;
  std::int32_t mouseButton0 = 0;
  std::int32_t mouseButton2 = 0;
  std::int32_t mouseButton1 = 0;
  std::uint8_t held[256] = {};
  std::uint8_t previous[256] = {};
  std::uint8_t pressed[256] = {};
  // The keys as the keyboard gave them at the last poll, before keyFilter
  // (what a recording of the game keeps).
  std::uint8_t read[256] = {};
  // When set, called at every poll with held just read, before the presses
  // are worked out; it may put other keys in place (a demo plays its own).
  using KeyFilter = void (*)(void* context, std::uint8_t keys[256]);
  KeyFilter keyFilter = nullptr;
  void* keyFilterContext = nullptr;
  std::unique_ptr<platform::InputSystem, InputSystemRelease> directInput;
  std::unique_ptr<platform::InputDeviceHandle, InputDeviceRelease> keyboard;
  std::unique_ptr<platform::InputDeviceHandle, InputDeviceRelease> mouse;
  std::int32_t mouseActive = 0;
  std::int32_t keyboardActive = 0;

  bool padsOn = false;
  std::uint8_t padBindings[SettingsPlayers][ControlCount] = {};
  std::uint32_t padButtons[ControlCount] = {};  // each control's buttons
  // Each pad's buttons (platform::PadButton bits) down at the last poll,
  // and those that went down at it: the options screen binds them.
  std::uint32_t padHeld[SettingsPlayers] = {};
  std::uint32_t padPressed[SettingsPlayers] = {};
  platform::WindowHandle window = nullptr;  // told of a pad's Back
};

// Keys and pad buttons that go down from StartDroppingInput until
// StopDroppingInput (the blocking pauses of an ending, of a stage's close)
// are dropped: they read as up until released. Calls nest.
void StartDroppingInput();
void StopDroppingInput();
