// What of a player's keys crosses the network, and the keys the game reads
// back from both players' inputs. Each side reads its own player with its
// own player-one keys (the keypad steering too, as in a local game) and its
// pause keys; the game then reads player one's input on player one's default
// keys and player two's on player two's, with the pause as P, on both
// machines alike, so that a recording of an online game is a local
// two-player game's with the default keys.
#pragma once
#include <cstdint>

#include "game/netplay/messages.h"

// The input of one player from a key state (256 bytes, a key down when not
// 0) read with that player's own keys.
TickInput InputFromKeys(const std::uint8_t keys[256], const std::uint8_t ownKeys[]);
// The key state of both players' inputs, as a local two-player game with
// the default keys holds it.
void KeysFromInputs(const TickInput inputs[2], std::uint8_t keys[256]);
