// The trace: one JSON line after every tick, saying what the game is doing
// (the mode; in a stage the clock, the list counts, every ship and, when
// asked, every object; the sounds started, music commands sent, message
// boxes shown and debug lines written in that tick). The replay runner and the game binary write it with this one writer,
// so a recorded game and its replay can be compared line by line.
#pragma once
#include <string>

#include "platform/files.h"

class Game;

class TraceWriter {
 public:
  // Writes to out (not owned); objects adds every enemy, shot, box and coin.
  TraceWriter(platform::OutputFile* out, bool objects);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // The line of the tick just run. False once a write has failed.
  bool WriteTick(int tick);
  // Forces what was written out to the file; false on failure.
  bool Flush();
  bool Failed() const { return failed_; }

  // The line of the game as it stands, without its newline; the lists are
  // JSON arrays already, and an empty messages or debug is left out.
  static std::string Line(int tick, Game* game, bool objects, const std::string& sounds,
                          const std::string& music, const std::string& messages,
                          const std::string& debug);

 private:
  platform::OutputFile* out_;
  bool objects_;
  bool failed_ = false;
};
