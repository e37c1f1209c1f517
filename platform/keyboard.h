// Keyboard and mouse: a 256-byte key state indexed by PC key codes (Escape 1,
// Return 0x1C, Up 0xC8 ...; a key that is down reads 128), relative mouse
// movement and three buttons, acquire and "input lost".
#pragma once
#include <cstdint>

#include "platform/results.h"
#include "platform/window.h"

namespace platform {

// The key codes the game uses.
enum KeyCode : std::uint8_t {
  KeyEscape = 0x01, KeyW = 0x11, KeyReturn = 0x1C, KeyLeftControl = 0x1D,
  KeyA = 0x1E, KeyS = 0x1F, KeyD = 0x20, KeyLeftShift = 0x2A, KeyX = 0x2D,
  KeyRightShift = 0x36, KeyF1 = 0x3B, KeyNumpad8 = 0x48, KeyNumpad4 = 0x4B,
  KeyNumpad6 = 0x4D, KeyNumpad2 = 0x50, KeyRightControl = 0x9D, KeyUp = 0xC8,
  KeyLeft = 0xCB, KeyRight = 0xCD, KeyDown = 0xD0,
  // Keys the game adds: pause, screenshot, rapid fire.
  KeyP = 0x19, KeyF12 = 0x58, KeyPause = 0xC5, KeySpace = 0x39, KeyTab = 0x0F,
  // Codes no keyboard sends: a pad's Start and Back, folded into the key
  // tables beside the keys (engine/input/pad_mapping.h).
  KeyPadStart = 0xF0, KeyPadBack = 0xF1,
};
constexpr std::uint8_t KeyDownValue = 128;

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

// The name of a key code ("UP", "RETURN", "NUMPAD8", "A" ...), or null; and
// the code of a name, or -1. The same table serves both backends and the
// replay runner's input files.
const char* KeyName(int code);
int KeyCodeFromName(const char* name);
// The names SDL gives the keys ("Up", "Return", "Right Shift", "Left Ctrl",
// "Keypad 8" ...), used in the settings file; reading one ignores case and
// also takes the names above.
const char* KeyDisplayName(int code);
int KeyCodeFromDisplayName(const char* name);

// Keys and pad buttons that go down from here until EndDroppingInput (the
// blocking pauses of an ending and of the teardown) are dropped: they send no
// Escape message, and they read as up until they are released. Calls nest.
void BeginDroppingInput();
void EndDroppingInput();

}  // namespace platform
