// The recorder's lines.
#include "game/playback/recorder.h"

#include "platform/key_codes.h"

// Writes no closing line: that comes from Finish, which has to be called before the recorder goes.
Recorder::~Recorder() = default;

bool Recorder::Open(const std::string& path, std::string* why) {
  std::string reason;
  if (!file_.Open(path, &reason)) {
    *why = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}

// A failure is remembered for good, so nothing is written after a lost line and the file has no
// gap in its middle. Before Open has succeeded, lines are dropped without counting as a failure.
void Recorder::WriteLine(const std::string& line) {
  if (!file_.IsOpen() || failed_) return;
  if (!file_.Write(line + "\n") || !file_.Flush()) failed_ = true;
}

// Call it before the first NoteKeys or NoteMessage: ParseInputScript refuses a seed, players or
// setting line that comes after a tick. Only the first call writes.
void Recorder::Start(long long seed, const Settings& settings, int players) {
  if (started_) return;
  started_ = true;
  WriteLine("seed " + std::to_string(seed));
  if (players > 0) WriteLine("players " + std::to_string(players));
  for (const auto& [name, value] : PlaySettings(settings)) WriteLine("setting " + name + " " + value);
  WriteLine("# recorded by nadir-blaze --record; play it with nadir-replay --input or nadir-blaze --playdemo");
}

// Keys are named in rising code order, so the same set of keys gives the same text and a plain
// string comparison finds a change. While nothing has been held yet, the text is "-", as lastKeys_
// starts, and no line is written.
void Recorder::NoteKeys(int tick, const std::uint8_t keys[256]) {
  std::string names;
  for (int code = 0; code < 256; ++code) {
    if (keys[code] == 0) continue;
    // A pad's Back is recorded as the Escape it sends; its Start as a pad's.
    if (code == platform::KeyPadBack) continue;
    // A key with no name in the input format plays no part in the game.
    const char* name = code == platform::KeyPadStart ? "PAD1_START" : platform::KeyName(code);
    if (name == nullptr) continue;
    if (!names.empty()) names += ' ';
    names += name;
  }
  if (names.empty()) names = "-";
  if (names == lastKeys_) return;
  lastKeys_ = names;
  lastTick_ = tick;
  WriteLine(std::to_string(tick) + " " + names);
}

void Recorder::NoteMessage(int tick, const platform::Message& message) {
  const char* event = nullptr;
  switch (message.kind) {
    // Other key presses leave the event null here; they reach the file through NoteKeys.
    case platform::MessageKeyDown:
      if (message.param == platform::VirtualKeyEscape) event = "!ESCAPE";
      break;
    case platform::MessageActivateApp:
      event = message.param != 0 ? "!ACTIVATE" : "!DEACTIVATE";
      break;
    case platform::MessageClose:
      event = "!CLOSE";
      break;
    default:
      break;
  }
  if (event == nullptr) return;
  lastTick_ = tick;
  WriteLine(std::to_string(tick) + " " + event);
}

// A playback ends at its last line, so the idle time after the last change must be marked. With
// the last line at tick 120 and no keys held, Finish(300) writes "300 -", while Finish(120) adds
// nothing.
void Recorder::Finish(int lastTick) {
  if (lastTick > lastTick_ && lastTick >= 0) WriteLine(std::to_string(lastTick) + " " + lastKeys_);
}
