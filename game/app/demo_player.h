// A recorded game played back in place of the keyboard: the attract demo of
// the title menu (DEMO1.REC of the data folder) and nadir-blaze --playdemo.
// At every keyboard read it puts the recording's keys for that tick in place
// of the player's, while watching the player's own: Return or either
// player's fire key ends it. It also ends where the recording does: at its
// last line, or at an Escape or a close it recorded.
#pragma once
#include <cstdint>
#include <string>

#include "game/app/input_script.h"

class DemoPlayer {
 public:
  // Reads the recording; false (with the reason) when it is missing or
  // cannot be read.
  bool Load(const std::string& path, std::string* why);
  // The input device's key filter: keys holds what the keyboard gave and
  // gets the recording's keys of this tick.
  static void Filter(void* context, std::uint8_t keys[256]);

  InputScript script;
  std::size_t nextLine = 0;         // the first line not played yet
  int tick = 0;                     // the recording's tick of the next read
  int lastTick = 0;                 // the tick of its last line
  std::uint8_t keys[256] = {};      // the recording's keys held now
  std::uint8_t playerKeys[256] = {};  // the player's keys at the read before
  int endKeys[3] = {};              // Return and each player's fire key
  bool endRequested = false;        // the player pressed one of them
  bool finished = false;            // the recording has ended
};
