// What a pad means to the game: the D-pad and the left stick (outside a
// dead zone of a third of its travel) are the four directions, A is rapid
// fire, X the single shot, B drops a bomb, Y switches weapon, Start is Return on the title menu
// and pause in a stage, Back is Escape. A pad is folded into the key tables
// through its player's key bindings, so the game reads pads and keys alike.
#pragma once
#include <cstdint>

#include "engine/settings/settings.h"
#include "platform/gamepad.h"

// A stick beyond this (about a third of its travel) is a direction.
constexpr int PadStickDeadZone = 32767 / 3;

struct PadControls {
  bool control[ControlCount] = {};  // as Control: up, down, left, right, fire, bomb, switch, rapid
  bool start = false;
  bool back = false;
};

// With the pad buttons of each control (Settings::padButtons); without them,
// the buttons the game has always read.
PadControls ReadPadControls(const platform::PadState& pad);
PadControls ReadPadControls(const platform::PadState& pad, const std::uint32_t buttons[ControlCount]);

// Marks every key that the controls hold in held (128): the player's bound
// keys, and KeyPadStart and KeyPadBack for Start and Back.
void FoldPadIntoKeys(const PadControls& controls, const std::uint8_t bindings[ControlCount],
                     std::uint8_t held[256]);
