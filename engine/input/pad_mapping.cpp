// A pad's buttons and stick turned into a player's controls and folded into
// the key tables.
#include "engine/input/pad_mapping.h"

#include "platform/keyboard.h"

// Turns a pad's state into control flags and then marks the keys bound to those controls, so that
// a pad acts through the key table. ReadPadControls makes the flags, here with the buttons of a
// default Settings; FoldPadIntoKeys only ever sets entries, so keys already held stay held.
PadControls ReadPadControls(const platform::PadState& pad) {
  return ReadPadControls(pad, Settings().padButtons);
}

PadControls ReadPadControls(const platform::PadState& pad, const std::uint32_t buttons[ControlCount]) {
  PadControls out;
  if (!pad.connected) return out;
  const std::uint32_t b = pad.buttons;
  // Up is negative on the stick: with a dead zone of 10922, -10922 still counts as centre and
  // -10923 is up.
  out.control[ControlUp] = (b & platform::PadButtonUp) || pad.stickY < -PadStickDeadZone;
  out.control[ControlDown] = (b & platform::PadButtonDown) || pad.stickY > PadStickDeadZone;
  out.control[ControlLeft] = (b & platform::PadButtonLeft) || pad.stickX < -PadStickDeadZone;
  out.control[ControlRight] = (b & platform::PadButtonRight) || pad.stickX > PadStickDeadZone;
  for (int c = ControlRight + 1; c < ControlCount; ++c) out.control[c] = (b & buttons[c]) != 0;
  out.start = (b & platform::PadButtonStart) != 0;
  out.back = (b & platform::PadButtonBack) != 0;
  return out;
}

void FoldPadIntoKeys(const PadControls& controls, const std::uint8_t bindings[ControlCount],
                     std::uint8_t held[256]) {
  for (int c = 0; c < ControlCount; ++c)
    if (controls.control[c]) held[bindings[c]] = platform::KeyDownValue;
  if (controls.start) held[platform::KeyPadStart] = platform::KeyDownValue;
  if (controls.back) held[platform::KeyPadBack] = platform::KeyDownValue;
}
