// The keyboard and mouse as every backend shares them (keyboard.cpp): the
// devices alive and whether the window has the foreground, the dropping of
// input during pauses, the keys a backend was told of between two reads,
// and the few device calls each backend gives the shared code. Only the
// platform layer includes this header.
#pragma once
#include <bitset>
#include <cstdint>

#include "platform/keyboard.h"

namespace platform {

struct InputSystem {
  int unused = 0;
};

struct InputDeviceHandle {
  InputDeviceKind kind = InputKeyboard;
  bool acquired = false;
  bool lost = false;  // taken away when the window went to the background
};

// The window gained or lost the foreground. Losing it takes every acquired
// device away (it answers ResultInputLost until it is acquired again, which
// works only in the foreground) and forgets the keys held and tapped.
void NoteInputForeground(bool active);
// Back in the foreground with no device lost, acquired or not (the headless
// backend's Reset).
void ResetInputDevices();
// True from BeginDroppingInput to the EndDroppingInput that closes it.
bool DroppingInput();

// The keys a backend was told of since the last read of the keyboard, by
// the backend's own numbers for them (SDL's scancodes, the page's PC key
// codes), below Keys. A key that went down since the last read counts as
// down at the next one, however short the press. A key that went down
// while input was dropped, or that the backend hid (SDL's Alt+Enter), reads
// as up until it is released.
class KeyTaps {
 public:
  static constexpr int Keys = 512;
  void Note(int key, bool down, bool hide = false);
  // Whether the key reads as down, given whether it is held now.
  bool ReadsDown(int key, bool held) const { return (held || tapped_[key]) && !hidden_[key]; }
  // After each read, and when the foreground is lost: taps count afresh.
  void ForgetTaps() { tapped_.reset(); }

 private:
  std::bitset<Keys> tapped_;
  std::bitset<Keys> hidden_;
};

// The device calls, one set in each backend.
namespace backend {

// The key state by PC key code (KeyDownValue or 0 each), taps included;
// the taps then count afresh.
void ReadKeys(std::uint8_t keys[256]);
// The mouse's motion since it was last read, and its buttons, into a
// cleared state.
void ReadMouse(MouseState* state);
// The mouse was acquired: its motion counts from here.
void StartMouseMotion();
// The foreground was lost: keys let go of meanwhile are never told.
void ForgetKeys();
// The outermost pause that drops input ends: what the desktop sent during
// it is taken in while it is still dropped.
void TakeDroppedInput();

}  // namespace backend
}  // namespace platform
