// Keyboard and mouse on SDL: SDL's key state read through one table from
// scancodes to PC key codes, relative mouse motion and three buttons. When
// the window loses the foreground, acquired devices are lost until acquired
// again in the foreground.
#include "platform/keyboard.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace platform {

// Holds no state of its own: its address only serves as the non-null token that CreateInputDevice
// asks for, while the devices are kept in the file-wide list below.
struct InputSystem {
  int unused = 0;
};

// The two flags are separate because losing the foreground sets lost and leaves acquired as it
// was. Reads then answer ResultInputLost instead of ResultNotAcquired, until AcquireInputDevice
// clears lost.
struct InputDeviceHandle {
  InputDeviceKind kind = InputKeyboard;
  bool acquired = false;
  bool lost = false;
};

namespace {

// Pointers to every device created and not yet released, so that NoteForeground can reach them.
// The list does not own them.
std::vector<InputDeviceHandle*> devices;
// Starts true, so a device can be acquired before the first NoteForeground call.
bool inForeground = true;

// A key that went down since the last read counts as down at the next one,
// however short the press. A key that went down while input was dropped (or
// that made Alt+Enter) reads as up until it is released.
std::bitset<SDL_NUM_SCANCODES> tapped;
// Cleared only by the key's release in NoteKey, so neither the end of dropping nor a change of
// foreground brings a held key back.
std::bitset<SDL_NUM_SCANCODES> hidden;
// A depth rather than a flag, so that pauses may nest: input counts again only when the outermost
// one ends.
int dropping = 0;

// Two scancodes may share one code, as the backslash and the non-US hash key share 0x2B; either
// one then sets the same byte. No entry uses code 0, which leaves it free to mean "no key".
struct ScancodeEntry {
  SDL_Scancode scancode;
  std::uint8_t code;
};

// Every key of a standard 105-key keyboard.
constexpr ScancodeEntry ScancodeTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
};

// The check made before every read. The kind is tested first, so a mouse handle passed to the
// keyboard read is an invalid argument whatever its flags say.
Result Readable(InputDeviceHandle* device, InputDeviceKind kind) {
  if (device == nullptr || device->kind != kind) return ResultInvalidArgument;
  if (!device->acquired) return ResultNotAcquired;
  if (device->lost) return ResultInputLost;
  return ResultOk;
}

}  // namespace

namespace sdl {

// Searches the table from the front: keypad Enter gives 0x9C, and a scancode that is not listed
// gives 0.
int PcKeyCode(int scancode) {
  for (const ScancodeEntry& entry : ScancodeTable)
    if (entry.scancode == scancode) return entry.code;
  return 0;
}

// A release leaves the tap in place, so a press and release between two reads still shows as down
// in the next one.
void NoteKey(int scancode, bool down, bool hide) {
  // The bitsets throw on an index out of range, and a negative scancode would turn into a huge
  // one.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  if (!down) {
    hidden.reset(scancode);
  } else if (hide || dropping > 0) {
    hidden.set(scancode);
    // An earlier tap must go too. Otherwise the release would clear hidden, and the next read
    // would report the old tap as a press.
    tapped.reset(scancode);
  } else {
    tapped.set(scancode);
  }
}

bool DroppingInput() { return dropping > 0; }

void NoteForeground(bool active) {
  inForeground = active;
  // A press made just before the window lost the foreground must not turn up after the player
  // returns.
  if (!active) tapped.reset();
  // Only acquired devices are marked. Regaining the foreground does not clear the mark; each
  // device has to be acquired again.
  if (!active)
    for (InputDeviceHandle* device : devices)
      if (device->acquired) device->lost = true;
}

}  // namespace sdl

void BeginDroppingInput() { ++dropping; }

void EndDroppingInput() {
  // What happened up to now was still during the pause.
  if (dropping == 1 && SDL_WasInit(SDL_INIT_VIDEO)) sdl::PumpEvents();
  // Lowered only after the pumping, so that presses noted there still find dropping above 0 and
  // are hidden. Going from 2 to 1 pumps nothing, and an end without a beginning leaves the count
  // at 0.
  if (dropping > 0) --dropping;
}

Result CreateInputSystem(InputSystem** system) {
  if (system == nullptr) return ResultInvalidArgument;
  *system = new InputSystem;
  return ResultOk;
}

void ReleaseInputSystem(InputSystem* system) { delete system; }

// The new device starts out unacquired, so reads fail until AcquireInputDevice succeeds. The
// caller gives it back through ReleaseInputDevice.
Result CreateInputDevice(InputSystem* system, InputDeviceKind kind, InputDeviceHandle** device) {
  if (system == nullptr || device == nullptr) return ResultInvalidArgument;
  *device = new InputDeviceHandle{kind};
  devices.push_back(*device);
  return ResultOk;
}

void ReleaseInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return;
  // Taken off the list before it is deleted, or the next loss of the foreground would write to
  // freed memory.
  devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
  delete device;
}

// The window and the flags are ignored; only the handle is checked.
Result SetInputCooperativeLevel(InputDeviceHandle* device, WindowHandle, std::uint32_t) {
  return device ? ResultOk : ResultInvalidArgument;
}

Result AcquireInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return ResultInvalidArgument;
  // In the background both flags stay as they are, so the caller can simply try again later.
  if (!inForeground) return ResultInputLost;
  device->acquired = true;
  device->lost = false;
  if (device->kind == InputMouse) SDL_GetRelativeMouseState(nullptr, nullptr);  // motion counts from here
  return ResultOk;
}

Result UnacquireInputDevice(InputDeviceHandle* device) {
  if (device == nullptr) return ResultInvalidArgument;
  device->acquired = false;
  // Without this, a device acquired again would be the only way to forget the loss; cleared here,
  // the flags match those of a new device.
  device->lost = false;
  return ResultOk;
}

Result ReadKeyboardState(InputDeviceHandle* keyboard, std::uint8_t keys[256]) {
  if (keys == nullptr) return ResultInvalidArgument;
  // Checked before anything is touched: a failed read leaves the caller's buffer and the noted
  // taps alone.
  if (Result r = Readable(keyboard, InputKeyboard); r != ResultOk) return r;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  std::memset(keys, 0, 256);
  // Hidden outweighs both the live state and a tap. Bytes are only ever set here, so of two keys
  // sharing a code, the one that is up cannot erase the one that is down.
  for (const ScancodeEntry& entry : ScancodeTable)
    if (entry.scancode < count && (state[entry.scancode] || tapped[entry.scancode]) && !hidden[entry.scancode])
      keys[entry.code] = KeyDownValue;
  // Taps are used up by one successful read, and the set is shared by all keyboard devices.
  tapped.reset();
  return ResultOk;
}

Result ReadMouseState(InputDeviceHandle* mouse, MouseState* state) {
  if (state == nullptr) return ResultInvalidArgument;
  if (Result r = Readable(mouse, InputMouse); r != ResultOk) return r;
  int dx = 0, dy = 0;
  // SDL returns the motion since the previous call and starts again from zero, so each movement is
  // reported once.
  const Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
  *state = MouseState{};
  state->x = dx;
  state->y = dy;
  // The order is left, right, middle, which differs from SDL's own numbering, where the middle
  // button is the second.
  state->buttons[0] = (buttons & SDL_BUTTON_LMASK) ? KeyDownValue : 0;
  state->buttons[1] = (buttons & SDL_BUTTON_RMASK) ? KeyDownValue : 0;
  state->buttons[2] = (buttons & SDL_BUTTON_MMASK) ? KeyDownValue : 0;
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
