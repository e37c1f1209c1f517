// Keyboard and mouse: a 256-byte key state indexed by PC key codes (Escape 1,
// Return 0x1C, Up 0xC8 ...; a key that is down reads 128), relative mouse
// movement and three buttons, acquire and "input lost".
#pragma once
#include <cstdint>

#include "platform/key_codes.h"
#include "platform/results.h"
#include "platform/window.h"

namespace platform {

enum InputDeviceKind { InputKeyboard, InputMouse };

struct InputSystem;  // opaque
struct InputDeviceHandle;

struct MouseState {
  std::int32_t x = 0, y = 0, z = 0;
  std::uint8_t buttons[4] = {0, 0, 0, 0};
};

Result CreateInputSystem(InputSystem** system);
void ReleaseInputSystem(InputSystem* system);
Result CreateInputDevice(InputSystem* system, InputDeviceKind kind, InputDeviceHandle** device);
void ReleaseInputDevice(InputDeviceHandle* device);
Result SetInputCooperativeLevel(InputDeviceHandle* device, WindowHandle window, std::uint32_t flags);
Result AcquireInputDevice(InputDeviceHandle* device);
Result UnacquireInputDevice(InputDeviceHandle* device);
// ResultOk, or ResultInputLost when the device was taken away (the window
// lost the foreground) since it was acquired; then nothing is written.
Result ReadKeyboardState(InputDeviceHandle* keyboard, std::uint8_t keys[256]);
Result ReadMouseState(InputDeviceHandle* mouse, MouseState* state);
Result SetMouseAxesAbsolute(InputDeviceHandle* mouse);
Result RunInputControlPanel(InputDeviceHandle* device, WindowHandle window);

// Keys and pad buttons that go down from here until EndDroppingInput (the
// blocking pauses of an ending and of the teardown) are dropped: they send no
// Escape message, and they read as up until they are released. Calls nest.
void BeginDroppingInput();
void EndDroppingInput();

}  // namespace platform
