// The headless keyboard reads the key state the script holds; the mouse
// never moves. The devices themselves, lost when the script deactivates the
// application, are shared (platform/shared/keyboard.cpp).
#include <cstring>

#include "platform/headless/headless_state.h"
#include "platform/shared/input_backend.h"

namespace platform {

using headless::TheState;

namespace backend {

void ReadKeys(std::uint8_t keys[256]) { std::memcpy(keys, TheState().keys, 256); }

void ReadMouse(MouseState*) {}
void StartMouseMotion() {}

// The keys are the script's: the background changes nothing in them.
void ForgetKeys() {}

// Headless keys change only between frames, never during a pause: there is
// nothing to take in.
void TakeDroppedInput() {}

}  // namespace backend

bool OpenPads() { return true; }

void ReadPads(PadState pads[PadSlots]) {
  for (int i = 0; i < PadSlots; ++i) pads[i] = TheState().pads[i];
}

}  // namespace platform
