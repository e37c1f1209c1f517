// The keyboard and mouse calls every backend shares: devices made, acquired
// and lost with the foreground, their result codes, and the dropping of
// input during pauses. What a device reads comes from the backend
// (input_device.h).
#include <algorithm>
#include <vector>

#include "platform/shared/input_backend.h"

namespace platform {
namespace {

// Three pieces of state steer everything here: the list of live devices, the foreground flag and
// the count of nested pauses. Creating a device enters it in the list, so that losing the
// foreground can mark each acquired one lost. A lost device refuses reads until it is acquired
// again, which works only in the foreground. Reads pass through Readable before the backend fills
// the caller's buffer.
std::vector<InputDeviceHandle*> devices;  // every device alive
bool inForeground = true;
int dropping = 0;  // pauses that drop input, nested

// The null and kind test comes first because the later ones dereference the device. A device never
// acquired answers ResultNotAcquired, even in the background.
Result Readable(InputDeviceHandle* device, InputDeviceKind kind) {
  if (device == nullptr || device->kind != kind) return ResultInvalidArgument;
  if (!device->acquired) return ResultNotAcquired;
  if (device->lost) return ResultInputLost;
  return ResultOk;
}

}  // namespace

void NoteInputForeground(bool active) {
  inForeground = active;
  if (active) return;
  backend::ForgetKeys();
  // Regaining the foreground clears none of these marks: the caller has to acquire each device
  // again.
  for (InputDeviceHandle* device : devices)
    if (device->acquired) device->lost = true;
}

void ResetInputDevices() {
  inForeground = true;
  for (InputDeviceHandle* device : devices) device->lost = false;
}

bool DroppingInput() { return dropping > 0; }

// A press made while input is dropped stays hidden until that key's release, and wipes out a tap
// noted earlier. A release leaves tapped_ alone, so a quick press and release still counts as a
// tap.
void KeyTaps::Note(int key, bool down, bool hide) {
  if (!down) {
    hidden_.reset(key);
  } else if (hide || DroppingInput()) {
    hidden_.set(key);
    tapped_.reset(key);
  } else {
    tapped_.set(key);
  }
}

void BeginDroppingInput() { ++dropping; }

void EndDroppingInput() {
  // With two pauses nested, the first end goes from 2 to 1 and takes nothing. The last one calls
  // the backend while DroppingInput is still true, then reaches 0.
  if (dropping == 1) backend::TakeDroppedInput();
  if (dropping > 0) --dropping;
}

Result CreateInputSystem(InputSystem** system) {
  if (system == nullptr) return ResultInvalidArgument;
  *system = new InputSystem;
  return ResultOk;
}

void ReleaseInputSystem(InputSystem* system) { delete system; }

Result CreateInputDevice(InputSystem* system, InputDeviceKind kind, InputDeviceHandle** device) {
  if (system == nullptr || device == nullptr) return ResultInvalidArgument;
  *device = new InputDeviceHandle{kind};
  devices.push_back(*device);
  return ResultOk;
}

void ReleaseInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return;
  // The device must leave the list before it is deleted, or the next foreground change would write
  // through a dangling pointer.
  devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
  delete device;
}

Result SetInputCooperativeLevel(InputDeviceHandle* device, WindowHandle, std::uint32_t) {
  return device ? ResultOk : ResultInvalidArgument;
}

Result AcquireInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return ResultInvalidArgument;
  if (!inForeground) return ResultInputLost;
  device->acquired = true;
  device->lost = false;
  if (device->kind == InputMouse) backend::StartMouseMotion();
  return ResultOk;
}

Result UnacquireInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return ResultInvalidArgument;
  device->acquired = false;
  device->lost = false;
  return ResultOk;
}

Result ReadKeyboardState(InputDeviceHandle* keyboard, std::uint8_t keys[256]) {
  if (keys == nullptr) return ResultInvalidArgument;
  if (Result r = Readable(keyboard, InputKeyboard); r != ResultOk) return r;
  backend::ReadKeys(keys);
  return ResultOk;
}

Result ReadMouseState(InputDeviceHandle* mouse, MouseState* state) {
  if (state == nullptr) return ResultInvalidArgument;
  if (Result r = Readable(mouse, InputMouse); r != ResultOk) return r;
  *state = MouseState{};
  backend::ReadMouse(state);
  return ResultOk;
}

Result SetMouseAxesAbsolute(InputDeviceHandle* mouse) {
  // The game reads relative motion only; the mouse stays relative.
  return mouse ? ResultOk : ResultInvalidArgument;
}

Result RunInputControlPanel(InputDeviceHandle* device, WindowHandle) {
  return device ? ResultOk : ResultInvalidArgument;
}

}  // namespace platform
