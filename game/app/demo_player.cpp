// Playing a recording's keys tick by tick.
#include "game/app/demo_player.h"

#include <cstring>

#include "platform/keyboard.h"

bool DemoPlayer::Load(const std::string& path, std::string* why) {
  if (!ReadInputScript(path, &script, why)) return false;
  lastTick = script.lines.empty() ? 0 : script.lines.back().tick;
  return true;
}

void DemoPlayer::Filter(void* context, std::uint8_t held[256]) {
  auto* self = static_cast<DemoPlayer*>(context);
  // Compares the player's real keys with those of the read before, so only a fresh press ends the
  // demo; codes outside 1 to 255 are skipped.
  for (int key : self->endKeys) {
    if (key > 0 && key < 256 && held[key] && !self->playerKeys[key]) self->endRequested = true;
  }
  std::memcpy(self->playerKeys, held, sizeof self->playerKeys);

  const auto& lines = self->script.lines;
  // Each key line replaces the whole set, which then holds until the next: with key lines at ticks
  // 10 and 25, the first covers reads 10 to 24.
  for (; self->nextLine < lines.size() && lines[self->nextLine].tick <= self->tick; ++self->nextLine) {
    const InputLine& line = lines[self->nextLine];
    if (line.isEvent) {
      // Leaving and coming back to the foreground change nothing here.
      if (line.event == InputEscape || line.event == InputClose) self->finished = true;
      continue;
    }
    std::memset(self->keys, 0, sizeof self->keys);
    for (int code : line.keys) self->keys[code] = platform::KeyDownValue;
  }
  // The last line's keys are still handed over on this read; an empty recording ends on its first.
  if (self->tick >= self->lastTick) self->finished = true;
  std::memcpy(held, self->keys, sizeof self->keys);
  ++self->tick;
}
