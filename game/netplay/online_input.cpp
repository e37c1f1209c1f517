// Keys to inputs and back.
#include "game/netplay/online_input.h"

#include <cstring>

#include "engine/settings/settings.h"
#include "platform/key_codes.h"

TickInput InputFromKeys(const std::uint8_t keys[256], const std::uint8_t ownKeys[]) {
  TickInput input = 0;
  for (int c = 0; c < ControlCount; ++c) {
    if (keys[ownKeys[c]]) input |= static_cast<TickInput>(1u << c);
  }
  // The keypad steers player one as well.
  const std::uint8_t keypad[4] = {platform::KeyNumpad8, platform::KeyNumpad2, platform::KeyNumpad4, platform::KeyNumpad6};
  const int directions[4] = {ControlUp, ControlDown, ControlLeft, ControlRight};
  for (int k = 0; k < 4; ++k) {
    if (keys[keypad[k]]) input |= static_cast<TickInput>(1u << directions[k]);
  }
  if (keys[platform::KeyP] || keys[platform::KeyPause] || keys[platform::KeyPadStart])
    input |= static_cast<TickInput>(1u << InputPauseBit);
  return input;
}

void KeysFromInputs(const TickInput inputs[2], std::uint8_t keys[256]) {
  std::memset(keys, 0, 256);
  for (int p = 0; p < 2; ++p) {
    const std::uint8_t* defaults = DefaultControlKeys(p);
    for (int c = 0; c < ControlCount; ++c) {
      if (inputs[p] & (1u << c)) keys[defaults[c]] = platform::KeyDownValue;
    }
    if (inputs[p] & (1u << InputPauseBit)) keys[platform::KeyP] = platform::KeyDownValue;
  }
}
