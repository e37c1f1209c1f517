// Gamepads in the browser, through the page's Gamepad API in its standard
// layout: the first two pads the page knows take the two slots; a slot is
// freed when its pad is taken away. The page has no button events, so a
// press is seen when a read finds it down; presses while input is dropped
// stay unseen until the button is released.
#include "platform/gamepad.h"

#include <emscripten.h>

#include "platform/shared/input_backend.h"
#include "platform/web/web_backend.h"

namespace platform {
namespace {

struct Slot {
  int index = -1;            // the page's pad index, -1 free
  std::uint32_t hidden = 0;  // pressed while input was dropped; unseen until released
};

Slot slots[PadSlots];

// The pad at the page's index: 0 when there is none, else 1 with its buttons
// (PadButton bits) and its left stick. The standard layout numbers A, B, X, Y
// 0 to 3, Back 8, Start 9 and the D-pad 12 to 15.
EM_JS(int, nadir_read_pad, (int index, std::uint32_t* buttons, int* stick), {
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  const pad = pads[index];
  if (!pad || !pad.connected) return 0;
  const order = [0, 1, 2, 3, 8, 9, 12, 13, 14, 15];
  let down = 0;
  for (let i = 0; i < order.length; ++i)
    if (pad.buttons[order[i]] && pad.buttons[order[i]].pressed) down |= 1 << i;
  HEAPU32[buttons >> 2] = down;
  const axis = (i) => Math.max(-32768, Math.min(32767, Math.round((pad.axes[i] || 0) * 32767)));
  HEAP32[stick >> 2] = axis(0);
  HEAP32[(stick >> 2) + 1] = axis(1);
  return 1;
});
EM_JS(int, nadir_pad_count, (), { return navigator.getGamepads ? navigator.getGamepads().length : 0; });

bool Taken(int index) {
  for (const Slot& slot : slots)
    if (slot.index == index) return true;
  return false;
}

}  // namespace

bool OpenPads() { return true; }

void ReadPads(PadState pads[PadSlots]) {
  std::uint32_t buttons = 0;
  int stick[2] = {0, 0};
  // Pads taken away free their slots; new ones take the first free slot.
  for (Slot& slot : slots)
    if (slot.index >= 0 && !nadir_read_pad(slot.index, &buttons, stick)) slot = Slot{};
  const int count = nadir_pad_count();
  for (int index = 0; index < count; ++index) {
    if (Taken(index) || !nadir_read_pad(index, &buttons, stick)) continue;
    for (Slot& slot : slots) {
      if (slot.index >= 0) continue;
      slot.index = index;
      slot.hidden = DroppingInput() ? buttons : 0;
      break;
    }
  }
  for (int i = 0; i < PadSlots; ++i) {
    pads[i] = PadState{};
    Slot& slot = slots[i];
    if (slot.index < 0 || !nadir_read_pad(slot.index, &buttons, stick)) continue;
    slot.hidden &= buttons;  // a released button is seen again
    if (DroppingInput()) slot.hidden |= buttons;
    pads[i].connected = true;
    pads[i].buttons = buttons & ~slot.hidden;
    pads[i].stickX = static_cast<std::int16_t>(stick[0]);
    pads[i].stickY = static_cast<std::int16_t>(stick[1]);
  }
}

}  // namespace platform
