// One playback of a recorded game (input_script.h), used by every program
// that plays one: nadir-replay hands its keys, pad buttons and window events
// to the headless backend tick by tick; the game itself (the attract demo of
// the title menu, DEMO1.REC of the data folder, and nadir-blaze --playdemo)
// puts them in place of the keyboard's and the pads' through its DemoPlayer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/playback/input_script.h"

class InputDevice;

// A key whose work lies outside the game (F12 saves a screenshot): a
// recording holding it does nothing with it, in every playback.
bool ActsOutsideTheGame(int key);

class Playback {
 public:
  // Reads the recording; false (with the reason) when it is missing or
  // cannot be read.
  bool Load(const std::string& path, std::string* why);
  void Start(InputScript recorded);

  // Plays every line up to and including tick: afterwards Keys() (never a
  // key that acts outside the game) and PadButtons() say what is held, and the window events due are added to
  // events in their order. True when a key line was among them.
  bool Advance(int tick, std::vector<InputEvent>* events);
  const std::vector<int>& Keys() const { return keys_; }
  std::uint32_t PadButtons(int pad) const { return pad == 0 || pad == 1 ? pads_[pad] : 0; }
  // The tick of the next window event not played yet (at or after tick),
  // or -1 when none is left.
  int NextEventTick(int tick) const;
  // The tick of the recording's last line (0 for an empty one).
  int LastTick() const { return script_.lines.empty() ? 0 : script_.lines.back().tick; }
  const InputScript& Script() const { return script_; }

 private:
  InputScript script_;
  std::size_t nextLine_ = 0;  // the first line not played yet
  std::vector<int> keys_;
  std::uint32_t pads_[2] = {0, 0};
};

// A recording played in the running game in place of the keyboard and the
// pads, at every keyboard read, while the player's own keys are watched:
// Return or either player's fire key ends it. It also ends where the
// recording does: at its last line, or at an Escape or a close it recorded.
// The recording's pad buttons go through the game's pad bindings, as a pad
// of the player's would, when the game reads pads.
class DemoPlayer {
 public:
  bool Load(const std::string& path, std::string* why) { return playback.Load(path, why); }
  // The input device's key filter: keys holds what the keyboard gave and
  // gets the recording's keys of this tick.
  static void Filter(void* context, std::uint8_t keys[256]);

  Playback playback;
  const InputDevice* input = nullptr;  // whose pad bindings apply
  int tick = 0;                        // the recording's tick of the next read
  std::uint8_t keys[256] = {};         // the recording's keys held now
  std::uint8_t playerKeys[256] = {};   // the player's keys at the read before
  int endKeys[5] = {};                 // Return, each player's fire and rapid-fire keys
  bool endRequested = false;           // the player pressed one of them
  bool finished = false;               // the recording has ended
};
