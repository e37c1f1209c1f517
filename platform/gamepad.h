// Gamepads, as the game controller layout names their parts: the first two
// pads attached, each in a slot of its own (the first pad is slot 0 and
// steers player one) until it is taken away; a pad attached later takes
// the first free slot. Buttons pressed and released between two reads
// count as down at the next read.
#pragma once
#include <cstdint>

#include "platform/pad_buttons.h"

namespace platform {

// Starts watching for pads (once); false when the machine has no pad
// support. Pads may come and go at any time after.
bool OpenPads();
void ReadPads(PadState pads[PadSlots]);

}  // namespace platform
