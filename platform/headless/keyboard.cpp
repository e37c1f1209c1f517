// The headless keyboard reads the key state the script holds; the mouse
// never moves. A device acquired while the application was active is lost
// when it is deactivated, and can be acquired again once it is active.
#include "platform/keyboard.h"

#include <algorithm>
#include <cstring>

#include "platform/headless/headless_state.h"

namespace platform {

using headless::TheState;

Result CreateInputSystem(InputSystem** system) {
  if (system == nullptr) return ResultInvalidArgument;
  *system = new InputSystem;
  return ResultOk;
}

void ReleaseInputSystem(InputSystem* system) { delete system; }

Result CreateInputDevice(InputSystem* system, InputDeviceKind kind, InputDeviceHandle** device) {
  if (system == nullptr || device == nullptr) return ResultInvalidArgument;
  *device = new InputDeviceHandle{kind};
  TheState().inputDevices.push_back(*device);
  return ResultOk;
}

void ReleaseInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return;
  auto& devices = TheState().inputDevices;
  devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
  delete device;
}

Result SetInputCooperativeLevel(InputDeviceHandle* device, WindowHandle, std::uint32_t) {
  return device ? ResultOk : ResultInvalidArgument;
}

Result AcquireInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return ResultInvalidArgument;
  if (!TheState().appActive) return ResultInputLost;
  device->acquired = true;
  device->lost = false;
  return ResultOk;
}

Result UnacquireInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return ResultInvalidArgument;
  device->acquired = false;
  device->lost = false;
  return ResultOk;
}

Result ReadKeyboardState(InputDeviceHandle* keyboard, std::uint8_t keys[256]) {
  if (keyboard == nullptr || keys == nullptr || keyboard->kind != InputKeyboard) return ResultInvalidArgument;
  if (!keyboard->acquired) return ResultNotAcquired;
  if (keyboard->lost) return ResultInputLost;
  std::memcpy(keys, TheState().keys, 256);
  return ResultOk;
}

Result ReadMouseState(InputDeviceHandle* mouse, MouseState* state) {
  if (mouse == nullptr || state == nullptr || mouse->kind != InputMouse) return ResultInvalidArgument;
  if (!mouse->acquired) return ResultNotAcquired;
  if (mouse->lost) return ResultInputLost;
  *state = MouseState{};
  return ResultOk;
}

Result SetMouseAxesAbsolute(InputDeviceHandle* mouse) { return mouse ? ResultOk : ResultInvalidArgument; }

Result RunInputControlPanel(InputDeviceHandle* device, WindowHandle) {
  return device ? ResultOk : ResultInvalidArgument;
}

}  // namespace platform

namespace platform {

// Headless keys change only between frames, never during a pause: there is
// nothing to drop.
void BeginDroppingInput() {}
void EndDroppingInput() {}

bool OpenPads() { return true; }

void ReadPads(PadState pads[PadSlots]) {
  for (int i = 0; i < PadSlots; ++i) pads[i] = TheState().pads[i];
}

}  // namespace platform
