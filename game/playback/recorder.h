// Recording a game as it is played: the replay runner's input file (see
// input_script.h), starting with the seed the game used and the settings it
// plays with that change play (bindings, pads, auto-fire, difficulty), then a line for
// every tick on which the keys the game read changed and for every window
// event a player made (Escape, leaving and coming back to the foreground,
// closing). It is written as the game goes and flushed at every line, so a
// game that crashes or is killed still leaves what was played.
#pragma once
#include <cstdint>
#include <string>

#include "engine/settings/settings.h"
#include "platform/files.h"
#include "platform/messages.h"

class Recorder {
 public:
  Recorder() = default;
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Makes the file; false with the reason when it cannot.
  bool Open(const std::string& path, std::string* why);
  // The seed line and the play settings, once the game has seeded its
  // random numbers; players: the game began at once with that many ships
  // (an online game), 0: on the title menu.
  void Start(long long seed, const Settings& settings, int players = 0);
  // The keys the game read in the frame of tick (from a 256-byte key state).
  void NoteKeys(int tick, const std::uint8_t keys[256]);
  // A window message handed to the game before the frame of tick.
  void NoteMessage(int tick, const platform::Message& message);
  // The last tick run: the keys then held are written once more at it, so
  // the file says how long the game went on.
  void Finish(int lastTick);
  bool Failed() const { return failed_; }

 private:
  void WriteLine(const std::string& line);

  platform::OutputFile file_;
  bool started_ = false;
  bool failed_ = false;
  std::string lastKeys_ = "-";  // the keys of the last key line
  int lastTick_ = -1;           // the tick of the last line written
};
