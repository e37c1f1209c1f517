// Keyboard and mouse in the browser: the page's key events, by PC key code
// (page.js maps the page's key codes through one table), make the key state
// here; the page keeps the mouse's motion and buttons over the canvas. When
// the page loses the focus, acquired devices are lost until acquired again
// with it back.
#include "platform/keyboard.h"

#include <emscripten.h>

#include <algorithm>
#include <bitset>
#include <vector>

#include "platform/web/web_backend.h"

namespace platform {

struct InputSystem {
  int unused = 0;
};

struct InputDeviceHandle {
  InputDeviceKind kind = InputKeyboard;
  bool acquired = false;
  bool lost = false;
};

namespace {

std::vector<InputDeviceHandle*> devices;
bool inForeground = true;

// A key that went down since the last read counts as down at the next one,
// however short the press. A key that went down while input was dropped
// reads as up until it is released.
std::bitset<256> held;
std::bitset<256> tapped;
std::bitset<256> hidden;
int dropping = 0;
// Motion since the last read (x, y) and the buttons (left, right, middle).
EM_JS(void, nadir_read_mouse, (std::int32_t* values), {
  const m = Module.page.takeMouse();
  HEAP32.set(m, values >> 2);
});

Result Readable(InputDeviceHandle* device, InputDeviceKind kind) {
  if (device == nullptr || device->kind != kind) return ResultInvalidArgument;
  if (!device->acquired) return ResultNotAcquired;
  if (device->lost) return ResultInputLost;
  return ResultOk;
}

}  // namespace

namespace web {

void NoteForeground(bool active) {
  inForeground = active;
  if (!active) {
    // Keys let go of in another window are never told.
    held.reset();
    tapped.reset();
    for (InputDeviceHandle* device : devices)
      if (device->acquired) device->lost = true;
  }
}

void NoteKey(int code, bool down) {
  if (code <= 0 || code > 255) return;
  held.set(code, down);
  if (!down) {
    hidden.reset(code);
  } else if (dropping > 0) {
    hidden.set(code);
    tapped.reset(code);
  } else {
    tapped.set(code);
  }
}

bool DroppingInput() { return dropping > 0; }

}  // namespace web

void BeginDroppingInput() { ++dropping; }

void EndDroppingInput() {
  // What happened up to now was still during the pause.
  if (dropping == 1) web::PumpEvents();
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
  if (device->kind == InputMouse) {
    std::int32_t values[5];
    nadir_read_mouse(values);  // motion counts from here
  }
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
  web::PumpEvents();
  for (int code = 0; code < 256; ++code)
    keys[code] = (held[code] || tapped[code]) && !hidden[code] ? KeyDownValue : 0;
  tapped.reset();
  return ResultOk;
}

Result ReadMouseState(InputDeviceHandle* mouse, MouseState* state) {
  if (state == nullptr) return ResultInvalidArgument;
  if (Result r = Readable(mouse, InputMouse); r != ResultOk) return r;
  std::int32_t values[5];
  nadir_read_mouse(values);
  *state = MouseState{};
  state->x = values[0];
  state->y = values[1];
  for (int i = 0; i < 3; ++i) state->buttons[i] = values[2 + i] ? KeyDownValue : 0;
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
