// A pad's buttons and stick as a read gives them, and the buttons' names:
// plain types, constants and a table, which every layer may use.
#pragma once
#include <cstdint>

namespace platform {

constexpr int PadSlots = 2;

enum PadButton : std::uint32_t {
  PadButtonA = 1u << 0,
  PadButtonB = 1u << 1,
  PadButtonX = 1u << 2,
  PadButtonY = 1u << 3,
  PadButtonBack = 1u << 4,
  PadButtonStart = 1u << 5,
  PadButtonUp = 1u << 6,  // the D-pad
  PadButtonDown = 1u << 7,
  PadButtonLeft = 1u << 8,
  PadButtonRight = 1u << 9,
};

struct PadState {
  bool connected = false;
  std::uint32_t buttons = 0;  // PadButton bits
  // The left stick, -32768 (left, up) to 32767 (right, down).
  std::int16_t stickX = 0;
  std::int16_t stickY = 0;
};

// "A", "B", "X", "Y", "BACK", "START", "UP", "DOWN", "LEFT", "RIGHT" (any
// case): the button, or 0.
std::uint32_t PadButtonFromName(const char* name);

}  // namespace platform
