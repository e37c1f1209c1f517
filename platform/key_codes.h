// The PC key codes a 256-byte key state is indexed by (Escape 1, Return
// 0x1C, Up 0xC8 ...; a key that is down reads 128), and their names: plain
// constants and tables, which every layer may use.
#pragma once
#include <cstdint>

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

// The name of a key code ("UP", "RETURN", "NUMPAD8", "A" ...), or null; and
// the code of a name, or -1. The same table serves every backend and the
// replay runner's input files.
const char* KeyName(int code);
int KeyCodeFromName(const char* name);
// The names SDL gives the keys ("Up", "Return", "Right Shift", "Left Ctrl",
// "Keypad 8" ...), used in the settings file; reading one ignores case and
// also takes the names above.
const char* KeyDisplayName(int code);
int KeyCodeFromDisplayName(const char* name);

}  // namespace platform
