// Playing a recording tick by tick, and the game's demo built on it.
#include "game/playback/playback.h"

#include <cstring>
#include <utility>

#include "engine/input/input_device.h"
#include "engine/input/pad_mapping.h"
#include "platform/pad_buttons.h"
#include "platform/key_codes.h"

bool Playback::Load(const std::string& path, std::string* why) {
  InputScript recorded;
  if (!ReadInputScript(path, &recorded, why)) return false;
  Start(std::move(recorded));
  return true;
}

void Playback::Start(InputScript recorded) {
  script_ = std::move(recorded);
  nextLine_ = 0;
  keys_.clear();
  pads_[0] = pads_[1] = 0;
}

bool Playback::Advance(int tick, std::vector<InputEvent>* events) {
  bool keyLine = false;
  const auto& lines = script_.lines;
  for (; nextLine_ < lines.size() && lines[nextLine_].tick <= tick; ++nextLine_) {
    const InputLine& line = lines[nextLine_];
    if (line.isEvent) {
      if (events != nullptr) events->push_back(line.event);
      continue;
    }
    // A recording only plays: the keys that act outside the game (F12's
    // screenshot) are never taken from it.
    keys_.clear();
    for (int key : line.keys)
      if (!ActsOutsideTheGame(key)) keys_.push_back(key);
    pads_[0] = line.pads[0];
    pads_[1] = line.pads[1];
    keyLine = true;
  }
  return keyLine;
}

int Playback::NextEventTick(int tick) const {
  for (std::size_t i = nextLine_; i < script_.lines.size(); ++i) {
    if (script_.lines[i].isEvent) return script_.lines[i].tick > tick ? script_.lines[i].tick : tick;
  }
  return -1;
}

namespace {
// Keys whose work lies outside the game: a recording holding them does
// nothing with them.
constexpr int OutsideKeys[] = {platform::KeyF12};
}  // namespace

bool ActsOutsideTheGame(int key) {
  for (int outside : OutsideKeys)
    if (key == outside) return true;
  return false;
}

void DemoPlayer::Filter(void* context, std::uint8_t held[256]) {
  auto* self = static_cast<DemoPlayer*>(context);
  for (int key : self->endKeys) {
    if (key > 0 && key < 256 && held[key] && !self->playerKeys[key]) self->endRequested = true;
  }
  std::memcpy(self->playerKeys, held, sizeof self->playerKeys);

  std::vector<InputEvent> events;
  if (self->playback.Advance(self->tick, &events)) {
    std::memset(self->keys, 0, sizeof self->keys);
    for (int code : self->playback.Keys()) self->keys[code] = platform::KeyDownValue;
    if (self->input != nullptr && self->input->padsOn) {
      for (int pad = 0; pad < 2 && pad < SettingsPlayers; ++pad) {
        platform::PadState state;
        state.connected = true;
        state.buttons = self->playback.PadButtons(pad);
        FoldPadIntoKeys(ReadPadControls(state), self->input->padBindings[pad], self->keys);
      }
    }
  }
  // Leaving and coming back to the foreground change nothing here.
  for (InputEvent event : events) {
    if (event == InputEscape || event == InputClose) self->finished = true;
  }
  if (self->tick >= self->playback.LastTick()) self->finished = true;
  std::memcpy(held, self->keys, sizeof self->keys);
  // The keys that act outside the game (F12's screenshot) are the player's
  // own, never the recording's.
  for (int key : OutsideKeys) held[key] = self->playerKeys[key];
  ++self->tick;
}
