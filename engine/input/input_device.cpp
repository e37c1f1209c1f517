// Keyboard and mouse input: one immediate read per device a frame and the
// edge rule that turns held keys into presses.
#include "engine/input/input_device.h"

#include "engine/input/pad_mapping.h"
#include "platform/gamepad.h"
#include <cstring>

namespace {

// Exclusive and foreground for the mouse; non-exclusive and foreground for
// the keyboard, so that the desktop still sees its keys.
constexpr std::uint32_t MouseCooperation = 5;
constexpr std::uint32_t KeyboardCooperation = 6;

}  // namespace

void InputSystemRelease::operator()(platform::InputSystem* system) const {
  platform::ReleaseInputSystem(system);
}

void InputDeviceRelease::operator()(platform::InputDeviceHandle* device) const {
  platform::ReleaseInputDevice(device);
}

InputDevice::~InputDevice() {
  // Keyboard, then mouse, then the system they came from; not unacquired first.
  keyboard.reset();
  mouse.reset();
  directInput.reset();
}

int InputDevice::Init(void* /*instance*/, platform::WindowHandle gameWindow) {
  window = gameWindow;
  platform::InputSystem* system = nullptr;
  if (platform::CreateInputSystem(&system) != platform::ResultOk || system == nullptr) return 0;
  directInput.reset(system);

  platform::InputDeviceHandle* created = nullptr;
  if (platform::CreateInputDevice(directInput.get(), platform::InputMouse, &created) ==
          platform::ResultOk &&
      created != nullptr) {
    mouse.reset(created);
    platform::SetInputCooperativeLevel(mouse.get(), window, MouseCooperation);
    // A mouse that is there but cannot be had ends the set-up: the keyboard
    // is then never set up either.
    if (platform::AcquireInputDevice(mouse.get()) != platform::ResultOk) return 0;
    mouseActive = 1;
  }

  created = nullptr;
  if (platform::CreateInputDevice(directInput.get(), platform::InputKeyboard, &created) !=
          platform::ResultOk ||
      created == nullptr) {
    return 1;
  }
  keyboard.reset(created);
  platform::SetInputCooperativeLevel(keyboard.get(), window, KeyboardCooperation);
  if (platform::AcquireInputDevice(keyboard.get()) != platform::ResultOk) return 0;
  keyboardActive = 1;
  return 1;
}

void InputDevice::Poll() {
  if (mouseActive && mouse) {
    platform::MouseState state;
    if (platform::ReadMouseState(mouse.get(), &state) == platform::ResultInputLost) {
      platform::AcquireInputDevice(mouse.get());
    }
    mouseX = state.x;
    mouseY = state.y;
    mouseButton0 = state.buttons[0];
    mouseButton1 = state.buttons[1];
    mouseButton2 = state.buttons[2];
  }
  if (keyboardActive && keyboard) {
    // A lost keyboard is taken back; held keeps what it had until the next
    // read succeeds.
    if (platform::ReadKeyboardState(keyboard.get(), held) == platform::ResultInputLost) {
      platform::AcquireInputDevice(keyboard.get());
      // What a filter put in place is not kept as if it had been read.
      if (keyFilter != nullptr) std::memcpy(held, read, sizeof held);
    }
    if (padsOn) {
      platform::PadState pads[platform::PadSlots];
      platform::ReadPads(pads);
      for (int p = 0; p < platform::PadSlots && p < SettingsPlayers; ++p) {
        FoldPadIntoKeys(ReadPadControls(pads[p], padButtons), padBindings[p], held);
        const std::uint32_t buttons = pads[p].connected ? pads[p].buttons : 0;
        padPressed[p] = buttons & ~padHeld[p];
        padHeld[p] = buttons;
      }
    }
    std::memcpy(read, held, sizeof read);
    if (keyFilter != nullptr) keyFilter(keyFilterContext, held);
    for (int k = 0; k < 256; ++k) {
      pressed[k] = (held[k] != 0 && previous[k] == 0) ? 1 : 0;
      previous[k] = held[k];
    }
    if (pressed[platform::KeyPadBack] && window != nullptr)
      platform::PostMessage(window, platform::MessageKeyDown, platform::VirtualKeyEscape);
  }
}

void InputDevice::UsePads(bool on, const std::uint8_t bindings[SettingsPlayers][ControlCount]) {
  padsOn = on && platform::OpenPads();
  for (int p = 0; p < SettingsPlayers; ++p)
    for (int c = 0; c < ControlCount; ++c) padBindings[p][c] = bindings[p][c];
  const Settings defaults;
  for (int c = 0; c < ControlCount; ++c) padButtons[c] = defaults.padButtons[c];
}

void InputDevice::UsePads(const Settings& settings) {
  UsePads(settings.gamepads, settings.keys);
  for (int c = 0; c < ControlCount; ++c) padButtons[c] = settings.padButtons[c];
}

void InputDevice::Acquire() {
  if (mouse) platform::AcquireInputDevice(mouse.get());
  if (keyboard) platform::AcquireInputDevice(keyboard.get());
}

void InputDevice::Unacquire() {
  if (mouse) platform::UnacquireInputDevice(mouse.get());
  if (keyboard) platform::UnacquireInputDevice(keyboard.get());
}

void InputDevice::SetActive(int mouseOn, int keyboardOn) {
  mouseActive = mouseOn;
  keyboardActive = keyboardOn;
}

platform::Result InputDevice::SetMouseAbsolute() {
  if (!mouse) return platform::ResultFail;  // no mouse to ask
  return platform::SetMouseAxesAbsolute(mouse.get());
}

platform::Result InputDevice::MouseControlPanel(platform::WindowHandle window) {
  if (!mouse) return platform::ResultFail;  // no mouse to ask
  return platform::RunInputControlPanel(mouse.get(), window);
}

void StartDroppingInput() { platform::BeginDroppingInput(); }

void StopDroppingInput() { platform::EndDroppingInput(); }
