// One MIDI piece at a time, played by the platform's sequencer through
// command strings under the fixed alias MUSIC. A packed piece is expanded
// into "temp.$$$" first; the sequencer reads the whole file when it opens
// it. A piece plays once; Stop keeps the position and Resume goes on from it.
#pragma once
#include "platform/window.h"

// The open command is formatted into 260 characters, so a file name may
// have at most this many.
constexpr int MusicFileNameLimit = 227;

class MusicPlayer {
 public:
  explicit MusicPlayer(platform::WindowHandle window);

  // Hands the piece (expanded when packed) to the sequencer to read ahead,
  // while the window comes up: the first Play of it then finds it read. A
  // file that cannot be read is left to that Play to report.
  static void ReadAhead(const char* fileName, int packed);

  // "close all", "open <file> type sequencer alias MUSIC", "play MUSIC from
  // 0 notify": 1 when all three succeeded, else 0 (also for a null name or a
  // name too long for the command).
  int Play(const char* fileName, int packed);
  int CloseAll();  // "close all"
  int Stop();      // "stop MUSIC"
  int Resume();    // "play MUSIC notify"
  int Restart();   // "play MUSIC from 0 notify"
  // The player's music volume, 0 to 100 percent (100 at start).
  void SetLevel(int percent);

  platform::WindowHandle window = nullptr;  // told when a piece has finished
};
